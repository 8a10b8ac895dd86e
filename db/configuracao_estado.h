#pragma once
// The settings of the store's status and the log file: section [Estado] of Quib01.cfg, apart
// from the schedule. A missing key keeps its default; a value out of range too.
#include <string>
#include <vector>

namespace quib {

inline constexpr const char* kSecaoEstado = "Estado";
// The status page's port when none is set: above the registered ranges most services use.
inline constexpr int kPortaEstadoPadrao = 8470;

struct TConfiguracaoEstado {
  int PortaEstado = kPortaEstadoPadrao;  // 0: no status page
  std::string EnderecoEstado = "127.0.0.1";
  // A kind with rows to send and no successful send for longer is behind.
  int MinutosSemEnvio = 120;
  int DiasDeLog = 30;  // daily log files kept
  int SegundosContagem = 60;  // a running copy counts the pending rows again this often
};

// One setting of the section: its key, caption on the configuration page, and its value as text.
struct ItemConfiguracaoEstado {
  std::string chave, rotulo, valor;
};

TConfiguracaoEstado LerConfiguracaoEstado(const std::string& caminho);
std::vector<ItemConfiguracaoEstado> ItensConfiguracaoEstado(const TConfiguracaoEstado& config);

// The program's copy, read at start-up (LerConfiguracao) and by the status command.
TConfiguracaoEstado& ConfiguracaoEstado();

}  // namespace quib
