/*
 * Lets window-system events and repaints run while an operation holds the interface thread, and
 * leaves the operator's input queued.
 */
#include "app/eventos_tela.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace quib {

void PintarPendentes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

void DeixarPassarEventosDaTela() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

bool AguardarExposicao(QWidget* janela, std::chrono::milliseconds limite) {
  QElapsedTimer relogio;
  relogio.start();
  const auto exposta = [janela] { return janela->windowHandle() && janela->windowHandle()->isExposed(); };
  // Loops until the window is exposed, is hidden, or runs past the limit, sleeping 5 ms between
  // passes so it does not spin.
  while (janela->isVisible() && !exposta() && relogio.elapsed() < limite.count()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!exposta()) QThread::msleep(5);
  }
  // Pending repaints are flushed even when the wait timed out.
  PintarPendentes();
  return exposta();
}

}  // namespace quib
