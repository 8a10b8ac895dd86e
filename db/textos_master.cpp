// Text routines of the master data module.
#include <array>
#include <atomic>
#include <charconv>
#include <climits>
#include <locale>

#include "db/modulos.h"

namespace quib {
namespace {

// Unicode of the characters that Windows-1252 places at 0x80..0x9F (0 where it has none).
constexpr std::array<char16_t, 32> kCp1252Alto = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The text as UTF-16 code units, as the original held its strings. A byte that is not valid
// UTF-8 stands for itself.
std::u16string ParaUtf16(const std::string& texto) {
  std::u16string r;
  for (size_t i = 0; i < texto.size();) {
    auto b = static_cast<unsigned char>(texto[i]);
    int extra = (b >= 0xC2 && b <= 0xDF) ? 1 : (b >= 0xE0 && b <= 0xEF) ? 2 : (b >= 0xF0 && b <= 0xF4) ? 3 : 0;
    char32_t cp = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
    bool valido = i + extra < texto.size() || extra == 0;
    for (int k = 1; valido && k <= extra; ++k) {
      auto c = static_cast<unsigned char>(texto[i + k]);
      if ((c & 0xC0) != 0x80) valido = false;
      else cp = (cp << 6) | (c & 0x3F);
    }
    if (!valido || (extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) {
      r.push_back(b);
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      r.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      r.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      r.push_back(static_cast<char16_t>(cp));
    }
    i += extra + 1;
  }
  return r;
}

void AnexarUtf8(std::string& r, char32_t cp) {
  if (cp < 0x80) {
    r.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    r.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    r.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    r.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    r.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    r.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

int CodigoCp1252(char16_t c) {
  for (size_t b = 0; b < kCp1252Alto.size(); ++b)
    if (kCp1252Alto[b] != 0 && kCp1252Alto[b] == c) return static_cast<int>(0x80 + b);
  return c;
}

char16_t CaractereCp1252(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F && kCp1252Alto[b - 0x80] != 0) return kCp1252Alto[b - 0x80];
  return b;
}

std::string Preencher(const std::string& texto, int largura, char preenchimento) {
  int falta = largura - CaracteresDoTexto(texto);
  return falta > 0 ? std::string(falta, preenchimento) + texto : texto;
}

char SeparadorDoAmbiente() {
  try {
    char s = std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
    return s == ',' ? ',' : '.';
  } catch (const std::exception&) {
    return '.';
  }
}

std::atomic<char> gSeparador{0};

}  // namespace

bool TextoEhInteiro(const std::string& texto, int& valor) {
  size_t i = 0;
  while (i < texto.size() && texto[i] == ' ') ++i;
  const char* inicio = texto.data() + i;
  const char* fim = texto.data() + texto.size();
  if (inicio < fim && *inicio == '+' && (inicio + 1 == fim || inicio[1] != '-')) ++inicio;
  if (inicio == fim || (*inicio == '-' && inicio + 1 == fim)) return false;
  auto [p, erro] = std::from_chars(inicio, fim, valor);
  return erro == std::errc() && p == fim;
}

bool TextoParaWin1252(const std::string& texto, std::string& bytes) {
  bytes.clear();
  bytes.reserve(texto.size());
  const std::u16string unidades = ParaUtf16(texto);
  for (char16_t c : unidades) {
    int codigo = (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) ? c : CodigoCp1252(c);
    if (codigo == c && c >= 0x80 && c < 0xA0) return false;  // C1 controls have no place
    if (codigo > 0xFF) return false;
    bytes.push_back(static_cast<char>(codigo));
  }
  return true;
}

int CaracteresDoTexto(const std::string& texto) { return static_cast<int>(ParaUtf16(texto).size()); }

char SeparadorDecimal() {
  char s = gSeparador;
  if (s == 0) {
    s = SeparadorDoAmbiente();
    gSeparador = s;
  }
  return s;
}

void DefinirSeparadorDecimal(char separador) { gSeparador = separador; }

int TextoParaInteiro(const std::string& texto) {
  const char decimal = SeparadorDecimal();
  const char agrupamento = decimal == ',' ? '.' : ',';
  std::string limpo;
  for (char c : texto) {
    if (c == decimal) break;
    if (c != agrupamento) limpo.push_back(c);
  }
  int valor = 0;
  return TextoEhInteiro(limpo, valor) ? valor : 0;
}

double TextoParaDecimal(const std::string& texto) {
  std::string t = Aparar(texto);
  const char decimal = SeparadorDecimal();
  size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  bool digito = false, separador = false;
  for (size_t k = i; k < t.size(); ++k) {
    char& c = t[k];
    if (c >= '0' && c <= '9') {
      digito = true;
    } else if (c == decimal && !separador) {
      separador = true;
      c = '.';
    } else if ((c == 'e' || c == 'E') && digito && k + 1 < t.size()) {
      // An exponent: the rest is a signed whole number.
      size_t e = k + 1 + ((t[k + 1] == '-' || t[k + 1] == '+') ? 1 : 0);
      if (e == t.size()) return 0;
      for (size_t j = e; j < t.size(); ++j)
        if (t[j] < '0' || t[j] > '9') return 0;
      break;
    } else {
      return 0;
    }
  }
  if (!digito) return 0;
  double valor = 0;
  const char* inicio = t.data() + (t[0] == '+' ? 1 : 0);
  auto [p, erro] = std::from_chars(inicio, t.data() + t.size(), valor);
  return erro == std::errc() && p == t.data() + t.size() ? valor : 0;
}

std::string SubstituirTexto(const std::string& texto, const std::string& antigo, const std::string& novo) {
  if (antigo.empty()) return texto;
  std::string r;
  size_t de = 0;
  for (size_t achado; (achado = texto.find(antigo, de)) != std::string::npos; de = achado + antigo.size())
    r.append(texto, de, achado - de).append(novo);
  return r.append(texto, de, std::string::npos);
}

std::string ZerosAEsquerda(const std::string& texto, int largura) { return Preencher(texto, largura, '0'); }

std::string InteiroComZeros(long long n, int largura) { return ZerosAEsquerda(std::to_string(n), largura); }

std::string CompletarEsquerda(const std::string& texto, int largura) { return Preencher(texto, largura, ' '); }

std::string DecodificarSenha(const std::string& texto, unsigned short chave) {
  std::string r;
  std::u16string unidades = ParaUtf16(texto);
  for (size_t i = 0; i < unidades.size(); ++i) {
    int32_t v = CodigoCp1252(unidades[i]) - static_cast<int32_t>(chave) + static_cast<int32_t>(i);
    AnexarUtf8(r, CaractereCp1252(static_cast<unsigned char>(~v & 0xFF)));
  }
  return r;
}

}  // namespace quib
