/*
 * Byte-level text helpers for case changes, a case-blind compare, trimming, and joining a
 * message's lines. Letters are ASCII bytes and the second byte of a two-byte UTF-8 sequence led by
 * 0xC3. TrocarCaixa and ByteMaiusculo shift those by 0x20 and leave every other byte alone, so
 * other UTF-8 text passes through untouched and a string keeps its length. For example, "é" is C3
 * A9, and Maiusculas turns it into C3 89, which is "É".
 */
#include "plataforma/texto.h"

namespace quib {
namespace {

constexpr unsigned char kPrefixoLatin1 = 0xC3;  // UTF-8 lead byte of U+00C0..U+00FF

// Second bytes of À..Þ are 0x80..0x9E and of à..þ 0xA0..0xBE; × (0x97) and ÷ (0xB7) are no letters.
bool SegundoMaiusculo(unsigned char d) { return d >= 0x80 && d <= 0x9E && d != 0x97; }
bool SegundoMinusculo(unsigned char d) { return d >= 0xA0 && d <= 0xBE && d != 0xB7; }

// The byte at i in capitals (ASCII letters, and the second byte of UTF-8 Latin-1 letters).
unsigned char ByteMaiusculo(const std::string& s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (i > 0 && static_cast<unsigned char>(s[i - 1]) == kPrefixoLatin1 && SegundoMinusculo(c))
    return static_cast<unsigned char>(c - 0x20);
  return c;
}

template <typename Ascii, typename Latin1>
std::string TrocarCaixa(std::string r, Ascii ascii, Latin1 latin1) {
  for (size_t i = 0; i < r.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(r[i]);
    if (c < 0x80) {
      r[i] = static_cast<char>(ascii(c));
    } else if (c == kPrefixoLatin1 && i + 1 < r.size()) {
      // The byte after an 0xC3 goes to latin1, and the loop then steps past it. An 0xC3 at the
      // very end has no second byte and stays as it is.
      r[i + 1] = static_cast<char>(latin1(static_cast<unsigned char>(r[i + 1])));
      ++i;
    }
  }
  return r;
}

template <typename Descartar>
std::string SemNasPontas(const std::string& texto, Descartar descartar) {
  size_t ini = 0, fim = texto.size();
  while (ini < fim && descartar(texto[ini])) ++ini;
  while (fim > ini && descartar(texto[fim - 1])) --fim;
  return texto.substr(ini, fim - ini);
}

}  // namespace

std::string Maiusculas(const std::string& texto) {
  return TrocarCaixa(
      texto, [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; },
      [](unsigned char d) { return SegundoMinusculo(d) ? d - 0x20 : d; });
}

std::string Minusculas(const std::string& texto) {
  return TrocarCaixa(
      texto, [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; },
      [](unsigned char d) { return SegundoMaiusculo(d) ? d + 0x20 : d; });
}

bool IguaisSemCaixa(const std::string& a, const std::string& b) {
  // A case change here never alters a byte count, so strings of different lengths can't match.
  // Equal lengths are compared byte by byte, and ByteMaiusculo looks at the previous byte to
  // recognise a Latin-1 second byte.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ByteMaiusculo(a, i) != ByteMaiusculo(b, i)) return false;
  return true;
}

std::string Aparar(const std::string& texto) {
  // The unsigned cast keeps UTF-8 bytes (0x80 and up) from counting as control characters where
  // char is signed.
  return SemNasPontas(texto, [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

std::string SemBrancosNasPontas(const std::string& texto) { return SemNasPontas(texto, EhBranco); }

std::string EmUmaLinha(const std::string& texto, const std::string& separador) {
  std::string linha;
  size_t inicio = 0;
  while (inicio < texto.size()) {
    size_t fim = texto.find_first_of("\r\n", inicio);
    if (fim == std::string::npos) fim = texto.size();
    std::string parte = texto.substr(inicio, fim - inicio);
    // Lines split on \r and on \n alike, so CRLF yields an empty part, which is dropped. Only
    // parts after the first kept one lose a leading '-', so "ERRO\r\n-linha 2" gives "ERRO linha
    // 2", and a part that was only "-" vanishes.
    if (!linha.empty() && !parte.empty() && parte[0] == '-') parte.erase(0, 1);
    if (!parte.empty()) linha += (linha.empty() ? "" : separador) + parte;
    inicio = fim + 1;
  }
  return linha;
}

}  // namespace quib
