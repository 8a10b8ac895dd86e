#pragma once
// The SELECTs that pick each movement table's pending rows from the source database: this
// store's rows (the store code quoted), from the run's date on when filtering by date, without
// what the source's ledger holds as transferred. Each text also works as a derived table (the
// pending counts wrap them), so every column name in a result is unique.
#include <string>

#include "db/tipos.h"
#include "db/utilitarios.h"
#include "plataforma/datahora.h"
#include "sync/movimentos/tipos_movimento.h"

namespace quib {

// C1: orders of an order kind (0 to 5).
std::string SqlSelectPedi01(TDestinoAtualizacao destino, bool filtrarPorData, TTipoMovimento tipo, TDateTime data);
// C2: receivables; with an order list, those orders' receivables (no ledger condition).
// apenasDeFuncionarios is the operator option "Contas a receber de funcionários".
std::string SqlSelectRece01(TDestinoAtualizacao destino, bool filtrarPorData, TTipoMovimento tipo,
                            const ListaTextos& pedidos, TDateTime data, bool apenasDeFuncionarios);
// C3: employees' receivables, never further back than three months when not filtering by date.
std::string SqlSelectRece01Funcionarios(TDestinoAtualizacao destino, bool filtrarPorData, TDateTime data);
// C4: payables of the store, store expenses or everything else; or every payable of one order
// (no ledger condition, as receivables by order list).
std::string SqlSelectPaga01(TDestinoAtualizacao destino, bool filtrarPorData, const std::string& pedido,
                            bool despesasDaLoja, TDateTime data);
// C5: an order's items.
std::string SqlSelectMovi01(const std::string& pedido);
// C6: invoices of one order, or of the run's very date, that have both XMLs.
std::string SqlSelectNota01(TDestinoAtualizacao destino, bool filtrarPorData, const std::string& pedido,
                            TDateTime data);
// C7 to C11.
std::string SqlSelectMovContas(TDestinoAtualizacao destino, bool filtrarPorData, TDateTime data);
std::string SqlSelectVales(TDestinoAtualizacao destino, bool filtrarPorData, TDateTime data);
std::string SqlSelectCheq01(TDestinoAtualizacao destino, bool filtrarPorData, TDateTime data);
std::string SqlSelectClie01Circula(TDestinoAtualizacao destino, bool filtrarPorData, TDateTime data);
std::string SqlSelectHistoricoPaga01(TDestinoAtualizacao destino, bool filtrarPorData, TDateTime data);

}  // namespace quib
