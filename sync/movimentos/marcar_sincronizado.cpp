/*
 * Records transferred keys in a ledger. A single key goes through the merge of
 * MarcarSincronizadosChaves as a list of one. Rece01 and Vales items are first turned into that
 * side's key texts. They are then written by MarcarEmLote, which runs the statement from
 * SqlUpsertSincronizacao over a parameter array and passes ReEnviar 'N' for each row.
 */
#include "sync/movimentos/marcar_sincronizado.h"

#include "sync/movimentos/chaves_sincronizacao.h"
#include "sync/movimentos/marcar_chaves.h"

namespace quib {

namespace {

bool MarcarEmLote(TDestinoAtualizacao destino, Query& query, unsigned codigo, const ListaTextos& chaves) {
  const std::string operacao = OperacaoSincronizacao(destino);
  const std::string tabela = TabelaSincronizacao(codigo);
  const int n = static_cast<int>(chaves.size());
  query.Close();
  // Every array row gets the same operation, table and ReEnviar; only the key differs.
  query.SetSQL(SqlUpsertSincronizacao(false));
  query.SetArraySize(n);
  for (int i = 0; i < n; ++i) {
    query.ParamByName("Operacao").SetString(i, operacao);
    query.ParamByName("Tabela").SetString(i, tabela);
    query.ParamByName("ChaveAndValue").SetString(i, chaves[i]);
    query.ParamByName("ReEnviar").SetString(i, "N");
  }
  return ExecutarQuery(query, n);
}

}  // namespace

bool MarcarSincronizado(TDestinoAtualizacao destino, Query& query, unsigned codigo, const std::string& chave) {
  // The one-element list makes a single key take the same statement and matching as a batch.
  return MarcarSincronizadosChaves(destino, query, codigo, {chave});
}

bool MarcarSincronizadosRece01(TDestinoAtualizacao destino, Query& query, bool ladoLoja, const ListaTextos& itens) {
  ListaTextos chaves;
  chaves.reserve(itens.size());
  // Split at the last ";": an order shorter than 10 characters keeps its own key.
  for (const auto& item : itens) {
    // For example, "12345;2" gives order "12345" and installment "2", and "P;1;3" gives "P;1" and
    // "3". An item with no ";" is all order, with an empty installment.
    const size_t corte = item.rfind(';');
    chaves.push_back(corte == std::string::npos ? ChaveSincRece01(ladoLoja, item, "")
                                                : ChaveSincRece01(ladoLoja, item.substr(0, corte), item.substr(corte + 1)));
  }
  return MarcarEmLote(destino, query, tsRece01, chaves);
}

bool MarcarSincronizadosVales(TDestinoAtualizacao destino, Query& query, bool ladoLoja, const ListaInteiros& itens) {
  ListaTextos chaves;
  chaves.reserve(itens.size());
  // Each Cod_Vale value becomes that side's key text, in input order.
  for (int item : itens) chaves.push_back(ChaveSincVales(ladoLoja, item));
  return MarcarEmLote(destino, query, tsVales, chaves);
}

}  // namespace quib
