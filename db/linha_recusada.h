#pragma once
// The row a database refused, said so the operator can find it: the target table, the key of
// the row and, when a text is longer than its column, that column with both lengths.
#include <exception>
#include <optional>
#include <string>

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

}  // namespace quib
