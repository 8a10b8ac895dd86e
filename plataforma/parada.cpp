/*
 * Turns SIGINT and SIGTERM into a bounded shutdown. The handler records the first signal and
 * writes a byte to a pipe. A detached stop thread reads that byte, asks the application to end and
 * runs the stop actions. It then watches the counters that the wait and unit-of-work guards keep
 * in the locked shared state. The process ends at once when a stop-endable wait is held with no
 * unit in flight; otherwise it ends after the bound, once any unit still running has been given
 * the exhaustion actions and has ended.
 */
#include "plataforma/parada.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "plataforma/aplicacao.h"

namespace quib {
namespace {

// The stop thread reads from the first end and the handler writes to the second.
int gTubo[2] = {-1, -1};
std::atomic<int> gSinal{0};

struct Estado {
  std::mutex trava;
  std::condition_variable mudou;
  int esperas = 0, unidades = 0;
  std::vector<std::function<void()>> acoes, aoEsgotar;
  std::function<bool()> falhou;
  bool esgotado = false;
  bool falhaNoLimite = false;  // the run's own verdict when the bound passed
};

Estado& EstadoGlobal() {
  static Estado* estado = new Estado;  // the stop thread may outlive the statics at exit
  return *estado;
}

// Only async-signal-safe work: the stop thread does the rest.
void AoReceberSinal(int sinal) {
  int esperado = 0;
  // Only the first signal is kept; a later one leaves it as it is.
  gSinal.compare_exchange_strong(esperado, sinal);
  const char c = 1;
  [[maybe_unused]] ssize_t n = ::write(gTubo[1], &c, 1);
}

std::atomic<bool> gInstalado{false};

void Instalar(int sinal) {
  struct sigaction acao {};
  acao.sa_handler = AoReceberSinal;
  sigemptyset(&acao.sa_mask);
  // SA_RESTART lets system calls that the signal interrupts resume instead of failing.
  acao.sa_flags = SA_RESTART;
  ::sigaction(sinal, &acao, nullptr);
}

std::chrono::milliseconds LerLimite() {
  if (const char* v = std::getenv("QUIB01_LIMITE_PARADA")) {
    char* fim = nullptr;
    const long s = std::strtol(v, &fim, 10);
    // Only a whole decimal number from 0 to 600 counts: "30" gives 30 s, while "30s", "-1" or an
    // empty value give 10 s.
    if (fim != v && *fim == '\0' && s >= 0 && s <= 600) return std::chrono::seconds(s);
  }
  return std::chrono::seconds(10);
}

[[noreturn]] void Terminar() {
  const int status = StatusDaParada();
  const std::string texto = "quib01: parada pelo sinal " + std::to_string(gSinal.load()) + "\n";
  std::fflush(nullptr);
  [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, texto.data(), texto.size());
  ::_exit(status);
}

void VigiarParada(std::chrono::milliseconds limite) {
  char c;
  // Blocks until the handler's byte arrives, retrying while read fails.
  while (::read(gTubo[0], &c, 1) < 0) {
  }
  SolicitarEncerramento();
  Estado& e = EstadoGlobal();
  std::vector<std::function<void()>> acoes;
  {
    std::lock_guard<std::mutex> g(e.trava);
    // The actions run outside the lock. An action registered after this copy finds gSinal already
    // set and runs itself.
    acoes = e.acoes;
  }
  for (auto& acao : acoes) acao();
  std::unique_lock<std::mutex> g(e.trava);
  const auto prazo = std::chrono::steady_clock::now() + limite;
  // Within the bound the program ends by itself, unless it sits in a wait a stop may end.
  e.mudou.wait_until(g, prazo, [&] { return e.esperas > 0 && e.unidades == 0; });
  if (e.unidades > 0) {
    const std::function<bool()> falhou = e.falhou;
    g.unlock();
    // Called without the lock, so the callback may call this module's locking functions.
    const bool falha = falhou && falhou();
    g.lock();
    // The verdict is taken before the exhaustion actions cut anything, so failures they cause do
    // not count.
    e.falhaNoLimite = falha;
    e.esgotado = true;
    acoes = e.aoEsgotar;
    g.unlock();
    for (auto& acao : acoes) acao();
    g.lock();
  }
  // There is no further bound: the process ends only when every unit has ended.
  e.mudou.wait(g, [&] { return e.unidades == 0; });
  g.unlock();
  Terminar();
}

}  // namespace

void InstalarSinaisDeParada() {
  static std::once_flag uma;
  std::call_once(uma, [] {
    // Without the pipe nothing is installed, and gInstalado stays false.
    if (::pipe2(gTubo, O_CLOEXEC) != 0) return;
    std::thread(VigiarParada, LimiteDeParada()).detach();
    for (int sinal : {SIGINT, SIGTERM}) Instalar(sinal);
    gInstalado = true;
  });
}

void ReporSinaisDeParada() {
  if (!gInstalado) return;
  for (int sinal : {SIGINT, SIGTERM}) {
    struct sigaction atual {};
    // A signal is installed again only when its handler is no longer ours.
    if (::sigaction(sinal, nullptr, &atual) == 0 && atual.sa_handler != AoReceberSinal) Instalar(sinal);
  }
}

void AoSolicitarParada(std::function<void()> acao) {
  Estado& e = EstadoGlobal();
  bool jaPediu;
  {
    std::lock_guard<std::mutex> g(e.trava);
    e.acoes.push_back(acao);
    jaPediu = gSinal.load() != 0;
  }
  if (jaPediu) acao();  // the stop came before anyone listened
}

int SinalDeParada() { return gSinal.load(); }

std::chrono::milliseconds LimiteDeParada() {
  static const std::chrono::milliseconds limite = LerLimite();
  return limite;
}

void DefinirFalhaPropria(std::function<bool()> falhou) {
  std::lock_guard<std::mutex> g(EstadoGlobal().trava);
  EstadoGlobal().falhou = std::move(falhou);
}

int StatusDaParada() {
  Estado& e = EstadoGlobal();
  std::function<bool()> falhou;
  {
    std::lock_guard<std::mutex> g(e.trava);
    // Once the bound has passed with a unit in flight, the verdict taken at that moment is final.
    if (e.esgotado) return e.falhaNoLimite ? 1 : 0;
    falhou = e.falhou;
  }
  return falhou && falhou() ? 1 : 0;
}

void AoEsgotarLimiteDeParada(std::function<void()> acao) {
  Estado& e = EstadoGlobal();
  bool jaEsgotou;
  {
    std::lock_guard<std::mutex> g(e.trava);
    e.aoEsgotar.push_back(acao);
    jaEsgotou = e.esgotado;
  }
  // When registered after the bound has passed, the action runs at once, on the caller's thread.
  if (jaEsgotou) acao();
}

EsperaQueAParadaEncerra::EsperaQueAParadaEncerra() {
  std::lock_guard<std::mutex> g(EstadoGlobal().trava);
  ++EstadoGlobal().esperas;
  // Wakes the stop thread so that it checks its conditions again.
  EstadoGlobal().mudou.notify_all();
}

EsperaQueAParadaEncerra::~EsperaQueAParadaEncerra() {
  std::lock_guard<std::mutex> g(EstadoGlobal().trava);
  --EstadoGlobal().esperas;
  EstadoGlobal().mudou.notify_all();
}

UnidadeDeTrabalho::UnidadeDeTrabalho() {
  std::lock_guard<std::mutex> g(EstadoGlobal().trava);
  ++EstadoGlobal().unidades;
  EstadoGlobal().mudou.notify_all();
}

UnidadeDeTrabalho::~UnidadeDeTrabalho() {
  std::lock_guard<std::mutex> g(EstadoGlobal().trava);
  --EstadoGlobal().unidades;
  EstadoGlobal().mudou.notify_all();
}

}  // namespace quib
