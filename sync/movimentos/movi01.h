#pragma once
// An order's items: the target's items of the order replaced by the source's, all bound as one
// array insert; an item whose product grid row (Qtda01) is missing at the target gets that row
// with zero stock and is inserted again, once.
#include <memory>
#include <string>

#include "db/utilitarios.h"
#include "sync/movimentos/comandos_pedido.h"

namespace quib {

// Part of the caller's unit of work: nothing is committed or rolled back here. A source SELECT
// that fails answers false; one without rows leaves the target's items as they are.
bool SincronizarMovi01(TExecucaoTipo& e, TComandosPedido& c, const std::string& pedido);

// One item by the statement builder; on a missing grid row, with tentarDeNovo, the row is
// created and the item inserted once more.
bool InserirMovi01(TExecucaoTipo& e, Dataset& item, bool tentarDeNovo);

// "Loja<n>" of each store code of LojasCadastradas (read from Loja01 when empty) in list
// order; a code that is not a number from 1 to 60, or names a column already taken, is left
// out with a log line.
ListaTextos ColunasDeEstoqueDasLojas();

}  // namespace quib
