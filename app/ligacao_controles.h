#pragma once
// Keeps the core's control model and the window's widgets in step. The operator's changes go to
// the model at once; what the core writes into the model reaches the widgets at every
// Sincronizar (the window calls it from its port methods and whenever its event loop goes idle).
#include <QObject>
#include <functional>
#include <vector>

#include "plataforma/controles.h"

class QAbstractButton;
class QCheckBox;
class QDateEdit;
class QLabel;
class QTimeEdit;
class QWidget;

namespace quib {

class LigacaoControles : public QObject {
  Q_OBJECT
 public:
  explicit LigacaoControles(QObject* parent = nullptr) : QObject(parent) {}

  // Each binding shows the model's current state on the widget at once.
  void Ligar(Caixa& modelo, QCheckBox* caixa);        // checked both ways, enabled to the widget
  void Ligar(Comando& modelo, QWidget* comando);      // enabled and visible to the widget
  void Ligar(Rotulo& modelo, QLabel* rotulo);         // text and enabled to the widget
  void Ligar(CampoData& modelo, QDateEdit* campo);    // date both ways, enabled to the widget
  // Time of day both ways, enabled to the widget and to its label.
  void Ligar(CampoHora& modelo, QTimeEdit* campo, QLabel* rotulo);

  // A binding of its own kind, run at every Sincronizar (it compares what it last showed).
  void Ligar(std::function<void()> sincronizar) { sincronizar_.push_back(std::move(sincronizar)); }

  // Carries every model change made since the last call to its widget.
  void Sincronizar();

 private:
  std::vector<std::function<void()>> sincronizar_;
};

}  // namespace quib
