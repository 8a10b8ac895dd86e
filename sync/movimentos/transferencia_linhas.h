#pragma once
// How a movement table goes to the target, as data: the rows of its open selection are written
// in the kind's transaction, committed, and recorded in both ledgers. Array kinds write a batch
// of rows with one execution; a batch the target refuses goes again row by row. Every row that
// goes alone is a unit that may wait alone (see unidade_envio.h).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/erros_tratados.h"
#include "sync/movimentos/conjunto_sincronizacao.h"
#include "sync/movimentos/unidade_envio.h"

namespace quib {

// Rows of the source, by record number (1-based), written together.
using TLoteLinhas = std::vector<int>;

// An array statement: sized for a batch, each row bound at its position, then executed.
struct TEscritaArray {
  std::function<void(int linhas)> preparar{};
  // The source's current row at position `indice`; false stops the table (already reported).
  std::function<bool(Dataset& origem, int indice)> vincular{};
  // The whole batch: Recusada (not reported) sends its rows again one by one.
  std::function<TResultadoTentativa(int linhas)> tentar{};
  // One row, bound at position 0; false: refused or failed, reported.
  std::function<bool()> executar{};
};

struct TTransferenciaLinhas {
  std::string titulo{};  // of the progress gauge
  bool progresso = true;  // the gauge follows the rows as they are written or bound
  // How the failing-units registry and the log name the current row.
  std::function<TUnidadeEnvio(Dataset&)> unidade{};
  // The current row waits for something refused before it (its order): left out. Optional.
  std::function<bool(Dataset&)> espera{};
  // Row kinds: writes the current row; false: refused or failed, reported. Unused with `array`.
  std::function<bool(Dataset&)> escrever{};
  // Array kinds: the statement; `lotes` cuts the rows into batches (default: every row that does
  // not wait, in one batch).
  std::optional<TEscritaArray> array{};
  std::function<std::vector<TLoteLinhas>(Query& origem)> lotes{};
  // Records committed rows in both ledgers; false stops the table.
  std::function<bool(Query& origem, const TLoteLinhas& linhas)> registrar{};
  // Told of each row that went. Optional.
  std::function<void(Dataset&)> enviada{};
};

// What valor gives for each of the rows, in their order (the keys a batch records).
template <typename F>
auto ValoresDasLinhas(Dataset& origem, const TLoteLinhas& linhas, F valor) {
  std::vector<decltype(valor(origem))> valores;
  valores.reserve(linhas.size());
  for (const int linha : linhas) {
    origem.SetRecNo(linha);
    valores.push_back(valor(origem));
  }
  return valores;
}

// Writes the rows of the open selection as t describes. False when the table stopped (a lost
// link, a held row, a failed record); units refused alone do not stop it.
bool TransferirLinhas(TExecucaoTipo& e, Query& origem, const TTransferenciaLinhas& t);

// A table of its own as the worker runs it: the "[ ABRIR ]" title, the selection (an empty or
// failed one writes nothing and answers true), the rows, and the table's close with its
// "Importado" line.
bool TransferirSelecao(TExecucaoTipo& e, Query& origem, const std::string& sql, const TTransferenciaLinhas& t);

// The rows of one order inside the caller's unit of work (no commit, no record): each written
// by escrever; the table closes after them. False at the first row that fails.
bool EscreverLinhasDoPedido(TExecucaoTipo& e, Query& origem, const std::string& titulo,
                            const std::function<bool(Dataset&)>& escrever);

}  // namespace quib
