/*
 * Draws the program's icon in code and drives the tray icon. TBandeja owns one QSystemTrayIcon,
 * whose QObject parent is the window. The icon is shown when the window is minimised to the tray,
 * and its image changes when the store's state flips. Double clicks and context requests go back
 * to the window and its menu.
 */
#include "app/bandeja.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

namespace quib {

// Drawn here: the program ships no image files.
QIcon IconeDoPrograma() { return DesenharIcone(false); }

QIcon IconeDeAviso() { return DesenharIcone(true); }

QIcon DesenharIcone(bool aviso) {
  QIcon icone;
  // Three sizes go into one QIcon, so the platform can pick the one nearest the size it draws.
  for (int lado : {16, 32, 64}) {
    QPixmap figura(lado, lado);
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor("#1d4f91"));
    p.setPen(Qt::NoPen);
    // The corner radius is a sixth of the side: about 2.7 px at 16 and 10.7 px at 64.
    p.drawRoundedRect(QRectF(0, 0, lado, lado), lado / 6.0, lado / 6.0);
    QFont fonte = p.font();
    fonte.setBold(true);
    // The glyph is three quarters of the side in integer maths: 16 gives 12 px, 32 gives 24 and 64
    // gives 48.
    fonte.setPixelSize(lado * 3 / 4);
    p.setFont(fonte);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, lado, lado), Qt::AlignCenter, "Q");
    if (aviso) {  // something is wrong: a red disc with a white border in the corner
      p.setBrush(QColor("#d0281c"));
      p.setPen(QPen(Qt::white, lado / 16.0));
      // The disc starts at 45% of the side and spans 52% of it. On 64 px it covers 28.8 to 62.08,
      // inside the bottom-right corner.
      p.drawEllipse(QRectF(lado * 0.45, lado * 0.45, lado * 0.52, lado * 0.52));
    }
    icone.addPixmap(figura);
  }
  return icone;
}

TBandeja::TBandeja(QWidget* janela, QMenu* menu)
    : QObject(janela), janela_(janela), menu_(menu), icone_(new QSystemTrayIcon(IconeDoPrograma(), this)) {
  icone_->setToolTip("Quib01-Atualizador");
  connect(icone_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason motivo) {
    if (motivo == QSystemTrayIcon::DoubleClick) AoDuploClique();
    else if (motivo == QSystemTrayIcon::Context) AoBotaoDireito();
  });
}

TBandeja::~TBandeja() { Remover(); }

void TBandeja::MostrarEstado(bool emDia, const std::string& resumo) {
  // The image is rebuilt only when the state flips. The tip is set every time, because the summary
  // can change while the state stays the same.
  if (emDia_ != emDia) icone_->setIcon(emDia ? IconeDoPrograma() : IconeDeAviso());
  emDia_ = emDia;
  icone_->setToolTip(QString::fromStdString("Quib01-Atualizador\n" + resumo));
}

void TBandeja::MinimizarParaBandeja() {
  janela_->setWindowIcon(IconeDoPrograma());
  // When the test hook is set, it replaces the platform's own check.
  if (!(bandejaDisponivel ? bandejaDisponivel() : QSystemTrayIcon::isSystemTrayAvailable())) {
    janela_->showMinimized();
    return;
  }
  janela_->hide();
  icone_->show();  // a second minimise keeps the one icon
}

// The icon is only hidden, not destroyed, so the next minimise can show it again.
void TBandeja::Remover() { icone_->hide(); }
bool TBandeja::IconeVisivel() const { return icone_->isVisible(); }

void TBandeja::AoDuploClique() {
  janela_->showNormal();
  janela_->raise();
  janela_->activateWindow();
}

void TBandeja::AoBotaoDireito() { menu_->popup(QCursor::pos()); }

}  // namespace quib
