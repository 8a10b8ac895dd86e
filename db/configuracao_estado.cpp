/*
 * Reads section [Estado] into a fresh TConfiguracaoEstado, where a missing or out-of-range key
 * keeps its default. The settings are also listed as key, caption and text for the configuration
 * page. ConfiguracaoEstado holds the program's single shared copy.
 */
#include "db/configuracao_estado.h"

#include "plataforma/perfil_ini.h"

namespace quib {
namespace {

// A value out of range falls back to padrao rather than being clamped: PortaEstado=70000 gives
// 8470, not 65535.
int Entre(int valor, int minimo, int maximo, int padrao) {
  return valor < minimo || valor > maximo ? padrao : valor;
}

}  // namespace

TConfiguracaoEstado LerConfiguracaoEstado(const std::string& caminho) {
  const PerfilIni ini(caminho);
  TConfiguracaoEstado c;
  // The default is passed to both ReadInteger and Entre, so a missing key and a bad value end the
  // same way.
  c.PortaEstado = Entre(ini.ReadInteger(kSecaoEstado, "PortaEstado", c.PortaEstado), 0, 65535, c.PortaEstado);
  const std::string endereco = ini.ReadString(kSecaoEstado, "EnderecoEstado", c.EnderecoEstado);
  if (!endereco.empty()) c.EnderecoEstado = endereco;
  c.MinutosSemEnvio = Entre(ini.ReadInteger(kSecaoEstado, "MinutosSemEnvio", c.MinutosSemEnvio), 1, 525600,
                            c.MinutosSemEnvio);
  c.DiasDeLog = Entre(ini.ReadInteger(kSecaoEstado, "DiasDeLog", c.DiasDeLog), 1, 3650, c.DiasDeLog);
  c.SegundosContagem = Entre(ini.ReadInteger(kSecaoEstado, "SegundosContagem", c.SegundosContagem), 1, 86400,
                             c.SegundosContagem);
  return c;
}

std::vector<ItemConfiguracaoEstado> ItensConfiguracaoEstado(const TConfiguracaoEstado& c) {
  return {
      {"PortaEstado", "Porta da página de estado (0 desliga)", std::to_string(c.PortaEstado)},
      {"EnderecoEstado", "Endereço da página de estado", c.EnderecoEstado},
      {"MinutosSemEnvio", "Minutos sem envio até o aviso de atraso", std::to_string(c.MinutosSemEnvio)},
      {"DiasDeLog", "Dias de arquivos de log guardados", std::to_string(c.DiasDeLog)},
      {"SegundosContagem", "Segundos entre as contagens de pendências", std::to_string(c.SegundosContagem)},
  };
}

TConfiguracaoEstado& ConfiguracaoEstado() {
  static TConfiguracaoEstado config;
  return config;
}

}  // namespace quib
