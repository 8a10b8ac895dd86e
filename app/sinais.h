#pragma once
class QCoreApplication;

namespace quib {

// SIGINT and SIGTERM request the end (the flag every loop over pending work reads) and wake the
// event loop, which then ends normally: a driver call in progress finishes first. The handlers
// themselves are in place from the program's first line (plataforma/parada.h, which also bounds
// how long the end may take); this connects the loop to them, also for a stop that came earlier.
// ConferirSinais puts them back should anything replace them later.
void EncerrarComSinais(QCoreApplication& aplicacao);
void ConferirSinais();
// A signal arrived (the end it requested is a normal one).
bool SinalRecebido();

}  // namespace quib
