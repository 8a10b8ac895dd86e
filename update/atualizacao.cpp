#include "update/atualizacao.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <thread>

#include "plataforma/ao_sair.h"
#include "plataforma/espera.h"
#include "plataforma/registro_execucoes.h"
#include "plataforma/janela.h"
#include "plataforma/versao.h"
#include "plataforma/texto.h"
#include "update/soma_sha256.h"

namespace fs = std::filesystem;

namespace quib {
namespace {

#ifdef _WIN32
constexpr const char* kExtensaoExecutavel = ".exe";
#else
constexpr const char* kExtensaoExecutavel = "";
#endif

constexpr int kTentativasIniciais = 3;

void Passo(const PedidoAtualizacao& pedido, const std::string& nome, int pausaMs) {
  if (pedido.aoPasso) pedido.aoPasso(nome);
  if (pausaMs > 0) Esperar(std::chrono::milliseconds(pausaMs));
}

// The archive must be the one the manifest announced, carry the program, and none of its entries
// may leave the folder. Checked before the program file is moved, so a refused archive changes
// nothing.
// Another download would bring the same bytes: a digest that does not match is not tried again.
class ErroSoma : public ErroAtualizacao {
 public:
  using ErroAtualizacao::ErroAtualizacao;
};

// Downloads that a killed run left behind.
void ApagarDownloadsAntigos(const fs::path& pasta, const std::string& base) {
  std::error_code ec;
  const std::string prefixo = base + ".Download ";
  for (fs::directory_iterator i(pasta, ec), fim; !ec && i != fim; i.increment(ec)) {
    const std::string nome = i->path().filename().string();
    if (nome.rfind(prefixo, 0) == 0 && i->is_regular_file(ec) && !i->is_symlink(ec)) ApagarArquivo(i->path(), 3);
  }
}

void ConferirArquivo(const fs::path& arquivoZip, const PedidoAtualizacao& pedido, const fs::path& executavel) {
  std::string soma;
  try {
    soma = Sha256Arquivo(arquivoZip);
  } catch (const std::exception& e) {
    throw ErroAtualizacao(e.what());
  }
  if (pedido.sha256.empty() || soma != Minusculas(pedido.sha256))
    throw ErroSoma("A soma SHA-256 do arquivo \"" + arquivoZip.string() +
                          "\" não confere com o manifesto (" + soma + ")");
  VerificarZip(arquivoZip, pedido.pasta, executavel.filename().string());
}

struct Trabalhador {
  std::mutex trava;
  std::thread thread;
  std::atomic<bool> rodando{false};
  std::optional<bool> resultado;
  // Last resort at exit; the program waits for it with AguardarAtualizacaoPrograma first.
  ~Trabalhador() {
    if (thread.joinable()) thread.join();
  }
};

Trabalhador& TrabalhadorAtual() {
  // The window is created first so that it outlives the worker at exit.
  JanelaAtual();
  static Trabalhador trabalhador;
  return trabalhador;
}

}  // namespace

std::string NomeBasePrograma(const std::string& identificador) {
  // The same family has other programs; this one only ever passes its own identifier.
  // The files are named in lower case, as the build installs the program.
  if (Minusculas(identificador) == "quib01") return "quib01";
  return "";
}

std::string CarimboAtualizacao(TDateTime momento) {
  Data d = DecodificarData(momento);
  Hora h = DecodificarHora(momento);
  char texto[32];
  std::snprintf(texto, sizeof texto, "%02d-%02d-%02d %02d%02d%02d", d.ano % 100, d.mes, d.dia, h.hora,
                h.minuto, h.segundo);
  return texto;
}

ArquivosAtualizacao NomesAtualizacao(const fs::path& pasta, const std::string& nomeBase, TDateTime momento) {
  return {pasta / (nomeBase + ".Download " + CarimboAtualizacao(momento)),
          pasta / (nomeBase + ".zip"),
          pasta / (nomeBase + "_Backup" + kExtensaoExecutavel),
          pasta / (nomeBase + kExtensaoExecutavel)};
}

fs::path PastaDoPrograma() {
  std::error_code ec;
  fs::path executavel = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path();
  return executavel.parent_path();
}

namespace {

// The backup of an earlier update and a leftover archive go first; false when the backup stays.
bool ApagarSobras(const ArquivosAtualizacao& nomes) {
  if (ExisteNoCaminho(nomes.backup)) {
    ApagarArquivo(nomes.backup, 3);
    if (ExisteNoCaminho(nomes.backup)) return false;
  }
  if (ExisteNoCaminho(nomes.arquivoZip)) ApagarArquivoComEspera(nomes.arquivoZip, true);
  return true;
}

// The archive downloaded and then moved to its own name.
bool BaixarPacote(const PedidoAtualizacao& pedido, const ArquivosAtualizacao& nomes) {
  Passo(pedido, "download", 0);
  if (!BaixarArquivo(pedido.url, nomes.download, pedido.tempos, pedido.limiteBytes)) {
    ApagarArquivo(nomes.download, 3);
    return false;
  }
  Esperar(std::chrono::milliseconds(1000));
  Passo(pedido, "download concluido", 0);
  return MoverArquivo(nomes.download, nomes.arquivoZip);
}

}  // namespace

bool AtualizarPrograma(const PedidoAtualizacao& pedido, int pTentativas) {
  AoSair passoFinal([&pedido] { Passo(pedido, "", 0); });

  Passo(pedido, "iniciando", 30);
  const std::string base = NomeBasePrograma(pedido.identificador);
  if (base.empty()) {
    // Without a base name the "executable" would be the folder itself.
    LogAtualizacao("Atualização: programa \"" + pedido.identificador + "\" desconhecido");
    return false;
  }
  ApagarDownloadsAntigos(pedido.pasta, base);
  const ArquivosAtualizacao nomes = NomesAtualizacao(pedido.pasta, base, Agora());
  if (!ApagarSobras(nomes) || !BaixarPacote(pedido, nomes)) return false;

  Passo(pedido, "preparando", 200);
  std::error_code ec;
  std::optional<ErroAtualizacao> recusa;
  bool somaErrada = false;
  try {
    ConferirArquivo(nomes.arquivoZip, pedido, nomes.executavel);
    fs::rename(nomes.executavel, nomes.backup, ec);  // a program running under another name has none
  } catch (const ErroSoma& e) {
    recusa = e;
    somaErrada = true;
  } catch (const ErroAtualizacao& e) {
    recusa = e;
  }
  if (somaErrada) pTentativas = 0;
  Passo(pedido, "preparando para descompactar", 1000);
  try {
    if (recusa) throw *recusa;
    DescompactarZip(nomes.arquivoZip, pedido.pasta, nomes.executavel.filename().string());
  } catch (const std::exception& e) {
    LogAtualizacao(std::string("Atualização: não foi possível descompactar: ") + e.what());
    if (pTentativas <= 0) Passo(pedido, std::string("não foi possível descompactar\r\n") + e.what(), 500);
    ApagarArquivo(nomes.arquivoZip, 3);
    fs::rename(nomes.backup, nomes.executavel, ec);
    if (pTentativas > 0) {
      Passo(pedido, "Falha no descompactar arquivo, tentando novamente...", 500);
      return AtualizarPrograma(pedido, pTentativas - 1);
    }
    return false;
  }
  Passo(pedido, "finalizando", 200);
  ApagarArquivo(nomes.arquivoZip, 3);
  return true;
}

namespace {

// Runs `trabalho` on the worker thread; false when a worker is still running.
bool IniciarTrabalhador(std::function<bool()> trabalho) {
  Trabalhador& trabalhador = TrabalhadorAtual();
  std::lock_guard<std::mutex> guarda(trabalhador.trava);
  if (trabalhador.rodando) return false;
  if (trabalhador.thread.joinable()) trabalhador.thread.join();  // the last one has ended
  trabalhador.resultado.reset();
  trabalhador.rodando = true;
  trabalhador.thread = std::thread([&trabalhador, trabalho = std::move(trabalho)] {
    bool atualizado = false;
    try {
      atualizado = trabalho();
    } catch (const std::exception& e) {
      LogAtualizacao(std::string("Atualização: ") + e.what());
    }
    std::lock_guard<std::mutex> fim(trabalhador.trava);
    trabalhador.resultado = atualizado;
    trabalhador.rodando = false;
  });
  return true;
}

// On the worker: the update of an offered version, when it is still newer than the program.
bool AtualizarParaVersao(const PedidoAtualizacao& pedido, const VersaoDisponivel& versao) {
  if (!versao.disponivel || pedido.url.empty() || !VersaoMaisNova(versao.entrada.versao, VersaoDoPrograma()))
    return false;
  const bool atualizado = AtualizarPrograma(pedido, kTentativasIniciais);
  LogAtualizacao(atualizado ? "Atualização: versão " + versao.entrada.versao +
                                  " instalada; vale a partir do próximo início do programa"
                            : "Atualização: versão " + versao.entrada.versao + " não instalada");
  return atualizado;
}

PedidoAtualizacao PedidoDaVersao(const std::string& identificador, const VersaoDisponivel& versao,
                                 const fs::path& pasta, std::function<void(const std::string&)> aoPasso,
                                 std::uint64_t limiteBytes) {
  return {identificador, versao.entrada.url, versao.entrada.sha256, pasta, {}, std::move(aoPasso),
          LimiteDoDownload(versao.entrada, limiteBytes)};
}

}  // namespace

bool IniciarAtualizacaoPrograma(const std::string& identificador, const VersaoDisponivel& versao,
                                const fs::path& pasta, std::function<void(const std::string&)> aoPasso,
                                std::uint64_t limiteBytes) {
  PedidoAtualizacao pedido = PedidoDaVersao(identificador, versao, pasta, std::move(aoPasso), limiteBytes);
  return IniciarTrabalhador([pedido = std::move(pedido), versao] { return AtualizarParaVersao(pedido, versao); });
}

bool IniciarVerificacaoDeAtualizacao(const std::string& identificador, const OrigemAtualizacao& origem,
                                     const fs::path& pasta, std::function<void(const std::string&)> aoPasso) {
  // Not configured is an installation's choice, not a fault: said once, nothing else runs.
  if (Aparar(origem.urlManifesto).empty()) {
    LogAtualizacao("Atualização automática desligada: sem endereço do manifesto (AtualizacaoUrl)");
    return false;
  }
  return IniciarTrabalhador([identificador, origem, pasta, aoPasso = std::move(aoPasso)] {
    TMarcaExecucao marca("atualizacao");
    VersaoDisponivel versao;
    try {
      versao = VerificarNovaVersao(origem.urlManifesto, identificador, VersaoDoPrograma());
    } catch (const std::exception& e) {
      marca.Erro(e.what());
      throw;
    }
    marca.Concluir(true);
    return AtualizarParaVersao(PedidoDaVersao(identificador, versao, pasta, aoPasso, origem.limiteBytes), versao);
  });
}

std::optional<bool> AguardarAtualizacaoPrograma() {
  Trabalhador& trabalhador = TrabalhadorAtual();
  std::thread thread;
  {
    std::lock_guard<std::mutex> guarda(trabalhador.trava);
    thread = std::move(trabalhador.thread);
  }
  if (thread.joinable()) thread.join();
  std::lock_guard<std::mutex> guarda(trabalhador.trava);
  return trabalhador.resultado;
}

}  // namespace quib
