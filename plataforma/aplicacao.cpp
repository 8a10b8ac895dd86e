/*
 * Keeps the end request in one process-wide atomic flag, and turns each exception other than
 * Abortar into a line of the current window's log.
 */
#include "plataforma/aplicacao.h"

#include <atomic>

#include "plataforma/abortar.h"
#include "plataforma/janela.h"

namespace quib {
namespace {
std::atomic<bool> gEncerrar{false};
}

void SolicitarEncerramento() { gEncerrar = true; }
bool EncerramentoSolicitado() { return gEncerrar; }
void LimparSolicitacaoDeEncerramento() { gEncerrar = false; }

void EventoDeExcecao(const std::exception& e) {
  if (dynamic_cast<const Abortar*>(&e)) return;
  JanelaAtual().AddLog(e.what(), false);
}

}  // namespace quib
