#pragma once
// The parts of the main window, each built from its table of controls. Every widget carries its
// control's name as object name, so the window, the binding and the tests find it by name.
#include <QFont>
#include <initializer_list>

#include "app/ligacao_controles.h"
#include "plataforma/controles.h"

class QCheckBox;
class QFrame;
class QToolButton;
class QWidget;

namespace quib {

struct CaixaDaPagina {
  const char* nome;
  const char* legenda;
  Caixa Controles::*membro;
};

struct ComandoDaPagina {
  const char* nome;  // nullptr: a stretch in a header strip
  const char* legenda;
  Comando Controles::*membro = nullptr;  // commands the core switches
};

// What the builders bind their widgets to.
struct Montagem {
  Controles& controles;
  LigacaoControles& ligacao;
};

// The log's and the countdowns' font: one whose characters all take the same width.
bool LarguraFixa(const QFont& fonte);
QFont FonteFixa();
QCheckBox* NovaCaixa(Montagem& m, const CaixaDaPagina& c, QWidget* pai);
QToolButton* NovoComando(Montagem& m, const ComandoDaPagina& c, QWidget* pai);
// A page's header strip with its commands, left to right.
QFrame* NovoCabecalho(Montagem& m, const char* nome, std::initializer_list<ComandoDaPagina> comandos,
                      QWidget* pai);

// Notebook pages 0 to 2 (page 3 is TPaginaConfiguracao).
QWidget* CriarPaginaPrincipal(Montagem& m, QWidget* pai);
QWidget* CriarPaginaReceber(Montagem& m, QWidget* pai);
QWidget* CriarPaginaMovimentos(Montagem& m, QWidget* pai);

// Below the notebook, on every page.
QWidget* CriarMemo2(QWidget* pai);
QWidget* CriarPainelProgresso(Montagem& m, QWidget* pai);
QWidget* CriarPainelStatus(Montagem& m, QWidget* pai);

}  // namespace quib
