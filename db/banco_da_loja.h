#pragma once
// Where the store database is, as the store connection reaches it.
#include <string>

#include "plataforma/registro.h"

namespace quib {

// The server and database texts, worked out from the installation key as a connect does, without
// connecting and without any message. Throws ErroRegistro for a value of the wrong type.
struct BancoDaLoja {
  std::string servidor, banco;
};
BancoDaLoja LocalDoBancoDaLoja(const RegistroVarMEL& registro);

}  // namespace quib
