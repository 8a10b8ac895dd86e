#pragma once
// Page 3 of the main window: the schedule and start-up switches of the configuration file.
// Its widgets are bound to the page-3 members of the control model, so the core reads what the
// operator sees; the values in effect live in Configuracao().
#include <QWidget>
#include <vector>

#include "plataforma/controles.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimeEdit;

namespace quib {

struct ChaveBooleana;
struct ChaveIntervalo;

class TPaginaConfiguracao : public QWidget {
  Q_OBJECT
 public:
  // Sets the model's interval pickers to 01:00:00, their value before the first load.
  TPaginaConfiguracao(Controles& controles, QWidget* parent = nullptr);

  void LerConfiguracao();      // file → memory → page (start-up)
  void MostrarConfiguracao();  // memory → page
  void LerConfiguracaoTela();  // page → memory
  void GravarConfiguracao();   // page → memory → file; throws when the file cannot be written
  void HabilitarConfigEnviar();

  // Model → widgets, for whoever changed the model's page-3 members directly.
  void AtualizarTela();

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
  QCheckBox* CriarCaixa(const ChaveBooleana& chave);

  struct Caixa_ {
    const ChaveBooleana* chave;
    QCheckBox* widget;
  };
  struct Intervalo_ {
    const ChaveIntervalo* chave;
    QLabel* rotulo;
    QTimeEdit* widget;
  };

  Controles& controles_;
  std::vector<Caixa_> caixas_;
  std::vector<Intervalo_> intervalos_;
  bool atualizando_ = false;  // widgets being set from the model: their signals are not edits
};

}  // namespace quib
