#pragma once
// Whether the office can be reached, as the connects to it find. While it is away the timed work
// tries again after a growing pause (seconds at first, then up to five minutes) instead of at
// every tick; an operator's command tries at once. The log gets one line when the office goes
// away and one when it comes back, and the status label shows the latest of them.
#include <chrono>
#include <functional>
#include <set>
#include <string>

#include "db/bibliotecaDB.h"
#include "plataforma/texto.h"

namespace quib {

enum class TTentativa {
  Automatica,  // a timer: only when the pause since the last failure has passed
  Manual,      // a command: at once
};

class TEnlaceEscritorio {
 public:
  using Relogio = std::function<std::chrono::steady_clock::time_point()>;
  explicit TEnlaceEscritorio(Relogio relogio = &std::chrono::steady_clock::now);

  // The pause before the next timed try after `falhas` failures in a row (1 or more).
  static std::chrono::seconds PausaAposFalhas(int falhas);

  // Connects `escritorio` when it is not connected: true when it is connected afterwards.
  // A timed try within the pause answers false without trying. A connect that fails is
  // reported as above; errors other than the database's (the installation's cancellation) go on.
  bool Conectar(Connection& escritorio, TTentativa tentativa);

  bool Ausente() const { return ausente_; }
  // When it went away, on the process clock (0 while it answers).
  TDateTime AusenteDesde() const { return ausente_ ? ausenteDesde_ : 0; }
  int FalhasSeguidas() const { return falhas_; }
  int Tentativas() const { return tentativas_; }  // connects tried, for diagnostics and tests
  std::chrono::steady_clock::time_point ProximaTentativa() const { return proxima_; }
  // A timed send that fell due while the office is away and waits for it; each key (the send's
  // counter) counts once until the office comes back.
  void AnotarEnvioAguardando(int chave);
  int EnviosAguardando() const { return static_cast<int>(aguardando_.size()); }

 private:
  void Falhou(const Connection& escritorio, const std::string& erro, TTentativa tentativa);
  void Voltou(const Connection& escritorio);
  void Informar(const std::string& linha);

  Relogio relogio_;
  bool ausente_ = false;
  int falhas_ = 0, tentativas_ = 0;
  std::chrono::steady_clock::time_point desde_{}, proxima_{};
  TDateTime ausenteDesde_ = 0;
  std::string ultimoErro_;
  std::set<int> aguardando_;
};

// The program's one record of the office link (tests replace it to fix its clock).
TEnlaceEscritorio& EnlaceEscritorio();
void DefinirEnlaceEscritorio(TEnlaceEscritorio enlace);

// The office connection of DmEscritorio through that record.
bool EscritorioAcessivel(TTentativa tentativa);

// "host/port" of a connection's server (Firebird's default port when none is written).
std::string ServidorEPorta(const Connection& conexao);
// "1 h 02 min 05 s", "2 min 05 s", "12 s".
std::string DuracaoLegivel(std::chrono::seconds duracao);

}  // namespace quib
