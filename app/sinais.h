#pragma once
class QCoreApplication;

namespace quib {

// SIGINT and SIGTERM end the event loop normally (a service manager, a session that logs out).
// Installed after the start-up, so it replaces the handlers the database client sets.
void EncerrarComSinais(QCoreApplication& aplicacao);

}  // namespace quib
