#pragma once
// Page 3 of the main window: the schedule and start-up switches of the configuration file.
// Its widgets are bound to the page-3 members of the control model through the window's control
// binding, as every page is, so the core reads what the operator sees; the values in effect live
// in Configuracao().
#include <QWidget>

#include "plataforma/controles.h"

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace quib {

class LigacaoControles;
struct ChaveBooleana;

class TPaginaConfiguracao : public QWidget {
  Q_OBJECT
 public:
  // Sets the model's interval pickers to 01:00:00, their value before the first load.
  TPaginaConfiguracao(Controles& controles, LigacaoControles& ligacao, QWidget* parent = nullptr);

  void LerConfiguracao();      // file → memory → page (start-up)
  void MostrarConfiguracaoEstado();  // the [Estado] settings in effect → their tab
  void MostrarConfiguracao();  // memory → page
  void LerConfiguracaoTela();  // page → memory
  void GravarConfiguracao();   // page → memory → file; throws when the file cannot be written
  void HabilitarConfigEnviar();


  QPushButton* BtnSalvar;
  QPushButton* BtnCancelar;
  QTabWidget* PageControlConfig;

 signals:
  // "Salvar" (when the file was written) and "&Cancelar": the window shows page 0 and calls
  // HabilitarTimerS(true).
  void Voltar();

 private:
  void BtnSalvarClick();
  void BtnCancelarClick();
  QWidget* CriarAbaReceber();
  QWidget* CriarAbaEnviar();
  QWidget* CriarAbaEstado();
  QCheckBox* CriarCaixa(const ChaveBooleana& chave);

  Controles& controles_;
  LigacaoControles& ligacao_;
};

}  // namespace quib
