#pragma once
// The Qt application objects with the application's exception event: an exception that leaves
// an event handler (a command, a timer tick, a queued call) is logged as one line and the event
// loop goes on.
#include <QApplication>
#include <QCoreApplication>

namespace quib {

// The exception event for the exception being handled; call it inside a catch block.
void TratarExcecaoAtual();

// Closes the event loop once the core has asked the application to end (checked whenever the
// loop goes idle).
void EncerrarQuandoSolicitado(QCoreApplication& aplicacao);

template <typename Base>
class ComEventoDeExcecao : public Base {
 public:
  ComEventoDeExcecao(int& argc, char** argv) : Base(argc, argv) {}
  bool notify(QObject* destino, QEvent* evento) override {
    try {
      return Base::notify(destino, evento);
    } catch (...) {
      TratarExcecaoAtual();
      return false;
    }
  }
};

using TAplicacao = ComEventoDeExcecao<QApplication>;             // the window
using TAplicacaoSemJanela = ComEventoDeExcecao<QCoreApplication>;  // headless runner, subcommands

}  // namespace quib
