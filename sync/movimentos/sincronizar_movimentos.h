#pragma once
// The movement driver: runs the chosen kinds for one date in one direction, kind by kind, and
// stops at the first kind that fails.
#include <vector>

#include "db/tipos.h"
#include "plataforma/datahora.h"
#include "sync/movimentos/passos_movimento.h"
#include "sync/movimentos/tipos_movimento.h"

namespace quib {

// True when every chosen kind was transferred (also when none was chosen).
bool SincronizarMovimentos(TDestinoAtualizacao destino, bool filtrarPorData, const TTiposMovimento& tipos,
                           TDateTime data);

// One kind: its working set, then its table transfers.
bool SincronizarTipoMovimento(TDestinoAtualizacao destino, bool filtrarPorData, TTipoMovimento tipo,
                              TDateTime data);

// The same over a given step table (PassosMovimento() above).
bool SincronizarMovimentos(const std::vector<PassoMovimento>& passos, TDestinoAtualizacao destino,
                           bool filtrarPorData, const TTiposMovimento& tipos, TDateTime data);
bool SincronizarTipoMovimento(const std::vector<PassoMovimento>& passos, TDestinoAtualizacao destino,
                              bool filtrarPorData, TTipoMovimento tipo, TDateTime data);

}  // namespace quib
