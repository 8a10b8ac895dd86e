#pragma once
// Field kinds and the values that datasets, parameters and statements carry.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>

#include "plataforma/datahora.h"

namespace quib::fb {

enum class FieldKind {
  Unknown, String, SmallInt, Integer, LargeInt, Float, Double, Currency, Date, DateTime, Time,
  Blob, Memo, Boolean
};
const char* NomeDoTipo(FieldKind kind);

// Currency: fixed point with four decimals, kept as an integer count of 1/10,000.
struct Moeda {
  int64_t dezMilesimos = 0;
  static Moeda DeDouble(double v);
  double ComoDouble() const { return static_cast<double>(dezMilesimos) / 10000.0; }
  bool operator==(const Moeda&) const = default;
};

// One stored value. Dates and times are TDateTime doubles; integers and booleans int64;
// texts, memos and blobs the bytes (UTF-8 for text).
using Cell = std::variant<std::monostate, int64_t, double, Moeda, std::string>;

inline bool IsNull(const Cell& c) { return std::holds_alternative<std::monostate>(c); }

// Conversions between a cell of a given kind and the usual C++ types. A value that does not
// convert throws ErroConversao (like the original's conversion errors).
std::string CellAsString(const Cell& c, FieldKind kind);
int64_t CellAsInt64(const Cell& c, FieldKind kind);
double CellAsDouble(const Cell& c, FieldKind kind);
Moeda CellAsMoeda(const Cell& c, FieldKind kind);
TDateTime CellAsDateTime(const Cell& c, FieldKind kind);
// Stores v (of kind fromKind) into a cell of kind toKind.
Cell ConvertCell(const Cell& v, FieldKind fromKind, FieldKind toKind);

// Number text with "." as decimal point, at most 15 significant digits, no grouping.
std::string NumeroTexto(double v);

}  // namespace quib::fb
