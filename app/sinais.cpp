#include "app/sinais.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "plataforma/aplicacao.h"

namespace quib {
namespace {

int gPar[2] = {-1, -1};
std::atomic<bool> gSinal{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler stores into it");
bool gInstalado = false;

// Only async-signal-safe work here: two lock-free stores and a write; the loop reads the byte.
void AoReceberSinal(int) {
  gSinal = true;
  SolicitarEncerramento();
  char c = 1;
  [[maybe_unused]] ssize_t n = ::write(gPar[0], &c, 1);
}

void Instalar(int sinal) {
  struct sigaction acao {};
  acao.sa_handler = AoReceberSinal;
  sigemptyset(&acao.sa_mask);
  acao.sa_flags = SA_RESTART;
  ::sigaction(sinal, &acao, nullptr);
}

}  // namespace

void EncerrarComSinais(QCoreApplication& aplicacao) {
  if (gPar[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, gPar) != 0) return;
  auto* aviso = new QSocketNotifier(gPar[1], QSocketNotifier::Read, &aplicacao);
  QObject::connect(aviso, &QSocketNotifier::activated, &aplicacao, [] {
    char c;
    [[maybe_unused]] ssize_t n = ::read(gPar[1], &c, 1);
    QCoreApplication::quit();
  });
  Instalar(SIGINT);
  Instalar(SIGTERM);
  gInstalado = true;
}

void ConferirSinais() {
  if (!gInstalado) return;
  for (int sinal : {SIGINT, SIGTERM}) {
    struct sigaction atual {};
    if (::sigaction(sinal, nullptr, &atual) == 0 && atual.sa_handler != AoReceberSinal) Instalar(sinal);
  }
}

bool SinalRecebido() { return gSinal; }

}  // namespace quib
