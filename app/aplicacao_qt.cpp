/*
 * Routes exceptions from event handlers to the core's exception event or the log, and ends the
 * event loop once the core asks for it.
 */
#include "app/aplicacao_qt.h"

#include <QAbstractEventDispatcher>
#include <exception>

#include "plataforma/aplicacao.h"
#include "plataforma/janela.h"

namespace quib {

void TratarExcecaoAtual() {
  try {
    // Rethrowing only works inside a catch handler; if no exception is active, std::terminate is
    // called.
    throw;
  } catch (const std::exception& e) {
    EventoDeExcecao(e);
  } catch (...) {
    JanelaAtual().AddLog("Erro desconhecido", false);
  }
}

void EncerrarQuandoSolicitado(QCoreApplication& aplicacao) {
  if (auto* despachante = QAbstractEventDispatcher::instance())
    QObject::connect(despachante, &QAbstractEventDispatcher::aboutToBlock, &aplicacao, [] {
      if (EncerramentoSolicitado()) QCoreApplication::quit();
    });
}

}  // namespace quib
