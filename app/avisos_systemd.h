#pragma once
// What the service tells systemd (Type=notify): READY=1 once the start-up is through, STATUS= with
// what it is doing, WATCHDOG=1 while it is alive. The watchdog is fed from the main loop's tick and
// from a running transfer's progress, never from a thread of its own, so a hung loop or a hung
// transfer stops feeding it and systemd restarts the service. Without systemd (no NOTIFY_SOCKET)
// every call does nothing.
#include <chrono>
#include <string>

namespace quib {

void AvisarSystemdPronto(const std::string& status);
void AvisarSystemdStatus(const std::string& status);
// Feeds the watchdog, at most once a second whatever the caller's pace.
void AlimentarWatchdog();
// A transfer's progress title: the status line and the watchdog, at most once a second.
void AvisarProgresso(const std::string& titulo);
void AvisarSystemdParando();

}  // namespace quib
