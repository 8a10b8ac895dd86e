#pragma once
// A statement as the SQL memo and the log show it when it fails: the text with each ":Nome"
// replaced by the literal of the value the failing row gave it. For reading only; what runs
// stays parameterised.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "db/firebird/query.h"

namespace quib {

// A longer text or blob value, or a longer statement, is cut there and says how long it was.
inline constexpr size_t kCaracteresPorValorMostrado = 100;
inline constexpr size_t kCaracteresPorSqlMostrado = 8000;

// A value as the toolkit writes it in a statement: null, a quoted text with inner quotes
// doubled, a number with "." as decimal point, 'dd.mm.yyyy' or 'dd.mm.yyyy hh:nn:ss'; binary
// bytes as x'..'. A longer one ends in "…(N caracteres)" (bytes for binary).
std::string LiteralParaMostrar(const fb::Cell& valor, fb::FieldKind tipo);

// `sql` with every parameter outside string literals, comments and quoted names replaced by the
// literal of row `linha` of the same-named entry of `parametros`; one without that row keeps its
// name, and so do all when `linha` is empty. A parameter that feeds a secret column of the
// statement's target table (ColunaSecreta) shows ***. The whole is cut at kCaracteresPorSqlMostrado.
std::string SqlComValores(const std::string& sql, const std::vector<fb::Param>& parametros,
                          std::optional<int> linha);
// The query's statement with its own parameters.
std::string SqlParaMostrar(fb::Query& query, std::optional<int> linha);

}  // namespace quib
