#pragma once
// The store's state as people and machines read it: a Portuguese table for the shell, JSON for
// scripts (`estado --json`, `/estado.json`), Prometheus text for monitoring (`/metrics`). None
// carries a statement or a value of a row: only names, counts, times and the database's messages.
#include <string>

#include "sync/estado_loja.h"

namespace quib {

std::string EstadoEmJson(const TEstadoLoja& estado);
std::string EstadoEmTexto(const TEstadoLoja& estado);
std::string EstadoEmMetricas(const TEstadoLoja& estado);

// Exit status of `quib01 estado`: 0 in step, 1 something failing or behind.
inline int StatusDoEstado(const TEstadoLoja& estado) { return estado.emDia ? 0 : 1; }

}  // namespace quib
