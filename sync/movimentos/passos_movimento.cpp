#include "sync/movimentos/passos_movimento.h"

#include "sync/movimentos/clie01_circula.h"

namespace quib {

// Order kinds never stop a run: orders that failed stay unmarked and go with the next run.
// The steps run in this order: orders, invoices, vouchers, receivables, employees' receivables,
// payables, store expenses, deleted payables, deposits, cash closing, customer traffic.
const std::vector<PassoMovimento>& PassosMovimento() {
  static const std::vector<PassoMovimento> passos = {
      {{tmCirculacaoDeClientes}, SincronizarClie01Circula, true},
  };
  return passos;
}

}  // namespace quib
