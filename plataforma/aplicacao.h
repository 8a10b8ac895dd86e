#pragma once
// Process-wide state of the application that the core may touch: the request to end and the
// exception event.
#include <exception>

namespace quib {

// A bad installation asks the application to end; the message loop (window or headless runner)
// checks the flag when control returns to it and closes.
void SolicitarEncerramento();
bool EncerramentoSolicitado();
void LimparSolicitacaoDeEncerramento();  // a new run, or a test

// The application's exception event: one log line with the message; the silent cancellation
// (Abortar) is passed over.
void EventoDeExcecao(const std::exception& e);

}  // namespace quib
