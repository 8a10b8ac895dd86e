#pragma once
// The scheduler: the send timer (each timed movement kind at its own configured interval) and the
// master-data timer (products every 15 minutes, users every hour), driven by Tick(), which the
// front end calls once a second. Counters hold whole seconds: no sum of fractions ever drifts, so
// an interval of N seconds is first due exactly at the N-th tick.
#include <array>

#include "db/configuracao_arquivo.h"
#include "plataforma/controles.h"
#include "plataforma/datahora.h"
#include "sync/movimentos/tipos_movimento.h"

namespace quib {

// The eleven elapsed-time counters, in the send timer's order, then products and users.
enum TContador {
  ctEnviar_Pedi01_TpG,
  ctEnviar_Pedi01_Tp1,
  ctEnviar_Pedi01_Tp5,
  ctEnviar_Pedi01_Tp3,
  ctEnviar_Paga01DespLoja,
  ctEnviar_Paga01Deposito,
  ctEnviar_Vales,
  ctEnviar_Cheq01,
  ctEnviar_Clie01Circula,
  ctReceber_Prod01,
  ctReceber_Usuario,
};
constexpr int kContadores = 11;
constexpr int kContadoresEnvio = 9;

struct DefinicaoContador {
  const char* campo;            // the counter's name, vTimerEnviar_Pedi01_TpG, ...
  Rotulo Controles::*rotulo;    // its countdown label; nullptr when it has none
  const char* prefixo;          // 17 characters before the time
  // Send counters: the interval in the configuration, the movement kind and its gate box (the
  // box's enabled state, not its checked state). Receive counters: none of them.
  TDateTime TConfiguracao::*intervalo;
  int tipo;
  Caixa Controles::*portao;
};
const std::array<DefinicaoContador, kContadores>& DefinicoesContadores();

constexpr long long kSegundosProd01 = 15 * 60;   // "00:15:00"
constexpr long long kSegundosUsuario = 60 * 60;  // "01:00:00"

// An interval as the configuration holds it (a fraction of a day) in whole seconds.
long long SegundosDoIntervalo(TDateTime intervalo);
// "HH:mm:ss" of the day: a counter past 24 hours shows its remainder.
std::string HoraDoContador(long long segundos);

// Which send kinds are due, by send counter.
using TEnviosDevidos = std::array<bool, kContadoresEnvio>;

class TAgendador {
 public:
  long long Segundos(TContador c) const { return segundos_[c]; }
  // One second more; the label, when the counter has one, shows the prefix and the time.
  void Incrementar(TContador c);
  // Back to 00:00:00, then one increment: a reset counter holds and shows 00:00:01.
  void Zerar(TContador c);

  // The fixed receive intervals (start-up), and the two timers' switches.
  void DefinirIntervalosReceber(long long prod01, long long usuario);
  long long IntervaloProd01() const { return intervaloProd01_; }
  long long IntervaloUsuario() const { return intervaloUsuario_; }
  bool TimerEnviarAtivo = false;
  bool TimerImportaDemaisCadastrosAtivo = false;
  void PararTimers() { TimerEnviarAtivo = TimerImportaDemaisCadastrosAtivo = false; }
  void IniciarTimers() { TimerEnviarAtivo = TimerImportaDemaisCadastrosAtivo = true; }

  // One second of both running timers. An exception that leaves a timer goes to the exception
  // event and the timers go on. A tick delivered while an operation runs (a lower layer let
  // pending messages through) moves the send counters and starts nothing; the product and user
  // counters stand still.
  void Tick();
  // The timers' own handlers; exceptions leave them.
  void TickEnviar();
  void TickImportaDemaisCadastros();

  // Every counter back to 00:00:00, intervals unset and timers stopped (a new run, a test).
  void Reiniciar();

 private:
  std::array<long long, kContadores> segundos_{};
  long long intervaloProd01_ = 0, intervaloUsuario_ = 0;
  bool emTick_ = false;
};

// The program's one scheduler.
TAgendador& Agendador();

// The movement kinds of the due send counters (the kinds no counter stands for are false).
TTiposMovimento TiposDevidos(const TEnviosDevidos& devidos);
// One timed send of one pending date, store to office, filtered by that date, the due kinds.
bool EnviarMovimentosProgramados(TDateTime pData, const TEnviosDevidos& devidos);

// The timed master-data receive: salesmen with the users and products (and product grid) that
// are due, only recent rows, today as the reference date, the commands disabled meanwhile.
bool ReceberCadastrosPeriodico(bool pProdutos, bool pUsuarios);

// The counters' operations by name.
#define QUIB_OPERACOES_CONTADOR(incrementar, zerar, contador)   \
  inline void incrementar() { Agendador().Incrementar(contador); } \
  inline void zerar() { Agendador().Zerar(contador); }
QUIB_OPERACOES_CONTADOR(TimerEnviar_Pedi01_TpG_Incrementar, TimerEnviar_Pedi01_TpG_Zerar, ctEnviar_Pedi01_TpG)
QUIB_OPERACOES_CONTADOR(TimerEnviar_Pedi01_Tp1_Incrementar, TimerEnviar_Pedi01_Tp1_Zerar, ctEnviar_Pedi01_Tp1)
QUIB_OPERACOES_CONTADOR(TimerEnviar_Pedi01_Tp5_Incrementar, TimerEnviar_Pedi01_Tp5_Zerar, ctEnviar_Pedi01_Tp5)
QUIB_OPERACOES_CONTADOR(TimerEnviar_Pedi01_Tp3_Incrementar, TimerEnviar_Pedi01_Tp3_Zerar, ctEnviar_Pedi01_Tp3)
QUIB_OPERACOES_CONTADOR(TimerEnviar_Paga01DespLoja_Incrementar, TimerEnviar_Paga01DespLoja_Zerar,
                        ctEnviar_Paga01DespLoja)
QUIB_OPERACOES_CONTADOR(TimerEnviar_Paga01Deposito_Incrementar, TimerEnviar_Paga01Deposito_Zerar,
                        ctEnviar_Paga01Deposito)
QUIB_OPERACOES_CONTADOR(TimerEnviar_Vales_Incrementar, TimerEnviar_Vales_Zerar, ctEnviar_Vales)
QUIB_OPERACOES_CONTADOR(TimerEnviar_Cheq01_Incrementar, TimerEnviar_Cheq01_Zerar, ctEnviar_Cheq01)
QUIB_OPERACOES_CONTADOR(TimerEnviar_Clie01Circula_Incrementar, TimerEnviar_Clie01Circula_Zerar,
                        ctEnviar_Clie01Circula)
QUIB_OPERACOES_CONTADOR(TimerCadastroProd01Incrementar, TimerCadastroProd01Zerar, ctReceber_Prod01)
QUIB_OPERACOES_CONTADOR(TimerCadastroUsuarioIncrementar, TimerCadastroUsuarioZerar, ctReceber_Usuario)
#undef QUIB_OPERACOES_CONTADOR

}  // namespace quib
