#pragma once
// The sources of the store's state that a running copy has at hand without reading a database:
// the state file, the failing units, the office link as the last connects found it, the last
// pending count and the settings' problems. The status page and the window read only these.
#include "sync/estado_loja.h"

namespace quib {

TFontesEstado FontesDoProcesso();
TEstadoLoja EstadoDoProcesso();

}  // namespace quib
