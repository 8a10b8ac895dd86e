#pragma once
class QCoreApplication;

namespace quib {

// SIGINT and SIGTERM request the end at once (the flag every loop over pending work reads) and
// wake the event loop, which then ends normally: a driver call in progress finishes first.
// Installed after the data modules first connected, so it replaces the handlers the database
// client sets then; ConferirSinais puts them back should anything replace them later.
void EncerrarComSinais(QCoreApplication& aplicacao);
void ConferirSinais();
// A signal arrived (the end it requested is a normal one).
bool SinalRecebido();

}  // namespace quib
