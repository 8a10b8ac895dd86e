// What the system parameters option brings: e-mail accounts, label layouts, the parameter row
// and the system's module switches.
#include "db/utilitarios.h"
#include "sync/cadastros/cadastros_gerais.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {

namespace {

// The password is left out of the row's literal statement, which a failure would show, and
// written by a bound statement of its own: byte for byte, never in a statement text.
bool GravarSenhaEmail(Dataset& origem, Query& destino) {
  destino.Close();
  destino.SetSQL("Update Cad_Email set Senha=:Senha\r\nWhere (Id=" +
                 NumeroSQL(origem.FieldByName("Id").AsInteger()) + ")");
  fb::Param& senha = destino.ParamByName("Senha");
  senha.DataType = fb::FieldKind::String;
  if (fb::Field campo = origem.FieldByName("Senha"); campo.IsNull())
    senha.Clear();
  else
    senha.AsString(campo.AsString());
  const bool ok = ExecutarQuery(destino, 0);
  senha.Clear();  // no copy of it stays behind
  return ok;
}

const TTabelaCadastro& CadastroCadEmail() {
  static const TTabelaCadastro t{
      .titulo = "Parâmetros do Sistema - Cadastro de Email",
      .tabela = "Cad_Email",
      .origem = OrigemFixa(SqlOrigem.Cad_Email),
      .colunas = TColunas().Texto({"Id", "Smtp", "Porta", "Usuario", "Ssl", "Replay", "Cod_Usr"}),
      .chaves = "Id",
      .modo = TModoEscrita::LinhaUpsert,
      .laco = TLaco::B,
      .aposLinha = GravarSenhaEmail,
  };
  return t;
}

TTabelaCadastro Substituicao(std::string titulo, std::string tabela, std::function<std::string(const TFiltro&)> origem,
                             TColunas colunas) {
  return {.titulo = std::move(titulo),
          .tabela = std::move(tabela),
          .origem = std::move(origem),
          .colunas = std::move(colunas),
          .modo = TModoEscrita::Substituir,
          .exibicao = TExibicao::RegraK(),
          .regime = TRegime::TransacaoDoPasso};
}

const TTabelaCadastro& CadastroCadEtiqueta() {
  static const TTabelaCadastro t = Substituicao(
      "Cadastro de etiquetas[Cabeçalhod]", "Cad_Etiqueta", OrigemFixa(SqlOrigem.Cad_Etiqueta, "\r\norder by Id"),
      TColunas()
          .Inteiro({"Id"})
          .Texto({"Descricao"})
          .Inteiro({"QtetqPorLinha"})
          .Texto({"ComandoConfiguracao", "ComandoQtLinha", "LogoTexto"})
          .Inteiro({"ParcelaQt"}));
  return t;
}

const TTabelaCadastro& CadastroCadEtiquetaItem() {
  static const TTabelaCadastro t = Substituicao(
      "Cadastro de etiquetas[Detalhes]", "Cad_EtiquetaItem",
      OrigemFixa(SqlOrigem.Cad_EtiquetaItem, "\r\norder by IdEtiq, Ordem"),
      TColunas().Inteiro({"IdEtiq", "Ordem", "NrEtiq"}).Texto({"Texto", "NomeCampo"}).Inteiro({"CharIni", "CharQt"}));
  return t;
}

const std::vector<std::string> kColunasParam01 = {
    "EMPRESA", "CIDADE", "UF",   "FAX",  "ENDERECO", "NUMERO", "COMPLEMENTO", "BAIRRO",     "CEP",      "CONTATO",
    "TELEFONE", "INSC_EST", "CNPJ", "LOJA", "CONTA",   "TIPO_DESC", "CODAREA", "SN1",        "SN2",      "SN3",
    "TAB1",    "TAB2",     "TAB3", "TAB4", "TAB5",    "UTILIZA_ST", "VR_SUBTRIB", "Nfe_Email"};

// The office's row becomes the store's: inserted into an empty table, else written over every row.
bool GravarParam01(Dataset& origem, Query& destino) {
  SqlLimparListas();
  for (const auto& coluna : kColunasParam01) SqlCampoDoRegistro(coluna, origem);
  auto atual = CriarQuery(destino.GetConnection(), destino.GetTransaction());
  switch (AbrirSelecao(*atual, SqlOrigem.Param01, false)) {
    case TResultadoSelecao::Falhou:
      return false;  // an insert now could leave the table with two rows
    case TResultadoSelecao::Vazia:
      return SqlInsert(destino, "Param01", true);
    case TResultadoSelecao::ComLinhas:
      break;
  }
  return ExecutarSQL(destino, " UPDATE Param01 SET " + SqlAtribuicoes + "\r\n");
}

const TTabelaCadastro& CadastroParam01() {
  static const TTabelaCadastro t{
      .titulo = "Parâmetros do Sistema",
      .tabela = "Param01",
      .origem = OrigemFixa(SqlOrigem.Param01),
      .modo = TModoEscrita::Especial,
      .laco = TLaco::B,
      .regime = TRegime::TransacaoDoPasso,
      .soPrimeiraLinha = true,
      .escreverLinha = GravarParam01,
  };
  return t;
}

const TTabelaCadastro& CadastroParam01Modulo() {
  static const TTabelaCadastro t = Substituicao("Parâmetros do Sistema[Parâmetros]", "Param01_Modulo",
                                                OrigemFixa(SqlOrigem.Param01_Modulo), TColunas().Texto({"MODULO", "ENTRAR"}));
  return t;
}

// The store's parameter copy is reloaded when it has no company: on a clean store it is empty
// until the office's row is committed, so this runs after the group's commit.
bool RecarregarParam01SemEmpresa() {
  MemTable& copia = DmLoja().CdsParam01;
  if (copia.Active()) copia.First();
  const bool semEmpresa = !copia.Active() || copia.RecordCount() == 0 || !CampoExiste(copia, "EMPRESA") ||
                          Aparar(CampoComoTexto(copia, "EMPRESA")).empty();
  if (semEmpresa) DmMaster().LojaParam01(SqlOrigem.Param01);  // a failed reload was reported; the rows are written
  return true;
}

}  // namespace

bool ImportarCadEmail(TDestinoAtualizacao pDestino, bool pParam01, Query& pQryEscritorio, Query& pQryLoja) {
  if (!pParam01) return true;
  return ImportarCadastro(CadastroCadEmail(), {pDestino, false, 0}, pQryEscritorio, pQryLoja);
}

bool ImportarCadEtiqueta(TDestinoAtualizacao pDestino, bool pParam01, Query& pQryEscritorio, Connection& pLoja) {
  if (!pParam01) return true;
  return ImportarCadastrosEmTransacao({&CadastroCadEtiqueta(), &CadastroCadEtiquetaItem()}, {pDestino, false, 0},
                                      pQryEscritorio, pLoja);
}

bool ImportarParam01(TDestinoAtualizacao pDestino, bool pParam01, Query& pQryEscritorio, Connection& pLoja) {
  if (!pParam01) return true;
  return ImportarCadastrosEmTransacao({&CadastroParam01(), &CadastroParam01Modulo()}, {pDestino, false, 0},
                                      pQryEscritorio, pLoja, RecarregarParam01SemEmpresa);
}

}  // namespace quib
