#pragma once
// The process entry: the command line, the single-instance rule, the start-up and the loop of
// the window or of the headless runner.
#include <functional>

#include "app/inicializacao.h"
#include "plataforma/janela.h"

namespace quib {

enum class Inicio {
  Pronto,    // the start-up went through
  Encerrar,  // it stopped with its message and the end was requested
  Falhou,    // an exception left it (logged by the exception event)
};

// The start-up that the window, the headless runner and the subcommands share, under the
// exception event: the first half, then the configuration file into memory and onto the control
// model (the window's page shows it when its widgets next follow the model).
Inicio Inicializar(const std::function<void()>& criarModulos = CriarModulosDaInstalacao);

// Makes `janela` the process-wide window; it removes itself when destroyed.
void InstalarJanela(Janela& janela);

int ExecutarPrograma(int argc, char** argv);

}  // namespace quib
