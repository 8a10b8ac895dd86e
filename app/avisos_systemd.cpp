/*
 * Builds sd_notify messages and limits the watchdog to once a second. Each of the two timestamps
 * lets its message through at most once a second. A progress notice also counts as a watchdog
 * feed, so the two share one clock.
 */
#include "app/avisos_systemd.h"

#include <systemd/sd-daemon.h>

namespace quib {
namespace {

using Relogio = std::chrono::steady_clock;

void Avisar(const std::string& texto) { sd_notify(0, texto.c_str()); }

// A status is one line for systemctl status.
std::string Status(const std::string& texto) {
  // Capped at 200 characters, and line breaks become spaces, because sd_notify reads
  // newline-separated assignments and a break would start a new one.
  std::string s = texto.substr(0, 200);
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return "STATUS=" + s;
}

bool Passou(Relogio::time_point& ultimo) {
  const auto agora = Relogio::now();
  if (agora - ultimo < std::chrono::seconds(1)) return false;
  ultimo = agora;
  return true;
}

Relogio::time_point gUltimoWatchdog{}, gUltimoProgresso{};

}  // namespace

void AvisarSystemdPronto(const std::string& status) { Avisar("READY=1\n" + Status(status)); }

void AvisarSystemdStatus(const std::string& status) { Avisar(Status(status)); }

void AlimentarWatchdog() {
  if (Passou(gUltimoWatchdog)) Avisar("WATCHDOG=1");
}

void AvisarProgresso(const std::string& titulo) {
  if (titulo.empty() || !Passou(gUltimoProgresso)) return;
  // The progress message already carries WATCHDOG=1, so the watchdog's clock restarts as well, and
  // AlimentarWatchdog waits a full second after it.
  gUltimoWatchdog = gUltimoProgresso;
  Avisar("WATCHDOG=1\n" + Status(titulo));
}

void AvisarSystemdParando() { Avisar("STOPPING=1"); }

}  // namespace quib
