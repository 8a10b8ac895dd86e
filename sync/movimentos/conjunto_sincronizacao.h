#pragma once
// One movement kind's run as the worker hands it to each table transfer.
#include <string>

#include "plataforma/datahora.h"
#include "sync/movimentos/tipos_movimento.h"
#include "sync/transferencia/conjunto_sincronizacao.h"

namespace quib {

struct TExecucaoTipo {
  TDestinoAtualizacao destino;
  bool filtrarPorData;
  TTipoMovimento tipo;
  TDateTime data;
  std::string label;  // the kind's display name, in titles and log lines
  TConjuntoSincronizacao& conjunto;
};

}  // namespace quib
