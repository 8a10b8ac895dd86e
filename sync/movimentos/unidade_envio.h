#pragma once
// One unit of a send (an order with what hangs on it, a receivable, a payable) that may wait
// alone: a unit the target refuses is rolled back, remembered in the failing-units registry and
// named after the kind's "Importado" line, while the loop goes on with the others. A unit
// refused again for the same reason is tried quietly; its lines reach the log only when its
// state changes.
#include <functional>
#include <string>

#include "plataforma/datahora.h"
#include "sync/movimentos/conjunto_sincronizacao.h"

namespace quib {

enum class TEnvioUnidade {
  Enviada,   // committed and recorded
  Recusada,  // the target refused it: rolled back, the other units go on
  Parar,     // the link is gone or a record failed: the loop stops
};

struct TUnidadeEnvio {
  std::string tabela;  // the unit's main table, as the registry names it ("Rece01")
  std::string chave;   // its key there ("P1;001")
  TDateTime data = 0;  // the pending date it belongs to
  std::string nome;    // how the log names it: "Conta a receber P1/001"
  bool feminino = false;  // "enviada"/"recusada" agree with the unit's noun
};

// A unit's write that failed, already rolled back: refused while both links are up, a stop
// when a link is gone or the write waited on a row another transaction holds (every unit after
// it would fail the same way, and the next run goes again).
TEnvioUnidade FalhaDaEscrita(const TExecucaoTipo& e);

// A unit that went: it leaves the registry, and the log tells when it had been refused before.
// For units that go in a batch; EnviarUnidade calls it for its own.
void UnidadeEnviada(TExecucaoTipo& e, const TUnidadeEnvio& u);

// Runs enviar (which writes, commits or rolls back, and records the unit) as a unit that may
// wait alone, and keeps the registry and the log lines of its state. Receiving has no waiting
// unit: a refusal there is a stop.
TEnvioUnidade EnviarUnidade(TExecucaoTipo& e, const TUnidadeEnvio& u, const std::function<TEnvioUnidade()>& enviar);

}  // namespace quib
