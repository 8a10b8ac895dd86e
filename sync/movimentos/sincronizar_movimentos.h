#pragma once
// The movement driver: runs the chosen kinds for one date in one direction, kind by kind, and
// stops at the first kind that fails.
#include <string>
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

class TMarcaExecucao;
// The kind's transfer proper, with the record of its run.
bool TransferirTipo(const std::vector<PassoMovimento>& passos, TDestinoAtualizacao destino, bool filtrarPorData,
                    TTipoMovimento tipo, TDateTime data, TMarcaExecucao& marca);

// The line after a kind's "Importado": "Venda: 3 unidades e 12 linhas enviadas ao escritório".
std::string TextoContagemTransferida(const std::string& label, TDestinoAtualizacao destino, int unidades,
                                     long long linhas);

}  // namespace quib
