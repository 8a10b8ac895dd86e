#include "app/sinais.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include "plataforma/parada.h"

namespace quib {

void EncerrarComSinais(QCoreApplication& aplicacao) {
  InstalarSinaisDeParada();
  // Runs on the stop thread: a queued call is the thread-safe way into the loop.
  AoSolicitarParada([alvo = QPointer<QCoreApplication>(&aplicacao)] {
    if (alvo) QMetaObject::invokeMethod(alvo.data(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
  });
}

void ConferirSinais() { ReporSinaisDeParada(); }

bool SinalRecebido() { return SinalDeParada() != 0; }

}  // namespace quib
