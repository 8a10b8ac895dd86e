#pragma once
// The command line: `quib01` opens the window, `quib01 --headless` runs without one,
// `quib01 <subcomando> [opções]` runs one operation, `--help` and `--version`.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/subcomandos.h"

namespace quib {

enum class ModoDeExecucao { Janela, SemJanela, Ajuda, Versao, Subcomando, UsoErrado };

struct LinhaDeComando {
  ModoDeExecucao modo = ModoDeExecucao::Janela;
  const Subcomando* subcomando = nullptr;
  ArgumentosDoSubcomando argumentos;  // after the subcommand's name
  std::string erro;                   // for UsoErrado
  std::optional<int> portaEstado;     // --porta-estado N: the status page's port for this run
};

// Logged when an operation answered success although a database error was reported in its run.
inline constexpr const char* kMensagemErrosNoBanco =
    "Houve erro de banco de dados durante a execução (veja acima): o comando termina com falha";

// The arguments without the program name. `--porta-estado N` may follow --headless, or stand
// alone for the window.
LinhaDeComando InterpretarLinha(const std::vector<std::string>& argumentos);

std::string TextoDeUso();
std::string TextoDeUso(const Subcomando& subcomando);

// Help, version, bad usage (usage on standard error, 2) and subcommands: single instance, the
// start-up when the subcommand needs it, the operation, its exit status. The window and the
// headless runner are run by ExecutarPrograma.
int ExecutarLinhaDeComando(const LinhaDeComando& linha, std::ostream& saida, std::ostream& erros);

}  // namespace quib
