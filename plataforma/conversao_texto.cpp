/*
 * Converts text among UTF-8, UTF-16 (as code units, or as bytes in either order) and Windows-1252,
 * one code point at a time. LerUtf8 decodes and checks one UTF-8 sequence, and AnexarUtf8 encodes
 * one. The other routines loop over these two. The Windows-1252 routines share one table that
 * covers the bytes 0x80..0x9F.
 */
#include "plataforma/conversao_texto.h"

#include <array>

namespace quib {
namespace {

// The characters Windows-1252 places at 0x80..0x9F; 0 where the byte is unassigned.
constexpr std::array<char16_t, 32> kWin1252Alto = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool Alta(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool Baixa(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

// The code point's size picks the sequence length. The top bits go into the lead byte and six bits
// into each continuation byte. For example, U+00E9 becomes 0xC3 (0xC0 | 0xE9 >> 6) and then 0xA9
// (0x80 | 0x29).
void AnexarUtf8(std::string& saida, char32_t cp) {
  if (cp < 0x80) {
    saida += static_cast<char>(cp);
  } else if (cp < 0x800) {
    saida += static_cast<char>(0xC0 | (cp >> 6));
    saida += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    saida += static_cast<char>(0xE0 | (cp >> 12));
    saida += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    saida += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    saida += static_cast<char>(0xF0 | (cp >> 18));
    saida += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    saida += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    saida += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::optional<char32_t> LerUtf8(const std::string& s, size_t& i) {
  auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return char32_t(c);
  }
  size_t extra;
  char32_t cp;
  // Lead bytes 0xC0 and 0xC1 could only start overlong two-byte forms, and leads above 0xF4 only
  // values past U+10FFFF, so this step rejects them. Three- and four-byte overlongs are caught
  // after decoding.
  if (c >= 0xC2 && c <= 0xDF) extra = 1, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) extra = 2, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) extra = 3, cp = c & 0x07;
  else return std::nullopt;
  // The last continuation byte is s[i + extra], so that index must lie inside the string.
  if (i + extra >= s.size()) return std::nullopt;
  for (size_t k = 1; k <= extra; ++k) {
    auto d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (d & 0x3F);
  }
  if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || Alta(cp) || Baixa(cp))
    return std::nullopt;
  i += extra + 1;
  return cp;
}

bool Utf8Valido(const std::string& s) {
  for (size_t i = 0; i < s.size();)
    if (!LerUtf8(s, i)) return false;
  return true;
}

std::u16string Utf8ParaUtf16(const std::string& texto, ByteInvalido invalido) {
  std::u16string r;
  r.reserve(texto.size());
  for (size_t i = 0; i < texto.size();) {
    std::optional<char32_t> cp = LerUtf8(texto, i);
    if (!cp) {
      // LerUtf8 left i on the bad byte, so exactly one byte is consumed here. A lone 0xE9 gives
      // U+00E9 as Latin-1, or U+FFFD otherwise, and decoding resumes right after it.
      auto b = static_cast<unsigned char>(texto[i++]);
      cp = invalido == ByteInvalido::ComoLatin1 ? char32_t(b) : char32_t(0xFFFD);
    }
    if (*cp >= 0x10000) {
      // Code points above U+FFFF split into a surrogate pair. For U+1F600, subtracting 0x10000
      // leaves 0xF600. Its top ten bits, 0x3D, give 0xD83D, and its low ten bits, 0x200, give
      // 0xDE00.
      r += static_cast<char16_t>(0xD800 + ((*cp - 0x10000) >> 10));
      r += static_cast<char16_t>(0xDC00 + ((*cp - 0x10000) & 0x3FF));
    } else {
      r += static_cast<char16_t>(*cp);
    }
  }
  return r;
}

std::string Utf16ParaUtf8(const std::u16string& u) {
  std::string saida;
  saida.reserve(u.size());
  for (size_t i = 0; i < u.size(); ++i) {
    // A high surrogate is joined only when a low one follows it. Either half on its own falls to
    // the else branch and becomes U+FFFD.
    if (Alta(u[i]) && i + 1 < u.size() && Baixa(u[i + 1])) {
      AnexarUtf8(saida, 0x10000 + ((char32_t(u[i]) - 0xD800) << 10) + (u[i + 1] - 0xDC00));
      ++i;
    } else {
      AnexarUtf8(saida, Alta(u[i]) || Baixa(u[i]) ? char32_t(0xFFFD) : char32_t(u[i]));
    }
  }
  return saida;
}

std::string BytesUtf16ParaUtf8(const std::string& bytes, OrdemUtf16 ordem) {
  std::u16string unidades;
  unidades.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    unidades += static_cast<char16_t>(ordem == OrdemUtf16::LE ? (b << 8 | a) : (a << 8 | b));
  }
  std::string texto = Utf16ParaUtf8(unidades);
  // The odd byte never became a unit above; instead it stands as a final U+FFFD after the text.
  if (bytes.size() % 2 != 0) AnexarUtf8(texto, 0xFFFD);
  return texto;
}

std::string Utf8ParaBytesUtf16(const std::string& texto, OrdemUtf16 ordem, ByteInvalido invalido) {
  std::string bytes;
  for (char16_t u : Utf8ParaUtf16(texto, invalido)) {
    char baixo = static_cast<char>(u & 0xFF), alto = static_cast<char>(u >> 8);
    bytes += ordem == OrdemUtf16::LE ? baixo : alto;
    bytes += ordem == OrdemUtf16::LE ? alto : baixo;
  }
  return bytes;
}

char32_t CaractereWin1252(unsigned char byte) {
  // A byte such as 0x8A reads entry 10. A zero entry (an unassigned byte), and every byte outside
  // 0x80..0x9F, falls through to its own value.
  if (byte >= 0x80 && byte <= 0x9F && kWin1252Alto[byte - 0x80] != 0) return kWin1252Alto[byte - 0x80];
  return byte;
}

std::string Win1252ParaUtf8(const std::string& bytes) {
  std::string saida;
  saida.reserve(bytes.size());
  for (char b : bytes) AnexarUtf8(saida, CaractereWin1252(static_cast<unsigned char>(b)));
  return saida;
}

std::optional<unsigned char> ByteWin1252(char32_t c) {
  // ASCII and 0xA0..0xFF map to themselves. Every nonzero table entry lies above 0xFF, so a value
  // from 0x80..0x9F matches nothing and gives nullopt, including the five unassigned bytes that
  // CaractereWin1252 passes through unchanged.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (size_t b = 0; b < kWin1252Alto.size(); ++b)
    if (kWin1252Alto[b] != 0 && kWin1252Alto[b] == c) return static_cast<unsigned char>(0x80 + b);
  return std::nullopt;
}

}  // namespace quib
