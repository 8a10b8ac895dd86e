#pragma once
// "quib01 enviar" (store → office) and "quib01 importar-movimentos" (office → store):
//   [--data DD.MM.AAAA] [--todas-as-datas] [--tipos 0,1,13]
// Date: the store server's date by default. Kinds: ordinals 0 to 13, none by default.
#include <string>
#include <vector>

#include "db/tipos.h"

namespace quib {

// 0 when the driver answered true, 1 when false (or the run could not start), 2 on bad usage.
// Needs the data modules and the store code (DefinirCodigoLoja) set up by the start-up.
int ComandoMovimentos(TDestinoAtualizacao destino, const std::vector<std::string>& args);

}  // namespace quib
