#include "app/sem_tela.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

namespace quib {
namespace {

QtMessageHandler gAnterior = nullptr;

void TratarMensagem(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
  if (tipo != QtFatalMsg) {
    if (gAnterior) gAnterior(tipo, contexto, texto);
    return;
  }
  // Qt's own text speaks of reinstalling the application; what the operator needs is this.
  const QByteArray tela = qgetenv("DISPLAY");
  std::fprintf(stderr, "%s\n", kMensagemSemTela);
  if (!tela.isEmpty()) std::fprintf(stderr, "(DISPLAY=%s não respondeu)\n", tela.constData());
  std::fflush(stderr);
  std::fflush(stdout);
  // Nothing was started yet: no destructor has anything to finish.
  std::_Exit(kSaidaSemTela);
}

}  // namespace

GuardaSemTela::GuardaSemTela() : anterior_(qInstallMessageHandler(TratarMensagem)) { gAnterior = anterior_; }

GuardaSemTela::~GuardaSemTela() {
  qInstallMessageHandler(anterior_);
  gAnterior = nullptr;
}

}  // namespace quib
