/*
 * Shows information and error boxes through the current window after pumping its pending events.
 * The information box lifts the input block while it shows and leaves an AoSair to restore the
 * setting it found; the blocked-form variant likewise disables the window and leaves an AoSair to
 * enable it again.
 */
#include "plataforma/mensagens.h"

#include "plataforma/ao_sair.h"
#include "plataforma/janela.h"

namespace quib {
namespace {
bool gEntradaBloqueada = false;
}

void BloquearEntrada(bool bloquear) { gEntradaBloqueada = bloquear; }
bool EntradaBloqueada() { return gEntradaBloqueada; }

void MensagemInformacao(const std::string& texto) {
  bool bloqueada = gEntradaBloqueada;
  BloquearEntrada(false);  // the operator must be able to answer the box
  AoSair restaurar([bloqueada] { BloquearEntrada(bloqueada); });
  JanelaAtual().ProcessarMensagens();
  JanelaAtual().MostrarInformacao(texto);
}

void MensagemErro(const std::string& texto) {
  JanelaAtual().ProcessarMensagens();
  JanelaAtual().MostrarErro(texto);
}

void MensagemComFormBloqueado(const std::string& texto) {
  Janela& janela = JanelaAtual();
  janela.HabilitarJanela(false);
  AoSair reabilitar([&janela] { janela.HabilitarJanela(true); });
  MensagemInformacao(texto);
}

}  // namespace quib
