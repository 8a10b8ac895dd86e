#pragma once
// Vouchers: one array upsert, the codes recorded in bulk in both ledgers, then the receivables
// of the voucher orders ("VALE" + the code as six digits).
#include <string>

#include "sync/movimentos/conjunto_sincronizacao.h"

namespace quib {

bool SincronizarVales(TExecucaoTipo& e);

// The order under which a voucher's receivables are kept: 42 gives VALE000042.
std::string PedidoDoVale(int codVale);

}  // namespace quib
