#pragma once
// Every pause between tries (file helpers, self-update steps) goes through here, so tests record
// the pauses instead of sleeping.
#include <chrono>
#include <functional>

namespace quib {

void Esperar(std::chrono::milliseconds pausa);
// Replaces the sleep for the whole process; an empty function puts the sleep back.
void DefinirEspera(std::function<void(std::chrono::milliseconds)> espera);

}  // namespace quib
