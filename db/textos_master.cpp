// Text routines of the master data module.
#include <atomic>
#include <charconv>
#include <climits>
#include <locale>
#include <optional>

#include "db/modulos.h"
#include "plataforma/conversao_texto.h"

namespace quib {
namespace {

// The text as UTF-16 code units, as the original held its strings. A byte that is not valid
// UTF-8 stands for itself.
std::u16string ParaUtf16(const std::string& texto) { return Utf8ParaUtf16(texto, ByteInvalido::ComoLatin1); }

// Pads on the left only, measuring in UTF-16 code units rather than bytes: "ação" (6 bytes, 4
// units) padded to 6 gets two fill characters. A text already that wide or wider comes back uncut.
std::string Preencher(const std::string& texto, int largura, char preenchimento) {
  int falta = largura - CaracteresDoTexto(texto);
  return falta > 0 ? std::string(falta, preenchimento) + texto : texto;
}

// Only ',' or '.' can come out: any other locale decimal point, or a locale that std::locale("")
// cannot build (it throws), gives '.'.
char SeparadorDoAmbiente() {
  try {
    char s = std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
    return s == ',' ? ',' : '.';
  } catch (const std::exception&) {
    return '.';
  }
}

// 0 means not yet known; SeparadorDecimal fills it on first use and DefinirSeparadorDecimal
// overrides it.
std::atomic<char> gSeparador{0};

}  // namespace

// Accepts leading spaces, one optional sign and then digits to the very end. Trailing spaces,
// "+-5", a lone sign or a number outside int give false. from_chars rejects '+', so it is skipped
// here, except before '-'. Example: "  +42" gives 42 and true, "42 " gives false.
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

// Stops at the first character with no Windows-1252 byte and returns false; bytes then holds what
// was converted before it.
bool TextoParaWin1252(const std::string& texto, std::string& bytes) {
  bytes.clear();
  bytes.reserve(texto.size());
  const std::u16string unidades = ParaUtf16(texto);
  for (char16_t c : unidades) {
    std::optional<unsigned char> b = ByteWin1252(c);
    if (!b) return false;
    bytes.push_back(static_cast<char>(*b));
  }
  return true;
}

// A character outside the basic plane counts as two.
int CaracteresDoTexto(const std::string& texto) { return static_cast<int>(ParaUtf16(texto).size()); }

// Two threads that both see 0 both ask the locale and store the same answer.
char SeparadorDecimal() {
  char s = gSeparador;
  if (s == 0) {
    s = SeparadorDoAmbiente();
    gSeparador = s;
  }
  return s;
}

void DefinirSeparadorDecimal(char separador) { gSeparador = separador; }

// Grouping characters are dropped and reading stops at the decimal separator. With ',' as decimal,
// "1.234,56" becomes "1234" and gives 1234. Whatever TextoEhInteiro rejects, the empty text
// included, gives 0.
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

// Checks the shape by hand before from_chars: an optional sign, digits with at most one decimal
// separator (rewritten to '.'), and an optional e/E exponent after a digit. Any other character, a
// second separator or an exponent without digits gives 0. With ',': "-1,5e2" becomes "-1.5e2",
// which gives -150.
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
  // t is not empty here because a digit was seen; from_chars does not take '+', so it is skipped.
  const char* inicio = t.data() + (t[0] == '+' ? 1 : 0);
  auto [p, erro] = std::from_chars(inicio, t.data() + t.size(), valor);
  return erro == std::errc() && p == t.data() + t.size() ? valor : 0;
}

// Replaces each non-overlapping match, scanning on from the end of the last one; an empty antigo
// returns texto as is instead of matching everywhere.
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
    // A character outside Windows-1252 counts by its own code.
    std::optional<unsigned char> b = ByteWin1252(unidades[i]);
    // Position-dependent: the byte of unit i is lowered by chave and raised by i, then
    // complemented, and only its low 8 bits are read back as a Windows-1252 character.
    int32_t v = (b ? *b : unidades[i]) - static_cast<int32_t>(chave) + static_cast<int32_t>(i);
    AnexarUtf8(r, CaractereWin1252(static_cast<unsigned char>(~v & 0xFF)));
  }
  return r;
}

std::optional<std::string> CodificarSenha(const std::string& senha, unsigned short chave) {
  std::string r;
  const std::u16string unidades = ParaUtf16(senha);
  for (size_t i = 0; i < unidades.size(); ++i) {
    const std::optional<unsigned char> b = ByteWin1252(unidades[i]);
    // Only texts wholly in Windows-1252 can be encoded; the first other character gives nullopt.
    if (!b) return std::nullopt;
    // DecodificarSenha gives ~(stored - chave + i): so stored = ~plain + chave - i, in one byte.
    const int32_t v = static_cast<int32_t>(~*b & 0xFF) + static_cast<int32_t>(chave) - static_cast<int32_t>(i);
    AnexarUtf8(r, CaractereWin1252(static_cast<unsigned char>(v & 0xFF)));
  }
  return r;
}

}  // namespace quib
