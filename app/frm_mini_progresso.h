#pragma once
// The small progress window that stands in for the progress panel while the main window sits in
// the notification area: borderless, always on top, in the bottom-right corner of the screen.
#include <QWidget>

class QLabel;
class QProgressBar;

namespace quib {

class TFrmMiniProgresso : public QWidget {
  Q_OBJECT
 public:
  TFrmMiniProgresso();

  // Top = screen height − own height − 60, left = screen width − own width − 20.
  void PosicionarNoCanto();
  // Shows the window and waits until the window system has put it on the screen: an operation
  // holds the interface thread, and what is painted before that never shows.
  void MostrarNaTela();

  QLabel* Lbl_Cliente;
  QProgressBar* GaugeImportacao;
};

}  // namespace quib
