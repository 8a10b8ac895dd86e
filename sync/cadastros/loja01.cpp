// Stores with their certificate, their bank accounts and their module switches.
#include "sync/cadastros/cadastros_gerais.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {

namespace {

// The store's certificate goes from the office's blob straight into a bound blob parameter:
// no file (a tax number with "/" is no file name, and a private key must not sit on disk), and
// never into a statement text. An office without one leaves the store's as it is.
bool GravarCertificado(Dataset& origem, Query& destino) {
  fb::Field certificado = origem.FieldByName("NFECERT_ARQUIVO");
  if (certificado.IsNull()) return true;
  SqlLimparListas();
  SqlCampoDoRegistro("CodLoja", origem);
  SqlAdicionarCampo("NfeCert_Arquivo", ":NfeCert_Arquivo");
  destino.Close();
  destino.SetSQL(" update or insert into Loja01 (" + SqlCampos + ") " + "\r\n" + " values (" + SqlValores + " )" +
                 "\r\n" + " Matching (CodLoja)");
  fb::Param& arquivo = destino.ParamByName("NfeCert_Arquivo");
  arquivo.DataType = fb::FieldKind::Blob;
  arquivo.SetBlob(0, certificado.AsString());
  const bool ok = ExecutarQuery(destino, 0);
  arquivo.Clear();
  return ok;
}

const TTabelaCadastro& CadastroLoja01() {
  static const TTabelaCadastro t = [] {
    TTabelaCadastro l = TabelaPorLinha(
        "Loja", "Loja01", SqlOrigem.Loja01,
        TColunas().Texto({"CodLoja", "DESCLOJA", "ATIVA", "CNPJ", "INSCR", "RAZAO_SOCIAL", "COD_CIDA", "COD_UF",
                          "CIDADE", "UF", "TELEFONE", "ENDERECO", "BAIRRO", "NUMERO", "CEP", "TEM_CARTAO_POS",
                          "PERFIL", "DATA_CAD", "EMAIL", "TABELAPRECO", "TAXA_ENTREGA", "OBSECF", "OBSNFE",
                          "NFECERT_NUMSERIE"}),
        "CodLoja", TRegime::TransacaoDoPasso);
    l.aposLinha = GravarCertificado;
    return l;
  }();
  return t;
}

const TTabelaCadastro& CadastroLoja01CC() {
  static const TTabelaCadastro t = [] {
    TColunas c;
    c.Texto({"ID", "LOJA", "BANCO", "CARTEIRA", "CEDENTE", "AGENCIA", "AGENCIA_DIG", "CONTA", "CONTA_DIG", "ATIVO",
             "MORA", "MULTA", "PROTESTO", "NOSSONUMERO", "REMESSA", "LOTE", "ACEITE"})
        .Texto(Serie("MENSAGEM", 1, 8));
    return TabelaPorLinha("Loja[CC]", "Loja01_CC", SqlOrigem.Loja01_CC, c, "ID", TRegime::TransacaoDoPasso);
  }();
  return t;
}

const TTabelaCadastro& CadastroLoja01Modulo() {
  static const TTabelaCadastro t{
      .titulo = "Loja[Parâmetros]",
      .tabela = "Loja01_Modulo",
      .origem = OrigemFixa(SqlOrigem.Loja01_Modulo),
      .colunas = TColunas().Texto({"CODLOJA", "MODULO", "ENTRAR"}),
      .modo = TModoEscrita::Substituir,
      .exibicao = TExibicao::RegraK(),
      .regime = TRegime::TransacaoDoPasso,
  };
  return t;
}

}  // namespace

bool ImportarLoja01(TDestinoAtualizacao pDestino, bool pLoja01, Query& pQryEscritorio, Connection& pLoja) {
  if (!pLoja01) return true;
  return ImportarCadastrosEmTransacao({&CadastroLoja01(), &CadastroLoja01CC(), &CadastroLoja01Modulo()},
                                      {pDestino, false, 0}, pQryEscritorio, pLoja,
                                      [] { return DmLoja().Loja01_RetornaLista(); });
}

}  // namespace quib
