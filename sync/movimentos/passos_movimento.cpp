#include "sync/movimentos/passos_movimento.h"

#include "sync/movimentos/clie01_circula.h"
#include "sync/movimentos/grupos_substituidos.h"
#include "sync/movimentos/nota01.h"
#include "sync/movimentos/paga01.h"
#include "sync/movimentos/pedi01.h"
#include "sync/movimentos/rece01.h"
#include "sync/movimentos/vales.h"

namespace quib {

constexpr ConjuntoTipos kTiposPedido{tmFundoDeCaixa, tmVenda, tmCompra, tmTransferencia, tmDevolucaoDeCliente,
                                     tmDevolucaoParaFabrica};

// Order kinds never stop a run: orders that failed stay unmarked and go with the next run.
// The steps run in this order: orders, invoices, vouchers, receivables, employees' receivables,
// payables, store expenses, deleted payables, deposits, cash closing, customer traffic.
const std::vector<PassoMovimento>& PassosMovimento() {
  static const std::vector<PassoMovimento> passos = {
      {kTiposPedido, SincronizarPedi01, false},
      {kTiposPedido, [](TExecucaoTipo& e) { return SincronizarNota01(e, ""); }, false},
      {{tmContasAReceberDeFuncionarios, tmVales}, SincronizarVales, true},
      {{tmVenda, tmContasAReceber, tmVales}, [](TExecucaoTipo& e) { return SincronizarRece01(e, {}); }, true},
      {{tmContasAReceberDeFuncionarios}, SincronizarRece01Funcionarios, true},
      {{tmContasAPagar}, [](TExecucaoTipo& e) { return SincronizarPaga01(e, "", false); }, true},
      {{tmDespesasDaLoja}, [](TExecucaoTipo& e) { return SincronizarPaga01(e, "", true); }, true},
      {{tmContasAPagar, tmDespesasDaLoja}, SincronizarHistoricoPaga01, true},
      {{tmDeposito}, SincronizarMovContas, true},
      {{tmFechamentoCaixaPorValores}, SincronizarCheq01, true},
      {{tmCirculacaoDeClientes}, SincronizarClie01Circula, true},
  };
  return passos;
}

}  // namespace quib
