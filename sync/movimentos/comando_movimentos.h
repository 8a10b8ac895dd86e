#pragma once
// "quib01 enviar" (store → office) and "quib01 importar-movimentos" (office → store), once the
// command line has read their options.
#include <optional>

#include "db/tipos.h"
#include "plataforma/datahora.h"
#include "sync/movimentos/tipos_movimento.h"

namespace quib {

struct OpcoesMovimentos {
  std::optional<TDateTime> data;  // the store server's date when absent
  bool filtrarPorData = true;
  TTiposMovimento tipos{};        // none by default
};

// 0 when the driver answered true, 1 when false (or the run could not start).
// Needs the data modules and the store code (DefinirCodigoLoja) set up by the start-up.
int ComandoMovimentos(TDestinoAtualizacao destino, OpcoesMovimentos opcoes);

}  // namespace quib
