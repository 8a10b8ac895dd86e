#pragma once
// The installation's data folder (C:\VarMEL on the store workstations): the configuration file,
// the certificate files and the log folder live in it.
#include <string>

namespace quib {

// $VARMEL_HOME when set and not empty; else ~/VarMEL. Never created here: a missing folder shows
// as a failure of whoever writes into it.
std::string PastaDados();

// PastaDados() + "/" + nome.
std::string ArquivoNaPastaDados(const std::string& nome);

}  // namespace quib
