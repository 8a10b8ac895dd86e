#pragma once
// Installs the process-wide data modules on fresh test databases (no registry involved).
#include "banco_teste.h"
#include "db/modulos.h"

namespace quib::teste {

struct ModulosDeTeste {
  BancoDeTeste loja, escritorio;
};

// Creates a fresh store and office database and installs DmLoja, DmEscritorio and DmMaster
// connected to them.
ModulosDeTeste InstalarModulosDeTeste(const std::string& nome);

}  // namespace quib::teste
