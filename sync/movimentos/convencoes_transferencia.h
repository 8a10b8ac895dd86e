#pragma once
// What every table transfer of a movement kind does the same way: progress titles, commit or
// roll back each row while keeping the transaction open, the record in both ledgers, and the
// close of a table.
#include <functional>
#include <string>

#include "sync/movimentos/conjunto_sincronizacao.h"

namespace quib {

// "<action word><titulo> [ ABRIR ]" with no gauge.
void MostrarInicioTabela(const TExecucaoTipo& e, const std::string& titulo);
// "<action word><titulo>" with the gauge at the source's current row.
void MostrarProgressoLinha(const TExecucaoTipo& e, const std::string& titulo, const Dataset& origem);

// After a row (or batch) written without error / on the first failing write.
void ConfirmarEscrita(TExecucaoTipo& e);
void DesfazerEscrita(TExecucaoTipo& e);

// Writes one ledger: (ledger query of a database, whether it is the store's) → success.
using MarcadorLedger = std::function<bool(Query& ledger, bool ladoLoja)>;
// Records a committed row in both ledgers: the target database's first, the source's last, so a
// row whose record failed half-way stays pending in the source and is selected again.
// `linhas`: how many rows the record holds, counted for the kind once both ledgers have them.
bool RegistrarNosLedgers(const TExecucaoTipo& e, const MarcadorLedger& marcar, size_t linhas = 1);
// The same for one key of a table; chave builds the key text of a side.
bool RegistrarChaveNosLedgers(const TExecucaoTipo& e, unsigned codigo,
                              const std::function<std::string(bool ladoLoja)>& chave);

// The array upsert of a table: every column bound to the parameter of its name.
std::string TextoUpsertParametros(const std::string& tabela, const ListaNomes& colunas, const std::string& chaves);

// Sending: a row (receivable, invoice) of an order that the target refused on its last try
// waits with its order, which sends it when it goes.
bool EsperaPeloPedido(const TExecucaoTipo& e, Dataset& linha);

// End of a table run from the worker: closes the target and source queries, empties the
// progress title and logs "Importado <label>".
void EncerrarTabela(TExecucaoTipo& e, Query& origem);

}  // namespace quib
