#pragma once
// Receivables: each batch bound as one array upsert, executed once, committed, and its keys
// recorded in bulk in both ledgers.
#include <cstddef>

#include "db/utilitarios.h"
#include "sync/movimentos/conjunto_sincronizacao.h"

namespace quib {

// Most orders in one batch of receivables by order list: Firebird 3 refuses IN lists over 1,500.
constexpr size_t kPedidosPorLoteRece01 = 1000;

// With no order list: the run's receivables (this store, from the run's date, left out what the
// source's ledger holds). With a list: every receivable of those orders, in batches of at most
// kPedidosPorLoteRece01 orders, each written and recorded whole or not at all; a batch whose
// SELECT fails (not merely empty) answers false, so a caller that deleted those receivables at
// the target knows they did not come back. CodClie goes through the customer mapping.
bool SincronizarRece01(TExecucaoTipo& e, const ListaTextos& pedidos);

// Employees' receivables of the last three months (or from the run's date), any store.
bool SincronizarRece01Funcionarios(TExecucaoTipo& e);

}  // namespace quib
