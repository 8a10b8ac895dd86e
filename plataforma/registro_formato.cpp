/*
 * Handles the pieces of a registry export. It detects a file's encoding from its byte order mark
 * or from UTF-8 validity, and converts each line's bytes to and from UTF-8. It also parses header
 * lines, key lines and value names. Parse problems are thrown as ErroLinha with a reason, and the
 * caller adds the file and the line number.
 */
#include "plataforma/registro_formato.h"

#include "plataforma/conversao_texto.h"
#include "plataforma/texto.h"

namespace quib::formato_registro {
namespace {

// Lower case, because LerLinhaDeChave lower-cases the paths it returns before EhChaveDaInstalacao
// compares them; both the full root name and its HKCU short form are accepted.
const char* const kChave = "hkey_current_user\\software\\bramolini\\varmel";
const char* const kChaveCurta = "hkcu\\software\\bramolini\\varmel";

}  // namespace

Codificacao CodificacaoDoArquivo(const std::string& bruto) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bruto[i]); };
  // Byte order marks are checked first. A file starting with bytes FF FE is UTF-16LE even if the
  // later bytes would also be valid UTF-8.
  if (bruto.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) return Codificacao::Utf16LE;
  if (bruto.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) return Codificacao::Utf16BE;
  if (bruto.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) return Codificacao::Utf8ComMarca;
  // 8-bit text: UTF-8 when it is valid UTF-8, else the installation's ANSI code page.
  return Utf8Valido(bruto) ? Codificacao::Utf8 : Codificacao::Ansi;
}

size_t TamanhoDaMarca(Codificacao c) {
  switch (c) {
    case Codificacao::Utf16LE:
    case Codificacao::Utf16BE: return 2;
    case Codificacao::Utf8ComMarca: return 3;
    default: return 0;
  }
}

// The default branch covers Utf8 and Utf8ComMarca. A chunk that is not valid UTF-8 is read as
// Windows-1252, so a line edited in another encoding still decodes.
std::string DecodificarTrecho(const std::string& bytes, Codificacao c) {
  switch (c) {
    case Codificacao::Utf16LE: return BytesUtf16ParaUtf8(bytes, OrdemUtf16::LE);
    case Codificacao::Utf16BE: return BytesUtf16ParaUtf8(bytes, OrdemUtf16::BE);
    case Codificacao::Ansi: return Win1252ParaUtf8(bytes);
    default: return Utf8Valido(bytes) ? bytes : Win1252ParaUtf8(bytes);
  }
}

// UTF-16 output replaces bytes that are not valid UTF-8, while Ansi output refuses any character
// it cannot store.
std::string CodificarTrecho(const std::string& texto, Codificacao c) {
  switch (c) {
    case Codificacao::Utf16LE: return Utf8ParaBytesUtf16(texto, OrdemUtf16::LE, ByteInvalido::Substituir);
    case Codificacao::Utf16BE: return Utf8ParaBytesUtf16(texto, OrdemUtf16::BE, ByteInvalido::Substituir);
    case Codificacao::Ansi: {
      std::string bytes;
      for (size_t i = 0; i < texto.size();) {
        const std::optional<char32_t> cp = LerUtf8(texto, i);
        const std::optional<unsigned char> b = cp ? ByteWin1252(*cp) : std::nullopt;
        // A code point below 0x80 with no Windows-1252 byte passes through as itself. A missing
        // code point (invalid UTF-8) or a character outside the code page throws.
        if (!b && !(cp && *cp < 0x80)) throw ErroLinha("caractere sem lugar na página de código do arquivo (Windows-1252)");
        bytes += static_cast<char>(b ? *b : static_cast<unsigned char>(*cp));
      }
      return bytes;
    }
    default: return texto;
  }
}

std::string DecodificarArquivo(const std::string& bruto) {
  const Codificacao c = CodificacaoDoArquivo(bruto);
  return DecodificarTrecho(bruto.substr(TamanhoDaMarca(c)), c);
}

// Returns true for the version 5.00 header and false for REGEDIT4, both compared without regard to
// case; any other line throws.
bool CabecalhoUnicode(const std::string& linha) {
  std::string m = Minusculas(linha);
  if (m == "windows registry editor version 5.00") return true;
  if (m != "regedit4") throw ErroLinha("cabeçalho de arquivo de registro não reconhecido");
  return false;
}

// Expects a non-empty line that starts with '['. Example: "[-HKCU\Software\Bramolini\VarMEL\]"
// gives apagar true and caminho "hkcu\software\bramolini\varmel".
LinhaDeChave LerLinhaDeChave(const std::string& linha) {
  if (linha.back() != ']') throw ErroLinha("linha de chave sem ']'");
  LinhaDeChave k;
  k.caminho = SemBrancosNasPontas(linha.substr(1, linha.size() - 2));
  k.apagar = !k.caminho.empty() && k.caminho[0] == '-';
  if (k.apagar) k.caminho = SemBrancosNasPontas(k.caminho.substr(1));
  while (!k.caminho.empty() && k.caminho.back() == '\\') k.caminho.pop_back();
  k.caminho = Minusculas(k.caminho);
  return k;
}

bool EhChaveDaInstalacao(const std::string& caminhoMinusculo) {
  return caminhoMinusculo == kChave || caminhoMinusculo == kChaveCurta;
}

std::string LerEntreAspas(const std::string& s, size_t& i) {
  std::string saida;
  ++i;
  while (i < s.size()) {
    char c = s[i];
    if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
      saida += s[i + 1];
      i += 2;
    } else if (c == '"') {
      ++i;
      return saida;
    } else {
      saida += c;
      ++i;
    }
  }
  throw ErroLinha("aspas não fechadas");
}

// Inverse of LerEntreAspas: only a backslash and a quote get a backslash in front.
std::string EntreAspas(const std::string& texto) {
  std::string r = "\"";
  for (char c : texto) {
    if (c == '\\' || c == '"') r += '\\';
    r += c;
  }
  return r + '"';
}

// "@" gives the name "", the default value. On return i is past the '=' and the blanks after it,
// at the start of the value's data.
std::string LerNomeDoValor(const std::string& linha, size_t& i) {
  std::string nome;
  while (i < linha.size() && EhBranco(linha[i])) ++i;
  if (i < linha.size() && linha[i] == '@') {
    ++i;
  } else if (i < linha.size() && linha[i] == '"') {
    nome = LerEntreAspas(linha, i);
  } else {
    throw ErroLinha("esperava um nome de valor entre aspas ou @");
  }
  while (i < linha.size() && EhBranco(linha[i])) ++i;
  if (i >= linha.size() || linha[i] != '=') throw ErroLinha("falta o '=' depois do nome do valor");
  ++i;
  while (i < linha.size() && EhBranco(linha[i])) ++i;
  return nome;
}

}  // namespace quib::formato_registro
