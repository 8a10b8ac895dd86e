#pragma once
// The operator commands as core functions on the control model. The window's buttons, the tray
// menu, the start-up jobs, the timers and the subcommands all run these bodies.
#include <functional>

#include "db/tipos.h"
#include "plataforma/controles.h"
#include "plataforma/datahora.h"
#include "plataforma/ocupado.h"
#include "sync/cadastros/receber_cadastros.h"
#include "sync/movimentos/pendentes.h"
#include "sync/movimentos/tipos_movimento.h"

namespace quib {

// Sets the working commands' enabled state ("Carga total", "Carga do inicio do dia",
// "&Receber cadastos", page 1's "&Voltar", "&Enviar movimentos", "Confimar", "&Sair"), the
// progress panel's to the opposite, and hides the progress panel. It is the look of a running
// command, not the guard: it is switched back on in the middle of some commands.
void HabilitarTimerS(bool pHabilita);

// The two drivers the commands call: the real ones unless a test records the calls.
struct TMotores {
  std::function<bool(const TOpcoesRecebimento&)> receber;
  std::function<bool(TDestinoAtualizacao, bool, const TTiposMovimento&, TDateTime)> sincronizar;
};
const TMotores& Motores();
void DefinirMotores(TMotores motores);  // empty members: the real driver

// The page 2 box of each movement kind, in kind order.
Caixa& CaixaDoTipo(Controles& c, int tipo);

// One date's send to the office, date-filtered; the driver's result.
bool EnviarMovimentosDaData(TDateTime data, const TTiposMovimento& tipos = TiposDoEnvioDeUmaData());

// The store server's date into `data`. When it cannot be read the message is shown and `data`
// is the last time read in this run (30.12.1899 when none): false.
bool DataDoServidor(TDateTime& data);

// The commands. Each takes the busy guard and answers false at once, having done nothing, when
// it is held. Otherwise: true when the refresh, the release and every driver call it made
// answered true. Every way out restores the idle look (HabilitarTimerS(true)) and runs the
// command's refresh, also when the work raised; the exception then goes on to the caller.
bool ComandoReceberCadastros();    // (A) "&Receber cadastos" of page 1 and of the menu
bool ComandoCargaTotal();          // (B) "Carga total"
bool ComandoCargaInicioDoDia();    // (C) "Carga do inicio do dia", the start-up day load
bool ComandoEnviarMovimentos();    // (D) "&Enviar movimentos"
bool ComandoImportarMovimentos();  // (E) "&Importar movimentos"
// (F) "E&nviar", the menu's "Enviar movimento" and the start-up send: the pending dates, all
// of them with "Todas" checked, else the selected one.
bool ComandoEnviarPendentes(const TTiposMovimento& tipos = TiposDoEnvioDeUmaData());
// "&Enviar movimento (Novo)" of page 0: the pending-send counts; the window shows page 2 when true.
bool ComandoMostrarMovimentos();
// "&Voltar" of pages 1 and 2, "Salvar" and "&Cancelar": the idle look back.
void ComandoVoltar();

// "Confimar": releases the date of the resend field and, when it is then pending, sends it
// with "Todas" unchecked; "Todas" is given back as it was.
struct TResultadoReenvio {
  bool concluido = false;  // release, refresh and send all answered true
  bool liberado = false;   // both release statements ran
  bool pendente = false;   // the date was in the pending list after the release (and was sent)
};
TResultadoReenvio ConfirmarReenvio(const TTiposMovimento& tipos = TiposDoEnvioDeUmaData());
bool ComandoConfirmarReenvio();

}  // namespace quib
