#pragma once
// The process entry: the command line, the single-instance rule, the start-up and the loop of
// the window or of the headless runner.
#include "plataforma/janela.h"

namespace quib {

enum class Inicio {
  Pronto,    // the start-up went through
  Encerrar,  // it stopped with its message and the end was requested
  Falhou,    // an exception left it (logged by the exception event)
};

// The first half of the start-up under the exception event.
Inicio Inicializar();

// Makes `janela` the process-wide window; it removes itself when destroyed.
void InstalarJanela(Janela& janela);

int ExecutarPrograma(int argc, char** argv);

}  // namespace quib
