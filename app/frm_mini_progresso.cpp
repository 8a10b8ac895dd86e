/*
 * Builds a small frameless, always-on-top tool window that holds a bold centred label over a thin
 * bar, and shows it without taking focus. The constructor lays out the widgets. PosicionarNoCanto
 * places the window near the bottom-right of the primary screen. MostrarNaTela shows it and waits
 * until it is on the screen.
 */
#include "app/frm_mini_progresso.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "app/eventos_tela.h"
#include "app/medidor.h"
#include "app/titulo_aplicacao.h"

namespace quib {

TFrmMiniProgresso::TFrmMiniProgresso()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus) {
  setObjectName("FrmMiniProgresso");
  setWindowTitle("Progresso");
  setAttribute(Qt::WA_ShowWithoutActivating);
  // The width of 254 fits the 252-wide bar plus the 1-pixel side margins of the column. Of the 20
  // pixels of height, the bar takes 7 and the stretching label takes the rest.
  setFixedSize(254, 20);
  // An opaque silver box: a see-through background needs a compositor, and without one the
  // window system shows black behind the dark title.
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
  paleta.setColor(QPalette::WindowText, Qt::black);
  setPalette(paleta);
  setAutoFillBackground(true);

  Lbl_Cliente = new QLabel(this);
  Lbl_Cliente->setObjectName("Lbl_Cliente");
  Lbl_Cliente->setAlignment(Qt::AlignCenter);
  QFont fonte = Lbl_Cliente->font();
  fonte.setPointSize(7);
  fonte.setBold(true);
  Lbl_Cliente->setFont(fonte);

  GaugeImportacao = new QProgressBar(this);
  GaugeImportacao->setObjectName("GaugeImportacao");
  GaugeImportacao->setTextVisible(false);
  GaugeImportacao->setFixedSize(252, 7);
  AjustarMedidor(GaugeImportacao, 0, 100);

  auto* coluna = new QVBoxLayout(this);
  coluna->setContentsMargins(1, 0, 1, 0);
  coluna->setSpacing(0);
  coluna->addWidget(Lbl_Cliente, 1);
  coluna->addWidget(GaugeImportacao);
}

void TFrmMiniProgresso::PosicionarNoCanto() {
  QScreen* tela = QGuiApplication::primaryScreen();
  if (!tela) return;
  const QRect r = tela->geometry();
  // This uses the full screen geometry, not the available area. For example, a 1920x1080 screen at
  // the origin puts the 254x20 window at x = 1920 - 254 - 20 = 1646 and y = 1080 - 20 - 60 = 1000.
  // With no primary screen, the window stays where it is.
  move(r.x() + r.width() - width() - 20, r.y() + r.height() - height() - 60);
}

void TFrmMiniProgresso::MostrarNaTela() {
  CriarComLegendaPropria(this);
  show();
  AguardarExposicao(this);
}

}  // namespace quib
