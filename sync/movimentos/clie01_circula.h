#pragma once
// Customer traffic (kind 13): each source row replaces its group (store, salesman, date) at the
// target and is recorded in both ledgers.
#include "sync/movimentos/conjunto_sincronizacao.h"

namespace quib {

bool SincronizarClie01Circula(TExecucaoTipo& e);

}  // namespace quib
