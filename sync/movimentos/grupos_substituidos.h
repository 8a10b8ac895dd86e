#pragma once
// Deposits (Mov_Contas, by order) and cash closing (Cheq01, by store, salesman and date): the
// target's groups of the selection are deleted and rewritten from the source's rows as one unit
// of work, then every group is recorded in both ledgers.
#include "sync/movimentos/conjunto_sincronizacao.h"

namespace quib {

bool SincronizarMovContas(TExecucaoTipo& e);
bool SincronizarCheq01(TExecucaoTipo& e);

}  // namespace quib
