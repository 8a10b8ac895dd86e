#pragma once
// Payables and store expenses, and deleted payables: row by row, each upsert recorded in both
// ledgers under the payable's key (Pedido;Parcela;Loja).
#include <string>
#include <vector>

#include "sync/movimentos/conjunto_sincronizacao.h"

namespace quib {

struct ChavePaga01 {
  std::string pedido, parcela, loja;
};
using ChavesPaga01 = std::vector<ChavePaga01>;

// With no order: this store's payables of the run, store expenses (AMREFE L, TIPO D) or the
// rest, each committed and recorded. With an order: that order's payables join the caller's
// unit of work (no commit, no rollback, no record here); their keys go to *escritas, which the
// caller records with RegistrarPaga01 once its unit is committed.
bool SincronizarPaga01(TExecucaoTipo& e, const std::string& pedido, bool despesasDaLoja,
                       ChavesPaga01* escritas = nullptr);
bool RegistrarPaga01(const TExecucaoTipo& e, const ChavesPaga01& chaves);

// Deleted payables of orders with no payable left: the target's payable is removed and the
// deletion history written, under the payable's own ledger key.
bool SincronizarHistoricoPaga01(TExecucaoTipo& e);

}  // namespace quib
