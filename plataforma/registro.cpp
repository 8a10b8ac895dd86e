/*
 * Reads a registry export (.reg) text and keeps the values of the installation's key, under
 * lowercased names, for typed lookups. AbrirChave decodes the file and joins lines continued with
 * a backslash. It takes the first meaningful line as the header, which decides whether hex strings
 * are UTF-16 or 8-bit text. It then follows the key headers: values count only under the
 * installation's key, and a deleted key drops what was gathered so far. Each value line is parsed
 * into a ValorLido and stored as text, integer or other, and readers then look names up without
 * regard to case.
 */
#include "plataforma/registro.h"

#include "plataforma/conversao_texto.h"
#include "plataforma/registro_formato.h"
#include "plataforma/leitura_limitada.h"
#include "plataforma/texto.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace quib {
namespace {

using namespace formato_registro;

bool ComecaCom(const std::string& s, const std::string& prefixo) {
  // Only the prefix of s is lowercased, so prefixo must be given in lowercase.
  return s.size() >= prefixo.size() && Minusculas(s.substr(0, prefixo.size())) == prefixo;
}

int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 8-bit text: UTF-8 when it is valid UTF-8, else the installation's ANSI code page.
std::string TextoOitoBits(const std::string& s) { return Utf8Valido(s) ? s : Win1252ParaUtf8(s); }

// A string stored as hex bytes ends at its first NUL code unit.
std::string Utf16TerminadoParaUtf8(const std::string& bytes) {
  size_t fim = 0;
  while (fim + 1 < bytes.size() && (bytes[fim] != '\0' || bytes[fim + 1] != '\0')) fim += 2;
  return BytesUtf16ParaUtf8(bytes.substr(0, fim), OrdemUtf16::LE);
}
struct ValorLido {
  std::string nome;
  bool apagar = false;  // "NOME"=-
  int tipo = 0;         // 0 text, 1 dword, 2 other
  std::string texto;
  int inteiro = 0;
};

void SoBrancosAte(const std::string& s, size_t i) {
  for (; i < s.size(); ++i)
    if (!EhBranco(s[i])) throw ErroLinha("texto inesperado depois do valor");
}

std::vector<unsigned char> LerBytesHex(const std::string& lista) {
  std::vector<unsigned char> bytes;
  std::string item;
  std::stringstream partes(lista);
  while (std::getline(partes, item, ',')) {
    item = SemBrancosNasPontas(item);
    // Only an empty last item is allowed: "01,02," reads two bytes, but "01,,02" fails.
    if (item.empty() && partes.eof()) break;  // trailing comma
    if (item.size() != 2 || ValorHex(item[0]) < 0 || ValorHex(item[1]) < 0)
      throw ErroLinha("byte hexadecimal inválido '" + item + "'");
    // Each item must be exactly two hex digits: "0a" gives 10, and "a" fails.
    bytes.push_back(static_cast<unsigned char>(ValorHex(item[0]) * 16 + ValorHex(item[1])));
  }
  return bytes;
}

// dword:hhhhhhhh
int LerDword(const std::string& hex) {
  if (hex.empty() || hex.size() > 8) throw ErroLinha("dword inválido '" + hex + "'");
  std::uint32_t n = 0;
  for (char c : hex) {
    if (ValorHex(c) < 0) throw ErroLinha("dword inválido '" + hex + "'");
    n = n * 16 + static_cast<std::uint32_t>(ValorHex(c));
  }
  // Eight digits wrap into 32 bits, so "ffffffff" gives -1.
  return static_cast<std::int32_t>(n);
}

// The type in "hex(t):"; REG_BINARY for a plain "hex:". Leaves j at the ':'.
long LerTipoHex(const std::string& dado, size_t& j) {
  // With no "(" right after "hex" the data is plain hex, which is type 3.
  if (j >= dado.size() || dado[j] != '(') return 3;
  size_t fim = dado.find(')', j);
  if (fim == std::string::npos || fim == j + 1) throw ErroLinha("tipo hex inválido");
  long tipoHex = 0;
  for (size_t k = j + 1; k < fim; ++k) {
    if (ValorHex(dado[k]) < 0) throw ErroLinha("tipo hex inválido");
    tipoHex = tipoHex * 16 + ValorHex(dado[k]);
    // A type above 0xFFFFFFF fails, which keeps the sum within long.
    if (tipoHex > 0xFFFFFFFL) throw ErroLinha("tipo hex inválido");
  }
  j = fim + 1;
  return tipoHex;
}

// hex:..., hex(t):...; texts (REG_SZ, REG_EXPAND_SZ) and a dword written as bytes are read as such.
void LerHex(const std::string& dado, bool unicode, ValorLido& v) {
  // Starts after the "hex" prefix that ComecaCom matched.
  size_t j = 3;
  const long tipoHex = LerTipoHex(dado, j);
  if (j >= dado.size() || dado[j] != ':') throw ErroLinha("falta o ':' depois de hex");
  std::vector<unsigned char> bytes = LerBytesHex(dado.substr(j + 1));
  std::string b(bytes.begin(), bytes.end());
  // Any other hex type is kept as type 2 with no contents.
  v.tipo = 2;
  if (tipoHex == 1 || tipoHex == 2) {  // REG_SZ, REG_EXPAND_SZ
    v.tipo = 0;
    // 8-bit text ends at the first NUL byte, and UTF-16 text ends at the first NUL code unit.
    v.texto = unicode ? Utf16TerminadoParaUtf8(b) : TextoOitoBits(b.substr(0, b.find('\0')));
  } else if (tipoHex == 4 && bytes.size() == 4) {  // REG_DWORD written as bytes
    v.tipo = 1;
    // Little-endian, as hex(4) stores it, so "01,00,00,00" gives 1.
    v.inteiro = static_cast<std::int32_t>(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                                          std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
  }
}

ValorLido LerLinhaDeValor(const std::string& linha, bool unicode) {
  ValorLido v;
  size_t i = 0;
  v.nome = LerNomeDoValor(linha, i);
  std::string dado = linha.substr(i);
  // The forms are tried in this order, and anything else fails the line.
  if (!dado.empty() && dado[0] == '"') {
    size_t j = 0;
    v.texto = LerEntreAspas(dado, j);
    SoBrancosAte(dado, j);
  } else if (SemBrancosNasPontas(dado) == "-") {
    v.apagar = true;
  } else if (ComecaCom(dado, "dword:")) {
    v.tipo = 1;
    v.inteiro = LerDword(SemBrancosNasPontas(dado.substr(6)));
  } else if (ComecaCom(dado, "hex")) {
    LerHex(dado, unicode, v);
  } else {
    throw ErroLinha("tipo de valor não reconhecido");
  }
  return v;
}

// The file's lines, without their line ends.
std::vector<std::string> LinhasDoTexto(const std::string& texto) {
  std::vector<std::string> linhas;
  std::stringstream fluxo(texto);
  std::string linha;
  // Splits at LF only and drops one CR before it, so a lone CR does not end a line.
  while (std::getline(fluxo, linha)) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    linhas.push_back(linha);
  }
  return linhas;
}

// The line at i, trimmed, with the lines that continue it: hex data may go on over the next
// lines, each ending with a backslash but the last. Leaves i at the last line taken.
std::string LinhaCompleta(const std::vector<std::string>& linhas, size_t& i) {
  std::string linha = SemBrancosNasPontas(linhas[i]);
  // Joins continued lines, so "hex:01,\" followed by "  02" gives "hex:01,02". A backslash on the
  // file's last line stays as data.
  while (!linha.empty() && linha.back() == '\\' && i + 1 < linhas.size()) {
    linha.pop_back();
    linha += SemBrancosNasPontas(linhas[++i]);
  }
  return linha;
}

std::string ErroDeLeitura(const std::string& nome, const char* motivo) {
  return "Erro ao ler o valor '" + nome + "' do registro: " + motivo;
}

}  // namespace

std::string RegistroVarMEL::CaminhoPadrao() {
  // Order: VARMEL_REGISTRO, then an absolute XDG_CONFIG_HOME, then the home folder (HOME, then the
  // password entry).
  if (const char* v = std::getenv("VARMEL_REGISTRO"); v && *v) return v;
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') return std::string(x) + "/Bramolini/VarMEL.reg";
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  // When no home folder is found, home stays empty and the path starts at "/.config".
  return home + "/.config/Bramolini/VarMEL.reg";
}

bool RegistroVarMEL::AbrirChave(const std::string& caminhoArquivo) {
  aberta_ = false;
  // Cleared first, so any failure below leaves the key closed and empty.
  valores_.clear();

  std::optional<std::string> lido;
  try {
    lido = LerArquivoLimitado(caminhoArquivo, kLimiteRegistro);
  } catch (const ErroLeitura& e) {
    throw ErroRegistro("Não foi possível ler o arquivo de registro '" + caminhoArquivo + "': " + e.what());
  }
  // A missing file is no error: the key is simply absent.
  if (!lido) return false;
  const std::vector<std::string> linhas = LinhasDoTexto(DecodificarArquivo(*lido));

  bool cabecalho = false, unicode = false, naChave = false, achou = false;
  std::map<std::string, Valor> lidos;
  for (size_t i = 0; i < linhas.size(); ++i) {
    const size_t inicio = i;
    const std::string aparada = SemBrancosNasPontas(linhas[i]);
    if (aparada.empty() || aparada[0] == ';') continue;
    try {
      if (!cabecalho) {
        // The first non-blank, non-comment line is taken as the header, and only that line says
        // whether hex text is UTF-16.
        unicode = CabecalhoUnicode(aparada);
        cabecalho = true;
        continue;
      }
      // May move i past continuation lines, so inicio keeps the first line for the error message.
      const std::string linha = LinhaCompleta(linhas, i);
      if (linha[0] == '[') {
        LinhaDeChave k = LerLinhaDeChave(linha);
        naChave = EhChaveDaInstalacao(k.caminho);
        if (naChave && k.apagar) {
          // A "[-key]" for the installation drops everything gathered so far; a later header for
          // the key opens it again.
          lidos.clear();
          achou = false;
          naChave = false;
        } else if (naChave) {
          // The key may appear more than once. Its values merge, and a later value replaces an
          // earlier one of the same name.
          achou = true;
        }
        continue;
      }
      // Values of other keys are passed over without a look, so a full export of HKCU still reads.
      if (!naChave) continue;
      ValorLido v = LerLinhaDeValor(linha, unicode);
      std::string chave = Minusculas(v.nome);
      if (v.apagar) {
        lidos.erase(chave);
        continue;
      }
      // Creates the entry or overwrites it, so the last line for a name wins.
      Valor& destino = lidos[chave];
      destino.tipo = v.tipo == 0 ? Tipo::Texto : v.tipo == 1 ? Tipo::Inteiro : Tipo::Outro;
      destino.texto = std::move(v.texto);
      destino.inteiro = v.inteiro;
    } catch (const ErroLinha& e) {
      throw ErroRegistro("Arquivo de registro '" + caminhoArquivo + "', linha " + std::to_string(inicio + 1) +
                         ": " + e.motivo);
    }
  }
  // A file without the key leaves the object closed, with no values.
  if (!achou) return false;
  valores_ = std::move(lidos);
  aberta_ = true;
  return true;
}

const RegistroVarMEL::Valor* RegistroVarMEL::Procurar(const std::string& nome) const {
  // "@" looks up the entry stored under the empty name.
  std::string chave = nome == "@" ? std::string() : Minusculas(nome);
  auto it = valores_.find(chave);
  return it == valores_.end() ? nullptr : &it->second;
}

bool RegistroVarMEL::ValorExiste(const std::string& nome) const { return Procurar(nome) != nullptr; }

std::string RegistroVarMEL::LerTexto(const std::string& nome) const {
  const Valor* v = Procurar(nome);
  // A missing text reads as empty, while a missing integer throws.
  if (!v) return std::string();
  if (v->tipo != Tipo::Texto) throw ErroRegistro(ErroDeLeitura(nome, "o valor não é um texto"));
  return v->texto;
}

int RegistroVarMEL::LerInteiro(const std::string& nome) const {
  const Valor* v = Procurar(nome);
  if (!v) throw ErroRegistro(ErroDeLeitura(nome, "o valor não existe"));
  if (v->tipo != Tipo::Inteiro) throw ErroRegistro(ErroDeLeitura(nome, "o valor não é um número (dword)"));
  return v->inteiro;
}

// A missing value throws here too, as it does in LerInteiro.
bool RegistroVarMEL::LerBooleano(const std::string& nome) const { return LerInteiro(nome) != 0; }

}  // namespace quib
