#pragma once
// The notification-area icon of the main window: the program's icon with the tip
// "Quib01-Atualizador"; a double click shows the window, the right button pops the window's
// context menu at the cursor. One icon however often the window is minimised, and it stays when
// the window shows again; only an accepted close (or the window's end) removes it. Without a
// notification area the window minimises instead of hiding, so it stays reachable.
#include <QIcon>
#include <QObject>
#include <string>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace quib {

QIcon IconeDoPrograma();
// The same with a red disc: something is failing or behind.
QIcon IconeDeAviso();
QIcon DesenharIcone(bool aviso);

class TBandeja : public QObject {
  Q_OBJECT
 public:
  TBandeja(QWidget* janela, QMenu* menu);
  ~TBandeja() override;

  // "Minimizar": hides the window and shows the icon.
  void MinimizarParaBandeja();
  void Remover();
  bool IconeVisivel() const;
  QSystemTrayIcon* Icone() const { return icone_; }
  // The store's state: the icon with the warning disc when it is not in step, and the tip says
  // what ("Quib01-Atualizador" and the state line).
  void MostrarEstado(bool emDia, const std::string& resumo);
  // Whether the desktop has a notification area (replaceable by tests).
  bool (*bandejaDisponivel)() = nullptr;

  // The icon's callback: a double click, the right button.
  void AoDuploClique();
  void AoBotaoDireito();

 private:
  QWidget* janela_;
  QMenu* menu_;
  QSystemTrayIcon* icone_;
  bool emDia_ = true;
};

}  // namespace quib
