#pragma once
// Customer traffic (kind 13): each source row replaces its group (store, salesman, date) at the
// target and is recorded in both ledgers. Rows go in batches (group deletes, then inserts, each
// one array statement), committed and recorded together; a refused batch goes again row by row.
#include "sync/movimentos/conjunto_sincronizacao.h"

namespace quib {

bool SincronizarClie01Circula(TExecucaoTipo& e);

}  // namespace quib
