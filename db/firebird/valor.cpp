/*
 * Converts values between field kinds and writes numbers as text. NumeroTexto formats doubles with
 * at most 15 significant digits. The CellAs readers dispatch on the variant alternative a cell
 * holds and use the kind only to choose a format or a parse, throwing ErroConversao when text does
 * not parse. ConvertCell chooses a reader by the target kind, so the stored cell holds the
 * alternative that kind uses, and null stays null.
 */
#include "db/firebird/valor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quib::fb {

const char* NomeDoTipo(FieldKind kind) {
  switch (kind) {
    case FieldKind::String: return "String";
    case FieldKind::SmallInt: return "SmallInt";
    case FieldKind::Integer: return "Integer";
    case FieldKind::LargeInt: return "LargeInt";
    case FieldKind::Float: return "Float";
    case FieldKind::Double: return "Double";
    case FieldKind::Currency: return "Currency";
    case FieldKind::Date: return "Date";
    case FieldKind::DateTime: return "DateTime";
    case FieldKind::Time: return "Time";
    case FieldKind::Blob: return "Blob";
    case FieldKind::Memo: return "Memo";
    case FieldKind::Boolean: return "Boolean";
    case FieldKind::Unknown: break;
  }
  return "Unknown";
}

// Rounds to the nearest ten-thousandth, half away from zero: 1.23456 gives 12345.6, stored as
// 12346.
Moeda Moeda::DeDouble(double v) { return Moeda{static_cast<int64_t>(std::llround(v * 10000.0))}; }

// Outside [0.00001, 1e15) it writes exponent form: 0.000001 prints as 1.00000000000000E-06, and
// trimming gives 1E-6.
std::string NumeroTexto(double v) {
  // Negative zero also compares equal here, so it is written as 0 rather than -0.
  if (v == 0) return "0";
  char buf[64];
  double mag = std::fabs(v);
  if (mag < 0.00001 || mag >= 1e15) {
    // Exponent form: mantissa with up to 15 significant digits, exponent without padding.
    std::snprintf(buf, sizeof buf, "%.14E", v);
    std::string s = buf;
    auto e = s.find('E');
    std::string mant = s.substr(0, e), exp = s.substr(e + 1);
    // Zeros are trimmed only after a point, so the digits of an integer mantissa are never cut.
    if (mant.find('.') != std::string::npos) {
      while (mant.back() == '0') mant.pop_back();
      if (mant.back() == '.') mant.pop_back();
    }
    int ex = std::atoi(exp.c_str());
    return mant + "E" + std::to_string(ex);
  }
  std::snprintf(buf, sizeof buf, "%.15g", v);
  std::string s = buf;
  if (s.find('e') != std::string::npos || s.find('E') != std::string::npos) {
    // %g chose exponent form for a value we write in plain decimal: as many decimals as keep
    // 15 significant digits.
    int decimais = 14 - static_cast<int>(std::floor(std::log10(mag)));
    std::snprintf(buf, sizeof buf, "%.*f", decimais, v);
    s = buf;
  }
  // This check keeps a result of 100 from %g from being trimmed to 1.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

namespace {

bool IsDateKind(FieldKind k) {
  return k == FieldKind::Date || k == FieldKind::DateTime || k == FieldKind::Time;
}

[[noreturn]] void NaoConverte(const std::string& texto, const char* tipo) {
  throw ErroConversao("'" + texto + "' não é um valor " + tipo + " válido");
}

// Commas become points, so 1,5 reads as 1.5, while 1,234.5 fails at its second point. Trailing
// spaces pass, but empty text or any other leftover character throws.
double TextoParaDouble(const std::string& s) {
  std::string t = s;
  for (char& c : t)
    if (c == ',') c = '.';
  char* fim = nullptr;
  double v = std::strtod(t.c_str(), &fim);
  while (fim && *fim == ' ') ++fim;
  if (t.empty() || fim == t.c_str() || *fim != '\0') NaoConverte(s, "numérico");
  return v;
}

// Unlike the double reader, commas are not accepted, so 12.0 throws.
int64_t TextoParaInt(const std::string& s) {
  char* fim = nullptr;
  long long v = std::strtoll(s.c_str(), &fim, 10);
  while (fim && *fim == ' ') ++fim;
  if (s.empty() || fim == s.c_str() || *fim != '\0') NaoConverte(s, "inteiro");
  return v;
}

TDateTime TextoParaDataHora(const std::string& s) {
  // dd.mm.yyyy[ hh:nn[:ss]]
  auto sp = s.find(' ');
  TDateTime d = LerData(s.substr(0, sp));
  if (sp == std::string::npos) return d;
  int h = 0, m = 0, sec = 0;
  // The time needs at least hours and minutes: 13:05 leaves the seconds at 0, and 13 alone throws.
  if (std::sscanf(s.c_str() + sp + 1, "%d:%d:%d", &h, &m, &sec) < 2) NaoConverte(s, "de data e hora");
  return d + CodificarHora(h, m, sec);
}

}  // namespace

std::string CellAsString(const Cell& c, FieldKind kind) {
  if (IsNull(c)) return "";
  if (auto s = std::get_if<std::string>(&c)) return *s;
  // Currency goes through its double value, so 1.5 shows as 1.5 and not with four decimals.
  if (auto m = std::get_if<Moeda>(&c)) return NumeroTexto(m->ComoDouble());
  if (auto d = std::get_if<double>(&c)) {
    if (kind == FieldKind::Date) return FormatarData(*d);
    if (kind == FieldKind::DateTime) return FormatarDataHora(*d);
    if (kind == FieldKind::Time) return FormatarHora(*d);
    return NumeroTexto(*d);
  }
  int64_t i = std::get<int64_t>(c);
  if (kind == FieldKind::Boolean) return i ? "True" : "False";
  return std::to_string(i);
}

int64_t CellAsInt64(const Cell& c, FieldKind kind) {
  if (IsNull(c)) return 0;
  if (auto i = std::get_if<int64_t>(&c)) return *i;
  if (auto s = std::get_if<std::string>(&c)) {
    if (kind == FieldKind::Blob || kind == FieldKind::Memo || kind == FieldKind::String) return TextoParaInt(*s);
  }
  // Currency and doubles are rounded half away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (auto m = std::get_if<Moeda>(&c)) return std::llround(m->ComoDouble());
  return std::llround(std::get<double>(c));
}

double CellAsDouble(const Cell& c, FieldKind kind) {
  (void)kind;
  if (IsNull(c)) return 0;
  if (auto i = std::get_if<int64_t>(&c)) return static_cast<double>(*i);
  if (auto s = std::get_if<std::string>(&c)) return TextoParaDouble(*s);
  if (auto m = std::get_if<Moeda>(&c)) return m->ComoDouble();
  return std::get<double>(c);
}

Moeda CellAsMoeda(const Cell& c, FieldKind kind) {
  if (auto m = std::get_if<Moeda>(&c)) return *m;
  // An integer counts whole units: 7 is stored as 70000 ten-thousandths.
  if (auto i = std::get_if<int64_t>(&c)) return Moeda{*i * 10000};
  return Moeda::DeDouble(CellAsDouble(c, kind));
}

TDateTime CellAsDateTime(const Cell& c, FieldKind kind) {
  if (IsNull(c)) return 0;
  if (auto s = std::get_if<std::string>(&c)) return TextoParaDataHora(*s);
  return CellAsDouble(c, kind);
}

Cell ConvertCell(const Cell& v, FieldKind from, FieldKind to) {
  if (IsNull(v)) return Cell{};
  switch (to) {
    case FieldKind::String:
    case FieldKind::Memo:
    case FieldKind::Blob:
      return CellAsString(v, from);
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::LargeInt:
    case FieldKind::Boolean:
      return CellAsInt64(v, from);
    case FieldKind::Float:
    case FieldKind::Double:
      return CellAsDouble(v, from);
    case FieldKind::Currency:
      return CellAsMoeda(v, from);
    case FieldKind::Date:
    case FieldKind::DateTime:
    case FieldKind::Time:
      // For a date target, text is parsed as dd.mm.yyyy with an optional time, and any other value
      // keeps its number.
      return IsDateKind(from) || std::holds_alternative<std::string>(v) ? Cell{CellAsDateTime(v, from)}
                                                                       : Cell{CellAsDouble(v, from)};
    case FieldKind::Unknown:
      break;
  }
  return v;
}

}  // namespace quib::fb
