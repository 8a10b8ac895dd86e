/*
 * Wires the window's command buttons and context-menu actions to the core's command functions.
 * Each widget is found by object name, so a missing or renamed one throws ErroControleAusente
 * during wiring instead of on a click. It also switches to the movements page when its command
 * succeeds, and wires the back buttons and the settings page's Voltar signal to ComandoVoltar.
 */
#include "app/comandos_janela.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

#include "app/controle_por_nome.h"
#include "app/frm_atual_dad.h"
#include "sync/comandos.h"

namespace quib {

// A command's exception leaves the slot for the application's exception event; the body has
// already restored the idle look.
void LigarComandos(TFrmAtualDad& janela) {
  // Every command returns bool, and for these buttons the result is dropped.
  // ComandoEnviarPendentes sits in a captureless lambda, which converts to the same
  // function-pointer type.
  const std::pair<const char*, bool (*)()> botoes[] = {
      {"BtnReceberCadastros", ComandoReceberCadastros},
      {"BtnReceberCargaTotal", ComandoCargaTotal},
      {"BtnReceberCargaInicioDoDia", ComandoCargaInicioDoDia},
      {"BtnSincronizarMovimentosExportar", ComandoEnviarMovimentos},
      {"BtnSincronizarMovimentosImportar", ComandoImportarMovimentos},
      {"BtnSincronizarMovimentosExportarTodos", [] { return ComandoEnviarPendentes(); }},
      {"btnMoviReevioConf", ComandoConfirmarReenvio},
  };
  for (const auto& [nome, comando] : botoes)
    QObject::connect(ControlePorNome<QAbstractButton>(&janela, nome), &QAbstractButton::clicked, &janela,
                     [comando = comando] { comando(); });

  QObject::connect(ControlePorNome<QAbstractButton>(&janela, "SpeedButton3"), &QAbstractButton::clicked, &janela, [&janela] {
    // The movements page opens only when the command reports success.
    if (ComandoMostrarMovimentos()) janela.MostrarPagina(TFrmAtualDad::pgMovimentosSicronizar);
  });
  // These two buttons are also wired to page 0 by the window's navigation, so a click runs both
  // connections.
  for (const char* nome : {"BtnVoltar", "SpeedButton4"})
    QObject::connect(ControlePorNome<QAbstractButton>(&janela, nome), &QAbstractButton::clicked, &janela, ComandoVoltar);
  QObject::connect(&janela.PaginaConfiguracao(), &TPaginaConfiguracao::Voltar, &janela, ComandoVoltar);

  // The menu is found as a child of the window, and its actions as children of the menu.
  const QMenu* menu = ControlePorNome<QMenu>(&janela, "PopupMenu1");
  QObject::connect(ControlePorNome<QAction>(menu, "Recebercadastos1"), &QAction::triggered, &janela,
                   [] { ComandoReceberCadastros(); });
  QObject::connect(ControlePorNome<QAction>(menu, "EnviarmovimentoNovo1"), &QAction::triggered, &janela,
                   [] { ComandoEnviarPendentes(); });
}

}  // namespace quib
