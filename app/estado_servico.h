#pragma once
// The running copy's state, kept fresh from the main loop: the status page, a recount of the
// pending rows every little while (when no command runs), systemd's status and watchdog, and
// whoever shows the state line (the window's label and tray icon).
#include <functional>
#include <optional>

#include "sync/estado_loja.h"

namespace quib {

// After the start-up: the page on the settings' port (or `porta` from the command line), and
// READY=1 to systemd.
void IniciarEstadoDoServico(std::optional<int> porta);
// Once a second from the scheduler's clock.
void TickDoEstado();
// Called with the state whenever it is built again (the window's line and tray icon).
void AoMudarEstado(std::function<void(const TEstadoLoja&)> mostrar);
// The page closes and systemd hears that the service stops.
void PararEstadoDoServico();

}  // namespace quib
