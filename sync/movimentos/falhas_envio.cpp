/*
 * Keeps the registry of send units the target refused on their last try. Units are held in a
 * vector, keyed by table and key, and each change is saved at once to a tab-separated state file
 * under the data folder. Carregar reads that file lazily on the first lookup. Falhou adds or
 * updates a unit and reports whether the failure is news for the log; Enviada removes a unit and
 * returns its count of failed tries. Gravar writes a temporary file and renames it over the old
 * one.
 */
#include "sync/movimentos/falhas_envio.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "plataforma/pasta_dados.h"

namespace quib {

namespace {

// A path relative to the data folder; Carregar resolves it through ArquivoNaPastaDados.
constexpr const char* kArquivo = "Log/Quib01.envio-recusado";

// Fields of a line of the state file, tab-separated; the error is the last one.
std::vector<std::string> Campos(const std::string& linha) {
  // Splits off at most five tab-separated fields, and the rest of the line becomes the sixth. A
  // line with too few tabs gives fewer than six fields, and Carregar skips it.
  std::vector<std::string> campos;
  std::string campo;
  std::istringstream texto(linha);
  while (campos.size() < 5 && std::getline(texto, campo, '\t')) campos.push_back(campo);
  std::getline(texto, campo);
  campos.push_back(campo);
  return campos;
}

// Numbers in the file whatever the process's locale.
std::string Numero(double valor) {
  char texto[32];
  // to_chars writes the shortest text that reads back as the same double, and it never uses the
  // locale's decimal comma.
  const auto fim = std::to_chars(texto, texto + sizeof texto, valor).ptr;
  return std::string(texto, fim);
}

template <typename T>
bool LerNumero(const std::string& texto, T& valor) {
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // The whole field must be consumed, so "12x" or an empty field is rejected and the line is
  // dropped.
  return erro == std::errc() && fim == texto.data() + texto.size();
}

std::string SemTabulacao(std::string texto) {
  // Tabs inside a value would shift every later field on reload, so they are written as spaces.
  std::replace(texto.begin(), texto.end(), '\t', ' ');
  return texto;
}

}  // namespace

std::string TextoFalhaUnidade(const TFalhaUnidade& u) {
  return "Recusado na última tentativa: " + u.tabela + " " + u.chave + " de " + FormatarData(u.data) + ", " +
         std::to_string(u.tentativas) + (u.tentativas == 1 ? " tentativa" : " tentativas") + " desde " +
         FormatarDataHora(u.primeiraFalha) + ": " + u.ultimoErro;
}

// One registry per process, created on first use.
TRegistroFalhas& FalhasDeEnvio() {
  static TRegistroFalhas registro;
  return registro;
}

void TRegistroFalhas::Carregar() {
  // The file is read only once; Limpar resets this flag so the next use reads it again.
  if (carregado_) return;
  carregado_ = true;
  const std::filesystem::path caminho = ArquivoNaPastaDados(kArquivo);
  std::error_code ec;
  // Without the Log folder, arquivo_ stays empty and Gravar never writes.
  if (!std::filesystem::is_directory(caminho.parent_path(), ec)) return;  // memory only
  arquivo_ = caminho.string();
  std::ifstream entrada(arquivo_);
  for (std::string linha; std::getline(entrada, linha);) {
    const auto c = Campos(linha);
    if (c.size() != 6) continue;
    TFalhaUnidade u;
    u.tabela = c[0];
    u.chave = c[1];
    u.ultimoErro = c[5];
    // A damaged line is dropped: the unit is recorded again on its next failure.
    if (LerNumero(c[2], u.data) && LerNumero(c[3], u.primeiraFalha) && LerNumero(c[4], u.tentativas))
      unidades_.push_back(u);
  }
}

void TRegistroFalhas::Gravar() const {
  if (arquivo_.empty()) return;
  const std::string temporario = arquivo_ + ".novo";
  {
    std::ofstream saida(temporario, std::ios::trunc);
    for (const auto& u : unidades_)
      saida << SemTabulacao(u.tabela) << '\t' << SemTabulacao(u.chave) << '\t' << Numero(u.data) << '\t'
            << Numero(u.primeiraFalha) << '\t' << u.tentativas << '\t' << SemTabulacao(u.ultimoErro) << '\n';
    if (!saida) return;  // the registry stays right in memory; the file catches up on the next change
  }
  std::error_code ec;
  // A failed rename is ignored, and the in-memory registry remains correct.
  std::filesystem::rename(temporario, arquivo_, ec);
}

// A linear search on the exact table and key; Carregar first ensures the file's units are present.
TFalhaUnidade* TRegistroFalhas::Achar(const std::string& tabela, const std::string& chave) {
  Carregar();
  for (auto& u : unidades_)
    if (u.tabela == tabela && u.chave == chave) return &u;
  return nullptr;
}

const TFalhaUnidade* TRegistroFalhas::Procurar(const std::string& tabela, const std::string& chave) {
  return Achar(tabela, chave);
}

bool TRegistroFalhas::Falhou(const std::string& tabela, const std::string& chave, TDateTime data,
                             const std::string& erro) {
  // Errors are compared on their one-line form, which is also the form stored, so the same message
  // does not count as new just because of its line breaks.
  const std::string linha = MensagemEmUmaLinha(erro);
  TFalhaUnidade* u = Achar(tabela, chave);
  if (!u) {
    // A new unit records the current time as its first failure and starts at 0 tries, so the
    // increment below makes its count 1.
    unidades_.push_back({tabela, chave, data, Agora(), 0, "", false});
    u = &unidades_.back();
  }
  // The first failure in this process is always news; after that, only a message that differs from
  // the last one is. Three identical refusals therefore log once and count 3.
  const bool novidade = !u->relatadaNesteProcesso || u->ultimoErro != linha;
  u->data = data;
  u->tentativas++;
  u->ultimoErro = linha;
  u->relatadaNesteProcesso = true;
  // Saved after every change, so a crash loses at most the change in progress.
  Gravar();
  return novidade;
}

// Returns the count taken before erasing; a unit that was never recorded returns 0 and leaves the
// file untouched.
int TRegistroFalhas::Enviada(const std::string& tabela, const std::string& chave) {
  Carregar();
  const auto it = std::find_if(unidades_.begin(), unidades_.end(),
                               [&](const TFalhaUnidade& u) { return u.tabela == tabela && u.chave == chave; });
  if (it == unidades_.end()) return 0;
  const int tentativas = it->tentativas;
  unidades_.erase(it);
  Gravar();
  return tentativas;
}

// Returns a copy, so callers cannot change the registry through it.
std::vector<TFalhaUnidade> TRegistroFalhas::Unidades() {
  Carregar();
  return unidades_;
}

// Saves the empty list before forgetting the path, so the file is emptied too; the next call to
// Carregar then reads it fresh.
void TRegistroFalhas::Limpar() {
  Carregar();
  unidades_.clear();
  Gravar();
  carregado_ = false;
  arquivo_.clear();
}

}  // namespace quib
