#pragma once
// Stop requests (SIGINT, SIGTERM) for every way the program runs. The handlers are in place from
// the program's first line, before the database client is loaded (which then chains to them).
// A stop asks the application to end (EncerramentoSolicitado), wakes whoever waits for it, and
// bounds the rest: a wait marked as one a stop may end (a connect) ends the process at once when
// no unit of work is in flight; otherwise the process ends once the bound has passed and the unit
// in flight, if any, has ended. A run a stop ended exits 0 unless it failed for a reason of its own.
#include <chrono>
#include <functional>

namespace quib {

// Idempotent. The bound is QUIB01_LIMITE_PARADA seconds (0 to 600) when set, else 10 s.
void InstalarSinaisDeParada();
// Puts the handlers back when something replaced them (nothing when they were never installed).
void ReporSinaisDeParada();
// Runs on the stop thread when a stop arrives (waking an event loop, for instance).
void AoSolicitarParada(std::function<void()> acao);
// The signal that asked the stop; 0 before any.
int SinalDeParada();
// Runs on the stop thread once the bound has passed with a unit of work still in flight, so that
// a unit held by a wait that never ends (a server that stopped answering, a lock) can be cut.
void AoEsgotarLimiteDeParada(std::function<void()> acao);
// The bound a stop gives the program to end by itself.
std::chrono::milliseconds LimiteDeParada();

// Whether the run failed for a reason of its own, for the exit status of a run a stop ended.
// Asked on the stop thread when the bound passes with a unit in flight, before anything is cut
// (what fails after that is the stop's own doing), else when the status is read. Replaces the
// previous one; without any, a stopped run did not fail.
void DefinirFalhaPropria(std::function<bool()> falhou);
// 0 for a run a stop ended, a requested stop being a normal end; 1 when it failed on its own.
int StatusDaParada();

// A wait that a stop may end at once: nothing is half-written while it lasts.
class EsperaQueAParadaEncerra {
 public:
  EsperaQueAParadaEncerra();
  ~EsperaQueAParadaEncerra();
  EsperaQueAParadaEncerra(const EsperaQueAParadaEncerra&) = delete;
  EsperaQueAParadaEncerra& operator=(const EsperaQueAParadaEncerra&) = delete;
};

// A unit of work a stop lets finish (one table step of a transfer).
class UnidadeDeTrabalho {
 public:
  UnidadeDeTrabalho();
  ~UnidadeDeTrabalho();
  UnidadeDeTrabalho(const UnidadeDeTrabalho&) = delete;
  UnidadeDeTrabalho& operator=(const UnidadeDeTrabalho&) = delete;
};

}  // namespace quib
