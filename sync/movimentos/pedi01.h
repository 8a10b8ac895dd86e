#pragma once
// Orders of one kind sent with what hangs on them: deletion history, a purchase's payables,
// items, invoices, and a type-B sale rewritten as an ordinary sale. One order is one unit of
// work at the target: everything it writes is committed together or not at all.
#include <string>

#include "sync/movimentos/comandos_pedido.h"

namespace quib {

// Sales recorded per batch, after their receivables are back (an IN list of at most this many).
constexpr size_t kVendasPorLote = 1000;

// The order loop of one order kind (0 to 5). Stops at the first order that fails; sales
// written before the stop still get their receivables and their record.
bool SincronizarPedi01(TExecucaoTipo& e);

// The order row under the target's customer code, then the target's receivables and payables
// of the order deleted. The customer is mapped before anything of the order is written.
bool SincronizarPedi01Registro(TExecucaoTipo& e, TComandosPedido& c, Dataset& pedido);

// The order's deletion history rows, each customer mapped first. Part of the caller's unit.
bool SincronizarHistoricoPedi01(TExecucaoTipo& e, const std::string& pedido);

// A type-B sale becomes TIPO 1 at the target with OBSP2 naming this program and version; its B
// items become sale items, or return items when they came from a T5.
bool ReescreverVendaTipoB(TExecucaoTipo& e, const std::string& pedido);
std::string TextoObsVendaTipoB();  // "Venda=Versão Quib01" + the version

}  // namespace quib
