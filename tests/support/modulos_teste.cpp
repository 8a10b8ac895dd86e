/*
 * Builds a store and an office test database, points fresh DmLoja and DmEscritorio connections at
 * them, and installs them with a DmMaster as the process-wide modules.
 */
#include "modulos_teste.h"

#include "sync/cadastros/sql_origem.h"

namespace quib::teste {

ModulosDeTeste InstalarModulosDeTeste(const std::string& nome) {
  InicializarSqlOrigem();  // the start-up assigns the source texts before the modules exist
  // The office database may sit on another server, chosen by PortaDoEscritorioDeTeste.
  ModulosDeTeste m{NovoBancoDeTeste(nome + "-loja"), NovoBancoDeTeste(nome + "-escritorio", PortaDoEscritorioDeTeste())};
  auto loja = std::make_unique<TDmLoja>(false, false);
  m.loja.Configurar(loja->FDConnection1);
  auto escritorio = std::make_unique<TDmEscritorio>(false, false);
  m.escritorio.Configurar(escritorio->FDConnection1);
  InstalarModulos(std::move(loja), std::move(escritorio), std::make_unique<TDmMaster>());
  return m;
}

}  // namespace quib::teste
