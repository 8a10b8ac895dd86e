// Customer codes at the target: drawing a fresh one, telling a taken one, moving one.
#include "db/loja_atual.h"
#include "db/modulos.h"
#include "plataforma/janela.h"
#include "sync/cadastros/clie01.h"

namespace quib {

namespace {

// Draws passed over because the code was taken, before a new customer gives up: enough for a
// generator that fell behind codes written by hand, and still an end.
constexpr int kTentativasCodigoNovo = 100;

}  // namespace

std::string ChaveHistoricoClie01(const std::string& pCodigo) {
  return TextoSQLAspas("CODCLIE=" + TextoSQLAspas(pCodigo));
}

std::string FormatarCodigoCliente(TDestinoAtualizacao pDestino, long long pValor) {
  if (pDestino == daEscritorioParaLoja && CodigoClienteComLoja()) return CodigoLoja() + InteiroComZeros(pValor, 4);
  return InteiroComZeros(pValor, 6);
}

std::string TextoCodigoClienteExiste(const std::string& pCodigo) {
  return "select CodClie from clie01 where (CodClie=" + TextoSQLAspas(pCodigo) + ") ";
}

TResultadoSelecao CodigoClienteExiste(Query& pDestinoQry, const std::string& pCodigo) {
  return AbrirSelecao(pDestinoQry, TextoCodigoClienteExiste(pCodigo), false);
}

long long MaiorNumeroCodigoCliente(TDestinoAtualizacao pDestino) {
  const size_t prefixo = pDestino == daEscritorioParaLoja && CodigoClienteComLoja() ? CodigoLoja().size() : 0;
  long long maior = 0;
  for (size_t i = prefixo; i < kTamanhoCodClie; ++i) maior = maior * 10 + 9;
  return maior;
}

TCodigoNovo NovoCodigoCliente(TDestinoAtualizacao pDestino, Query& pDestinoQry, std::string& pCodigo) {
  for (int i = 0; i < kTentativasCodigoNovo; ++i) {
    long long valor = 0;
    if (!DmMaster().LerGenerator("GEN_CLIE01", 1, pDestinoQry, valor)) return TCodigoNovo::Falhou;
    const std::string codigo = FormatarCodigoCliente(pDestino, valor);
    // Cut to the column it would name another customer, or none: the generator has run out.
    if (codigo.size() > kTamanhoCodClie) {
      pCodigo = codigo;
      return TCodigoNovo::AlemDoLimite;
    }
    switch (CodigoClienteExiste(pDestinoQry, codigo)) {
      case TResultadoSelecao::Falhou: return TCodigoNovo::Falhou;
      case TResultadoSelecao::ComLinhas: continue;  // written without the generator
      case TResultadoSelecao::Vazia: pCodigo = codigo; return TCodigoNovo::Obtido;
    }
  }
  JanelaAtual().AddLog("Nenhum código de cliente livre em GEN_CLIE01 após " + std::to_string(kTentativasCodigoNovo) +
                           " tentativas",
                       false);
  return TCodigoNovo::Falhou;
}

std::string TextoLimiteCodigoCliente(TDestinoAtualizacao pDestino, const std::string& pCodigoNovo) {
  const bool comLoja = pDestino == daEscritorioParaLoja && CodigoClienteComLoja();
  return "GEN_CLIE01" + std::string(pDestino == daLojaParaEcritorio ? " do escritório" : "") +
         " passou do limite de " + std::to_string(MaiorNumeroCodigoCliente(pDestino)) + " (" +
         (comLoja ? "loja " + CodigoLoja() + " + 4 dígitos" : std::string("6 dígitos")) + " nos " +
         std::to_string(kTamanhoCodClie) + " caracteres de CodClie; o código novo seria " + pCodigoNovo + ")";
}

std::string TextoMudarCodigoClie01(const std::string& pDe, const std::string& pPara) {
  return "update clie01 set CodClie=" + TextoSQLAspas(pPara) + " where (CodClie=" + TextoSQLAspas(pDe) + ") ";
}

TEscrita MudarCodigoCliente(Query& pDestinoQry, const std::string& pDe, const std::string& pPara) {
  const std::string de = TextoSQLAspas(pDe), para = TextoSQLAspas(pPara);
  // Orders name their customer in CodForn only for sales and customer returns.
  const std::string tiposCliente = "((Tipo in ('1','7','Z','W','5','Y')) or (Tipo='B' and TpVenda='X'))";
  const std::string comandos[] = {
      TextoMudarCodigoClie01(pDe, pPara),
      "update Rece01 set CodClie=" + para + " where (CodClie=" + de + ") ",
      "update Pedi01 set CodForn=" + para + " where (CodForn=" + de + ") and " + tiposCliente,
      "update Historico_Pedi01 set CodClie=" + para + " where (CodClie=" + de + ") and (Tipo in "
          "('1','7','Z','W','B','5','Y'))",
      "update Ad_Geral_Texto set Nome_ChaveAndValue=" + ChaveHistoricoClie01(pPara) +
          " where (Nome_Tabela='CLIE01') and (Nome_ChaveAndValue=" + ChaveHistoricoClie01(pDe) + ")",
  };
  for (const auto& sql : comandos)
    if (const TEscrita e = EscreverSQL(pDestinoQry, sql); e != TEscrita::Gravada) return e;
  return TEscrita::Gravada;
}

}  // namespace quib
