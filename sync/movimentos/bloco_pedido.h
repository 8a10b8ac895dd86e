#pragma once
// An order and its items in one statement at the target: the order row under the mapped
// customer, the target's receivables and payables of the order deleted, its items replaced when
// the source has some, a type-B sale rewritten. One round trip per order over a slow link, with
// every value bound as a parameter.
#include <string>

#include "sync/movimentos/comandos_pedido.h"

namespace quib {

// Orders with more items go step by step (the block's message stays small).
constexpr int kItensPorBlocoPedido = 20;

enum class TEscritaPedido {
  Escrito,      // the order and its items are written, not yet committed
  PassoAPasso,  // nothing written: the order is to be written statement by statement
  Falhou,       // reported (a source read, a lost link, a lock not granted)
};

// Part of the caller's unit of work. codigo is the order's customer at the target, already
// mapped; comItens: the kind sends items (then a blank order number goes step by step, where its
// failure is logged).
TEscritaPedido EscreverPedidoEmBloco(TExecucaoTipo& e, TComandosPedido& c, Dataset& pedido,
                                     const std::string& codigo, bool comItens, bool reescreverTipoB);

// The block's text for `itens` items; tipos* are the PSQL types of the Pedi01 columns (with
// CodForn) and of the Movi01 columns, in the order of kColunasPedi01 and kColunasMovi01.
std::string TextoBlocoPedido(const std::vector<std::string>& tiposPedi01, const std::vector<std::string>& tiposMovi01,
                             int itens, bool reescreverTipoB);

}  // namespace quib
