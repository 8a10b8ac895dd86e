// Chart of accounts, areas, payment conditions and document types: read whole, row by row.
#include "sync/cadastros/cadastros_gerais.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {

namespace {

// Answers true without touching either database when the option is off, so a table left out never
// counts as a failure. Otherwise it builds a row-by-row table from the base text and imports it
// with the filter {pDestino, false, 0}: only-recent is off and the date is 0, so every call reads
// the whole base text. The name, table, column and key arguments are taken by value so they can be
// moved into the table.
bool ImportarSimples(bool pOpcao, std::string titulo, std::string tabela, const std::string& base, TColunas colunas,
                     std::string chaves, TDestinoAtualizacao pDestino, Query& pQryEscritorio, Query& pQryLoja) {
  if (!pOpcao) return true;
  const TTabelaCadastro t =
      TabelaPorLinha(std::move(titulo), std::move(tabela), base, std::move(colunas), std::move(chaves));
  return ImportarCadastro(t, {pDestino, false, 0}, pQryEscritorio, pQryLoja);
}

}  // namespace

// Keyed by the reduced account code "Reduzida"; the eight columns all go through Texto.
bool ImportarPlanoConta(TDestinoAtualizacao pDestino, bool pPlanoConta, Query& pQryEscritorio, Query& pQryLoja) {
  return ImportarSimples(
      pPlanoConta, "Plano de contas", "PlanoConta", SqlOrigem.PlanoConta,
      TColunas().Texto({"REDUZIDA", "CODIGO", "DESCRICAO", "TIPO_CONTA", "TIPO", "ATIVA", "EXCLUIDO", "LOJA"}),
      "Reduzida", pDestino, pQryEscritorio, pQryLoja);
}

// Keyed by CodArea alone.
bool ImportarArea01(TDestinoAtualizacao pDestino, bool pArea01, Query& pQryEscritorio, Query& pQryLoja) {
  return ImportarSimples(pArea01, "Area", "Area01", SqlOrigem.Area01, TColunas().Texto({"CodArea", "Local"}),
                         "CodArea", pDestino, pQryEscritorio, pQryLoja);
}

// Two-column key, so a condition code may repeat across areas. The columns Serie builds from
// "INT", 1 and 16 sit between the first four named columns and the last eight.
bool ImportarCond01(TDestinoAtualizacao pDestino, bool pCond01, Query& pQryEscritorio, Query& pQryLoja) {
  return ImportarSimples(pCond01, "Condições de Pagto", "Cond01", SqlOrigem.Cond01,
                         TColunas()
                             .Texto({"CodArea", "Condicao", "DESCR", "PAGTO"})
                             .Texto(Serie("INT", 1, 16))
                             .Texto({"PORC", "PROMOCAO", "PRIMEIRA", "MARCAO", "PERCENTUAL", "APARTIRDE", "PORCATAC",
                                     "PERC_COMIS"}),
                         "CodArea,Condicao", pDestino, pQryEscritorio, pQryLoja);
}

// Keyed by Codigo; like the other tables here it is read whole on every call.
bool ImportarTipoDoc(TDestinoAtualizacao pDestino, bool pTipoDoc, Query& pQryEscritorio, Query& pQryLoja) {
  return ImportarSimples(pTipoDoc, "Tipos de documento", "Tipo_Doc", SqlOrigem.Tipo_Doc,
                         TColunas().Texto({"Codigo", "Descricao", "Taxa", "Cartao", "Limite_Credito", "Tp_Doc",
                                           "Ver_Venda", "Ver_Compra", "Ativo"}),
                         "Codigo", pDestino, pQryEscritorio, pQryLoja);
}

}  // namespace quib
