/*
 * Loads an INI file once into a list of raw lines, each keeping its own line end; a UTF-16 file is
 * decoded to UTF-8 first. Every read and every change starts with Localizar, which scans those
 * lines for the section and the key. Reads parse the matched line, while changes edit a copy of
 * the list and then swap it in. UpdateFile joins the lines back, re-encodes them as they were
 * found and replaces the file whole; WriteString undoes the in-memory change when that write
 * fails. A file that exists but could not be read blocks every change.
 */
#include "plataforma/perfil_ini.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include "plataforma/ao_sair.h"
#include "plataforma/conversao_texto.h"
#include "plataforma/gravacao_atomica.h"
#include "plataforma/leitura_limitada.h"
#include "plataforma/texto.h"

namespace quib {
namespace {

// The line without its line end and, on the first line, without a UTF-8 byte order mark.
std::string Conteudo(const std::string& linha, bool primeira) {
  size_t f = linha.size();
  if (f > 0 && linha[f - 1] == '\n') --f;
  if (f > 0 && linha[f - 1] == '\r') --f;
  // The mark is looked for only on the first line, so a first section header behind it is still
  // seen. A UTF-16 file's mark, decoded to U+FEFF, becomes these same three bytes.
  size_t i = primeira && linha.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  return i < f ? linha.substr(i, f - i) : std::string();
}

std::optional<std::string> NomeDaSecao(const std::string& conteudo) {
  std::string t = SemBrancosNasPontas(conteudo);
  if (t.empty() || t[0] != '[') return std::nullopt;
  // Takes the last ']', so "[a]b]" names "a]b", and any text after it is dropped: "[a] x" names
  // "a".
  size_t fim = t.rfind(']');
  if (fim == 0 || fim == std::string::npos) return std::nullopt;
  return SemBrancosNasPontas(t.substr(1, fim - 1));
}

struct Entrada {
  std::string chave, valor;
};

std::optional<Entrada> EntradaDaLinha(const std::string& conteudo) {
  std::string t = SemBrancosNasPontas(conteudo);
  // A line that starts with '[' is never an entry, even one that NomeDaSecao rejects.
  if (t.empty() || t[0] == ';' || t[0] == '[') return std::nullopt;
  size_t igual = t.find('=');
  if (igual == std::string::npos) return std::nullopt;
  // Splits at the first '=', so "a = b=c" gives the key "a" and the value "b=c".
  Entrada e{SemBrancosNasPontas(t.substr(0, igual)), SemBrancosNasPontas(t.substr(igual + 1))};
  if (e.chave.empty()) return std::nullopt;
  return e;
}

// "\r\n", "\n", "\r" or "" (the last line of a file may have none).
std::string FimDeLinha(const std::string& linha) {
  if (linha.empty()) return "";
  // A trailing CR here is a lone CR line end, since the constructor keeps a CR LF together and
  // ends that line after the LF.
  if (linha.back() == '\r') return "\r";
  if (linha.back() != '\n') return "";
  return linha.size() >= 2 && linha[linha.size() - 2] == '\r' ? "\r\n" : "\n";
}

// A UTF-16 file is known by its byte order mark, as Notepad's "Unicode" saves it.
PerfilIni::Codificacao CodificacaoDoArquivo(const std::string& bytes) {
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') return PerfilIni::Codificacao::Utf16LE;
  if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') return PerfilIni::Codificacao::Utf16BE;
  return PerfilIni::Codificacao::Bytes;
}

OrdemUtf16 Ordem(PerfilIni::Codificacao codificacao) {
  return codificacao == PerfilIni::Codificacao::Utf16LE ? OrdemUtf16::LE : OrdemUtf16::BE;
}

// The mark becomes U+FEFF at the start of the text, so writing the text back restores it. An odd
// last byte holds no character and is left out.
std::string Utf16ParaUtf8(const std::string& bytes, PerfilIni::Codificacao codificacao) {
  return BytesUtf16ParaUtf8(bytes.substr(0, bytes.size() / 2 * 2), Ordem(codificacao));
}

// A byte that is not UTF-8 (a value written in another encoding) is written as U+FFFD.
std::string Utf8ParaUtf16(const std::string& texto, PerfilIni::Codificacao codificacao) {
  return Utf8ParaBytesUtf16(texto, Ordem(codificacao), ByteInvalido::Substituir);
}

bool Digito(char c) { return c >= '0' && c <= '9'; }

// Delphi's StrToIntDef after TIniFile turns "0x" into "$".
std::optional<int> Inteiro(const std::string& texto) {
  std::string s = texto;
  size_t i = 0;
  bool negativo = false;
  // Takes one sign, then "$" or "0x" for hex: "-$10" gives -16 and "+7" gives 7. A sign or prefix
  // with no digits after it fails.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativo = s[i++] == '-';
  bool hex = false;
  if (i < s.size() && s[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= s.size()) return std::nullopt;
  if (hex) {
    // Allows at most eight hex digits, taken as 32 bits: "$FFFFFFFF" gives -1 and "-$FFFFFFFF"
    // gives 1.
    if (s.size() - i > 8) return std::nullopt;
    std::uint32_t n = 0;
    for (; i < s.size(); ++i) {
      char c = s[i];
      int d = Digito(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) return std::nullopt;
      n = n * 16 + static_cast<std::uint32_t>(d);
    }
    auto v = static_cast<std::int32_t>(n);
    // Negates in unsigned arithmetic, so even the lowest 32-bit value negates without overflow.
    return negativo ? static_cast<int>(0u - static_cast<std::uint32_t>(v)) : v;
  }
  long long n = 0;
  for (; i < s.size(); ++i) {
    if (!Digito(s[i])) return std::nullopt;
    n = n * 10 + (s[i] - '0');
    // Allows up to INT_MAX + 1, so that "-2147483648" fits; the range check after the sign rejects
    // that value when it is unsigned.
    if (n > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
  }
  if (negativo) n = -n;
  if (n > INT_MAX || n < INT_MIN) return std::nullopt;
  return static_cast<int>(n);
}

// A run of 1..max digits at s[i]; -1 when there is none.
int Numero(const std::string& s, size_t& i, size_t max) {
  size_t inicio = i;
  int n = 0;
  while (i < s.size() && Digito(s[i]) && i - inicio < max) n = n * 10 + (s[i++] - '0');
  if (i == inicio || (i < s.size() && Digito(s[i]))) return -1;
  return n;
}

std::optional<TDateTime> HoraDoTexto(const std::string& s) {
  size_t i = 0;
  int h = Numero(s, i, 2);
  if (h < 0 || i >= s.size() || s[i++] != ':') return std::nullopt;
  int m = Numero(s, i, 2);
  if (m < 0) return std::nullopt;
  int seg = 0, ms = 0;
  if (i < s.size()) {
    if (s[i++] != ':') return std::nullopt;
    seg = Numero(s, i, 2);
    if (seg < 0) return std::nullopt;
    if (i < s.size()) {
      if (s[i++] != '.') return std::nullopt;
      size_t inicio = i;
      ms = Numero(s, i, 3);
      if (ms < 0 || i != s.size()) return std::nullopt;
      // Scales to three digits, so ".05" gives 50 ms.
      for (size_t k = i - inicio; k < 3; ++k) ms *= 10;  // ".5" is half a second
    }
  }
  try {
    // An impossible time makes CodificarHora throw ErroConversao, and the caller then gets padrao.
    return CodificarHora(h, m, seg, ms);
  } catch (const ErroConversao&) {
    return std::nullopt;
  }
}

}  // namespace

struct PerfilIni::Posicao {
  std::optional<size_t> secao;   // line of the section header
  std::optional<size_t> chave;   // line of the key inside it
  size_t ultimaNaoBranca = 0;    // last non-blank line of the section (the header when none)
};

PerfilIni::PerfilIni(std::string caminho) : caminho_(std::move(caminho)) {
  std::optional<std::string> bytes;
  try {
    // A missing file gives no bytes and leaves the object empty. A read error marks the object
    // unreadable, so no write can replace the file.
    bytes = LerArquivoLimitado(caminho_, kLimiteConfiguracao);
  } catch (const ErroLeitura& e) {
    ilegivel_ = true;
    erro_ = "Não foi possível ler o arquivo '" + caminho_ + "': " + e.what();
    return;
  }
  if (!bytes) return;
  codificacao_ = CodificacaoDoArquivo(*bytes);
  const std::string texto = codificacao_ == Codificacao::Bytes ? *bytes : Utf16ParaUtf8(*bytes, codificacao_);
  // A line ends at LF, CR LF or a lone CR, as the Windows profile functions read it; each line keeps
  // its own end so the file is rebuilt byte for byte.
  size_t inicio = 0;
  for (size_t i = 0; i < texto.size(); ++i) {
    // A CR LF is taken whole, so "a\r\nb\rc" splits into "a\r\n", "b\r" and "c".
    if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
    if (texto[i] == '\n' || texto[i] == '\r') {
      linhas_.push_back(texto.substr(inicio, i + 1 - inicio));
      inicio = i + 1;
    }
  }
  // A last line with no line end is kept as it is.
  if (inicio < texto.size()) linhas_.push_back(texto.substr(inicio));
}

PerfilIni::Posicao PerfilIni::Localizar(const std::string& secao, const std::string& chave) const {
  Posicao p;
  bool dentro = false;
  for (size_t i = 0; i < linhas_.size(); ++i) {
    std::string c = Conteudo(linhas_[i], i == 0);
    if (auto nome = NomeDaSecao(c)) {
      // A later header ends the section, and ultimaNaoBranca then marks where a new key would go.
      if (dentro) break;  // the first matching section is the only one looked at
      if (IguaisSemCaixa(*nome, secao)) {
        dentro = true;
        p.secao = p.ultimaNaoBranca = i;
      }
      continue;
    }
    if (!dentro) continue;
    // Any non-blank line counts, a comment included, so a new key goes after a trailing comment.
    if (!SemBrancosNasPontas(c).empty()) p.ultimaNaoBranca = i;
    // A repeated key is passed over, because the first one is what readers see.
    if (!p.chave) {
      auto e = EntradaDaLinha(c);
      if (e && IguaisSemCaixa(e->chave, chave)) p.chave = i;
    }
  }
  return p;
}

size_t PerfilIni::LinhaDaChave(const std::string& secao, const std::string& chave) const {
  Posicao p = Localizar(secao, chave);
  return p.chave ? *p.chave + 1 : 0;
}

// An empty key never matches an entry, so only the section is looked up.
bool PerfilIni::TemSecao(const std::string& secao) const { return Localizar(secao, "").secao.has_value(); }

std::string PerfilIni::ReadString(const std::string& secao, const std::string& chave,
                                  const std::string& padrao) const {
  Posicao p = Localizar(secao, chave);
  if (!p.chave) return padrao;
  // The dereference holds because Localizar matched this line as an entry.
  std::string valor = EntradaDaLinha(Conteudo(linhas_[*p.chave], *p.chave == 0))->valor;
  // Quotes are removed only as a matching pair at both ends: 'x' gives x, while "x' stays as
  // written.
  if (valor.size() >= 2 && (valor[0] == '"' || valor[0] == '\'') && valor.back() == valor[0])
    valor = valor.substr(1, valor.size() - 2);
  return valor;
}

int PerfilIni::ReadInteger(const std::string& secao, const std::string& chave, int padrao) const {
  // A missing key reads as "", which Inteiro rejects, so padrao comes back.
  return Inteiro(ReadString(secao, chave, "")).value_or(padrao);
}

bool PerfilIni::ReadBool(const std::string& secao, const std::string& chave, bool padrao) const {
  // Because this goes through ReadInteger, "yes" gives padrao and "2" gives true.
  return ReadInteger(secao, chave, padrao ? 1 : 0) != 0;
}

TDateTime PerfilIni::ReadTime(const std::string& secao, const std::string& chave, TDateTime padrao) const {
  return HoraDoTexto(ReadString(secao, chave, "")).value_or(padrao);
}

void PerfilIni::WriteString(const std::string& secao, const std::string& chave, const std::string& valor) {
  // Snapshot for undoing the change if the file cannot be written.
  const std::vector<std::string> anteriores = linhas_;
  SetString(secao, chave, valor);
  try {
    UpdateFile();
  } catch (...) {
    linhas_ = anteriores;  // the object keeps what the file holds
    throw;
  }
}

void PerfilIni::SetString(const std::string& secao, const std::string& chave, const std::string& valor) {
  if (ilegivel_)
    throw std::runtime_error("Não foi possível gravar o arquivo '" + caminho_ +
                             "': o arquivo existe mas não pôde ser lido");
  std::string fimDeLinha = "\r\n";
  // New lines take the line end of the first line that has one, which may be a lone CR; a file
  // with no line end at all gets CR LF.
  for (const auto& l : linhas_) {
    if (FimDeLinha(l).empty()) continue;
    fimDeLinha = FimDeLinha(l);
    break;
  }
  auto terminar = [&](std::string& linha) {
    // A line without a line end (the old last line) gets one before another line is put after it.
    if (FimDeLinha(linha).empty()) linha += fimDeLinha;
  };

  std::vector<std::string> novas = linhas_;
  Posicao p = Localizar(secao, chave);
  if (p.chave) {
    // The key keeps its spelling and the line its end (and a leading BOM); only the value changes.
    std::string& linha = novas[*p.chave];
    size_t inicio = *p.chave == 0 && linha.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    size_t fim = linha.size();
    if (fim > inicio && linha[fim - 1] == '\n') --fim;
    if (fim > inicio && linha[fim - 1] == '\r') --fim;
    std::string nome = EntradaDaLinha(linha.substr(inicio, fim - inicio))->chave;
    // The blanks around '=' are not kept, so "Porta = 10" becomes "Porta=20".
    linha = linha.substr(0, inicio) + nome + "=" + valor + linha.substr(fim);
  } else if (p.secao) {
    // The new key goes right after the last non-blank line, ahead of any blank lines that end the
    // section.
    terminar(novas[p.ultimaNaoBranca]);
    novas.insert(novas.begin() + static_cast<std::ptrdiff_t>(p.ultimaNaoBranca) + 1,
                 chave + "=" + valor + fimDeLinha);
  } else {
    if (!novas.empty()) terminar(novas.back());
    novas.push_back("[" + secao + "]" + fimDeLinha);
    novas.push_back(chave + "=" + valor + fimDeLinha);
  }
  linhas_ = std::move(novas);
}

void PerfilIni::SetBool(const std::string& secao, const std::string& chave, bool valor) {
  SetString(secao, chave, valor ? "1" : "0");
}

void PerfilIni::SetTime(const std::string& secao, const std::string& chave, TDateTime valor) {
  SetString(secao, chave, FormatarHora(valor));
}

void PerfilIni::WriteInteger(const std::string& secao, const std::string& chave, int valor) {
  WriteString(secao, chave, std::to_string(valor));
}

void PerfilIni::WriteBool(const std::string& secao, const std::string& chave, bool valor) {
  WriteString(secao, chave, valor ? "1" : "0");
}

void PerfilIni::WriteTime(const std::string& secao, const std::string& chave, TDateTime valor) {
  WriteString(secao, chave, FormatarHora(valor));
}

void PerfilIni::UpdateFile() const {
  if (ilegivel_)
    throw std::runtime_error("Não foi possível gravar o arquivo '" + caminho_ + "': o arquivo existe mas não pôde ser lido");
  std::string texto;
  for (const auto& l : linhas_) texto += l;
  // Written back in the file's own UTF-16 byte order; a plain text file stays as bytes.
  if (codificacao_ != Codificacao::Bytes) texto = Utf8ParaUtf16(texto, codificacao_);
  GravarSubstituindo(caminho_, texto);
}

}  // namespace quib
