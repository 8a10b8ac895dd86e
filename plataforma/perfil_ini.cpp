#include "plataforma/perfil_ini.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "plataforma/texto.h"

namespace quib {
namespace {

std::string Aparar(const std::string& s) { return SemBrancosNasPontas(s); }

bool MesmoNome(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The line without its line end and, on the first line, without a UTF-8 byte order mark.
std::string Conteudo(const std::string& linha, bool primeira) {
  size_t f = linha.size();
  if (f > 0 && linha[f - 1] == '\n') --f;
  if (f > 0 && linha[f - 1] == '\r') --f;
  size_t i = primeira && linha.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  return i < f ? linha.substr(i, f - i) : std::string();
}

std::optional<std::string> NomeDaSecao(const std::string& conteudo) {
  std::string t = Aparar(conteudo);
  if (t.empty() || t[0] != '[') return std::nullopt;
  size_t fim = t.rfind(']');
  if (fim == 0 || fim == std::string::npos) return std::nullopt;
  return Aparar(t.substr(1, fim - 1));
}

struct Entrada {
  std::string chave, valor;
};

std::optional<Entrada> EntradaDaLinha(const std::string& conteudo) {
  std::string t = Aparar(conteudo);
  if (t.empty() || t[0] == ';' || t[0] == '[') return std::nullopt;
  size_t igual = t.find('=');
  if (igual == std::string::npos) return std::nullopt;
  Entrada e{Aparar(t.substr(0, igual)), Aparar(t.substr(igual + 1))};
  if (e.chave.empty()) return std::nullopt;
  return e;
}

bool Digito(char c) { return c >= '0' && c <= '9'; }

// Delphi's StrToIntDef after TIniFile turns "0x" into "$".
std::optional<int> Inteiro(const std::string& texto) {
  std::string s = texto;
  size_t i = 0;
  bool negativo = false;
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
    if (s.size() - i > 8) return std::nullopt;
    std::uint32_t n = 0;
    for (; i < s.size(); ++i) {
      char c = s[i];
      int d = Digito(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) return std::nullopt;
      n = n * 16 + static_cast<std::uint32_t>(d);
    }
    auto v = static_cast<std::int32_t>(n);
    return negativo ? static_cast<int>(0u - static_cast<std::uint32_t>(v)) : v;
  }
  long long n = 0;
  for (; i < s.size(); ++i) {
    if (!Digito(s[i])) return std::nullopt;
    n = n * 10 + (s[i] - '0');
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
      for (size_t k = i - inicio; k < 3; ++k) ms *= 10;  // ".5" is half a second
    }
  }
  try {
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
  std::error_code ec;
  if (!std::filesystem::exists(caminho_, ec)) return;
  std::ifstream arquivo(caminho_, std::ios::binary);
  if (!arquivo || std::filesystem::is_directory(caminho_, ec)) {
    ilegivel_ = true;
    return;
  }
  std::string linha;
  while (std::getline(arquivo, linha)) {
    if (!arquivo.eof()) linha += '\n';
    linhas_.push_back(std::move(linha));
  }
  if (arquivo.bad()) {
    ilegivel_ = true;
    linhas_.clear();
  }
}

PerfilIni::Posicao PerfilIni::Localizar(const std::string& secao, const std::string& chave) const {
  Posicao p;
  bool dentro = false;
  for (size_t i = 0; i < linhas_.size(); ++i) {
    std::string c = Conteudo(linhas_[i], i == 0);
    if (auto nome = NomeDaSecao(c)) {
      if (dentro) break;  // the first matching section is the only one looked at
      if (MesmoNome(*nome, secao)) {
        dentro = true;
        p.secao = p.ultimaNaoBranca = i;
      }
      continue;
    }
    if (!dentro) continue;
    if (!Aparar(c).empty()) p.ultimaNaoBranca = i;
    if (!p.chave) {
      auto e = EntradaDaLinha(c);
      if (e && MesmoNome(e->chave, chave)) p.chave = i;
    }
  }
  return p;
}

std::string PerfilIni::ReadString(const std::string& secao, const std::string& chave,
                                  const std::string& padrao) const {
  Posicao p = Localizar(secao, chave);
  if (!p.chave) return padrao;
  std::string valor = EntradaDaLinha(Conteudo(linhas_[*p.chave], *p.chave == 0))->valor;
  if (valor.size() >= 2 && (valor[0] == '"' || valor[0] == '\'') && valor.back() == valor[0])
    valor = valor.substr(1, valor.size() - 2);
  return valor;
}

int PerfilIni::ReadInteger(const std::string& secao, const std::string& chave, int padrao) const {
  return Inteiro(ReadString(secao, chave, "")).value_or(padrao);
}

bool PerfilIni::ReadBool(const std::string& secao, const std::string& chave, bool padrao) const {
  return ReadInteger(secao, chave, padrao ? 1 : 0) != 0;
}

TDateTime PerfilIni::ReadTime(const std::string& secao, const std::string& chave, TDateTime padrao) const {
  return HoraDoTexto(ReadString(secao, chave, "")).value_or(padrao);
}

void PerfilIni::WriteString(const std::string& secao, const std::string& chave, const std::string& valor) {
  if (ilegivel_)
    throw std::runtime_error("Não foi possível gravar o arquivo '" + caminho_ +
                             "': o arquivo existe mas não pôde ser lido");
  std::string fimDeLinha = "\r\n";
  for (const auto& l : linhas_) {
    if (!l.empty() && l.back() == '\n') {
      fimDeLinha = l.size() >= 2 && l[l.size() - 2] == '\r' ? "\r\n" : "\n";
      break;
    }
  }
  auto terminar = [&](std::string& linha) {
    if (linha.empty() || linha.back() != '\n') linha += fimDeLinha;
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
    linha = linha.substr(0, inicio) + nome + "=" + valor + linha.substr(fim);
  } else if (p.secao) {
    terminar(novas[p.ultimaNaoBranca]);
    novas.insert(novas.begin() + static_cast<std::ptrdiff_t>(p.ultimaNaoBranca) + 1,
                 chave + "=" + valor + fimDeLinha);
  } else {
    if (!novas.empty()) terminar(novas.back());
    novas.push_back("[" + secao + "]" + fimDeLinha);
    novas.push_back(chave + "=" + valor + fimDeLinha);
  }
  Gravar(novas);
  linhas_ = std::move(novas);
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

void PerfilIni::Gravar(const std::vector<std::string>& linhas) const {
  std::ofstream arquivo(caminho_, std::ios::binary | std::ios::trunc);
  if (!arquivo)
    throw std::runtime_error("Não foi possível gravar o arquivo '" + caminho_ + "': " + std::strerror(errno));
  for (const auto& l : linhas) arquivo << l;
  arquivo.close();
  if (!arquivo)
    throw std::runtime_error("Não foi possível gravar o arquivo '" + caminho_ + "': erro de escrita");
}

}  // namespace quib
