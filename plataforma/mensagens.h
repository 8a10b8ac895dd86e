#pragma once
// The message boxes, shown through the current window, and the input-blocking switch that the
// information box respects. Main thread only: a worker hands its message to the window's thread.
#include <string>

namespace quib {

void MensagemInformacao(const std::string& texto);        // box "VarMEL"
void MensagemErro(const std::string& texto);              // box "Erro"
void MensagemComFormBloqueado(const std::string& texto);  // window disabled while the box shows
void BloquearEntrada(bool bloquear);
bool EntradaBloqueada();

}  // namespace quib
