/*
 * Keeps the service's state fresh from a once-a-second tick. One static Estado holds the display
 * callback, the seconds counted since the start, and whether the start ran. TickDoEstado always
 * feeds the watchdog, but it counts, recounts and shows the state only after
 * IniciarEstadoDoServico. PararEstadoDoServico resets the whole Estado.
 */
#include "app/estado_servico.h"


#include "app/avisos_systemd.h"
#include "app/servidor_estado.h"
#include "db/configuracao_estado.h"
#include "plataforma/ocupado.h"
#include "plataforma/janela.h"
#include "sync/estado_fontes.h"
#include "sync/movimentos/pendentes.h"

namespace quib {
namespace {

struct Estado {
  std::function<void(const TEstadoLoja&)> mostrar;
  int segundos = 0;
  bool iniciado = false;
};

Estado& Atual() {
  static Estado estado;
  return estado;
}

int SegundosEntreContagens() { return ConfiguracaoEstado().SegundosContagem; }

// The store's pending rows counted again, when nothing else runs (the count reads the store only).
void RecontarPendentes() {
  // When TOcupado tests false, the recount is skipped and left to a later tick.
  TOcupado ocupado;
  if (!ocupado) return;
  try {
    ContarPendentes(daLojaParaEcritorio);
  } catch (const std::exception& e) {
    JanelaAtual().AddLog(std::string("Contagem de pendências falhou: ") + e.what(), false);
  }
}

void Mostrar() {
  const TEstadoLoja estado = EstadoDoProcesso();
  AvisarSystemdStatus(estado.resumo);
  if (Atual().mostrar) Atual().mostrar(estado);
}

}  // namespace

void IniciarEstadoDoServico(std::optional<int> porta) {
  const TConfiguracaoEstado& config = ConfiguracaoEstado();
  IniciarServidorEstado(porta.value_or(config.PortaEstado), config.EnderecoEstado);
  Atual().iniciado = true;
  RecontarPendentes();
  const TEstadoLoja estado = EstadoDoProcesso();
  AvisarSystemdPronto(estado.resumo);
  if (Atual().mostrar) Atual().mostrar(estado);
}

void TickDoEstado() {
  AlimentarWatchdog();
  Estado& e = Atual();
  if (!e.iniciado) return;
  ++e.segundos;
  // With a setting of 30, the recount runs on ticks 30, 60, 90 and so on.
  if (e.segundos % SegundosEntreContagens() == 0) RecontarPendentes();
  // Every fifth tick the state is rebuilt, so the status line and the window lag the store by at
  // most about five seconds.
  if (e.segundos % 5 == 0) Mostrar();
}

void AoMudarEstado(std::function<void(const TEstadoLoja&)> mostrar) { Atual().mostrar = std::move(mostrar); }

void PararEstadoDoServico() {
  AvisarSystemdParando();
  PararServidorEstado();
  // Clears the counter, the callback and the start flag, so any ticks after the stop only feed the
  // watchdog.
  Atual() = Estado{};
}

}  // namespace quib
