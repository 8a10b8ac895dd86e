/*
 * Routes pauses through a replaceable sleep function held under a mutex. Esperar copies the
 * function under the lock and calls it after the lock is released. A long pause therefore never
 * holds the lock, and the replacement may itself call DefinirEspera.
 */
#include "plataforma/espera.h"

#include <mutex>
#include <thread>

namespace quib {
namespace {

std::mutex& Trava() {
  static std::mutex trava;
  return trava;
}
std::function<void(std::chrono::milliseconds)>& Espera() {
  static std::function<void(std::chrono::milliseconds)> espera;
  return espera;
}

}  // namespace

void Esperar(std::chrono::milliseconds pausa) {
  std::function<void(std::chrono::milliseconds)> espera;
  {
    std::lock_guard<std::mutex> guarda(Trava());
    espera = Espera();
  }
  if (espera) espera(pausa);
  else std::this_thread::sleep_for(pausa);
}

void DefinirEspera(std::function<void(std::chrono::milliseconds)> espera) {
  std::lock_guard<std::mutex> guarda(Trava());
  Espera() = std::move(espera);
}

}  // namespace quib
