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

bool NovoCodigoCliente(TDestinoAtualizacao pDestino, Query& pDestinoQry, std::string& pCodigo) {
  for (int i = 0; i < kTentativasCodigoNovo; ++i) {
    long long valor = 0;
    if (!DmMaster().LerGenerator("GEN_CLIE01", 1, pDestinoQry, valor)) return false;
    const std::string codigo = FormatarCodigoCliente(pDestino, valor);
    switch (CodigoClienteExiste(pDestinoQry, codigo)) {
      case TResultadoSelecao::Falhou: return false;
      case TResultadoSelecao::ComLinhas: continue;  // written without the generator
      case TResultadoSelecao::Vazia: pCodigo = codigo; return true;
    }
  }
  JanelaAtual().AddLog("Nenhum código de cliente livre em GEN_CLIE01 após " + std::to_string(kTentativasCodigoNovo) +
                           " tentativas",
                       false);
  return false;
}

std::string TextoMudarCodigoClie01(const std::string& pDe, const std::string& pPara) {
  return "update clie01 set CodClie=" + TextoSQLAspas(pPara) + " where (CodClie=" + TextoSQLAspas(pDe) + ") ";
}

bool MudarCodigoCliente(Query& pDestinoQry, const std::string& pDe, const std::string& pPara) {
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
    if (!ExecutarSQL(pDestinoQry, sql)) return false;
  return true;
}

}  // namespace quib
