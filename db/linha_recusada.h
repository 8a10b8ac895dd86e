#pragma once
// The row a database refused, said so the operator can find it: the target table, the key of
// the row and, when a text is longer than its column, that column with both lengths; and the
// toolkit's executions that leave such rows out and go on.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "db/firebird/query.h"

namespace quib {

// One log line for a write statement (insert, update or insert, update, delete) that failed
// with `erro`; empty for any other statement. The row is the statement's own, or, for an array
// of rows, the one holding a text too long for its column (else the array is named). A secret
// column's value shows as ***. Column
// lengths and the primary key are read from the target's system tables, and only when the
// error came from the data (never after a lost or stalled connection).
// `linhasDoLote`: the rows given to the execution (0 for a single one).
std::string DescreverLinhaRecusada(fb::Query& query, int linhasDoLote, const std::exception& erro);

// The same line, and the parameter row it is about when that is known: row 0 of a single
// execution (or of an array of one), or the row holding a text too long for its column.
// Statements other than writes get no line, but still their row.
struct TLinhaRecusada {
  std::string descricao;
  std::optional<int> linha;
};
TLinhaRecusada AcharLinhaRecusada(fb::Query& query, int linhasDoLote, const std::exception& erro);
// The same for the parameter rows `primeira` .. `primeira + linhas - 1` of one execution.
TLinhaRecusada AcharLinhaRecusada(fb::Query& query, int primeira, int linhas, const std::exception& erro);

// An execution that goes on past the rows the server refuses (a value, a constraint, a rule of
// the table): each refused row is left out and said in one log line (table, key, the database's
// error), with the statement and that row's values in Memo2, and counted with the toolkit's
// reported errors; the other rows go as arrays, a refused array halved until its refused row
// stands alone (the row with a text too long for its column is found at once). `linhas` as
// ExecutarQuery (0: the statement once). `concluido` false when it stopped instead (a lost link,
// a lock not granted, a statement that cannot be prepared), reported as ExecutarQuery does; rows
// before that stay as executed.
struct TResultadoLote {
  bool concluido = true;
  std::vector<int> recusadas;  // parameter rows left out, in order
};
TResultadoLote ExecutarSaltandoRecusadas(fb::Query& query, int linhas);
// One statement with literal values, run as above.
enum class TEscrita { Gravada, Recusada, Falhou };
TEscrita EscreverSQL(fb::Query& query, const std::string& sql);
// A row refused for a reason of this program's own (no statement ran): one log line, counted
// with the toolkit's reported errors.
void ReportarLinhaRecusada(const std::string& texto);

}  // namespace quib
