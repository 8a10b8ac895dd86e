#include "app/sinais.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace quib {
namespace {

int gPar[2] = {-1, -1};

// Only async-signal-safe work here: the loop reads the byte and quits.
void AoReceberSinal(int) {
  char c = 1;
  [[maybe_unused]] ssize_t n = ::write(gPar[0], &c, 1);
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
  struct sigaction acao {};
  acao.sa_handler = AoReceberSinal;
  sigemptyset(&acao.sa_mask);
  acao.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &acao, nullptr);
  ::sigaction(SIGTERM, &acao, nullptr);
}

}  // namespace quib
