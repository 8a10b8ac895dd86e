#include "app/titulo_aplicacao.h"

#include <QGuiApplication>
#include <QWidget>

#include "app/instancia_unica.h"

namespace quib {
namespace {
bool gTituloDefinido = false;
}

void DefinirTituloDaAplicacao() {
  QGuiApplication::setApplicationDisplayName(QString::fromUtf8(kTituloAplicacao));
  gTituloDefinido = true;
}

// Qt appends the title when a window's caption goes to the window system, which happens when the
// native window is made: with the title set aside for that moment, the caption goes alone.
void CriarComLegendaPropria(QWidget* janela) {
  if (!gTituloDefinido) {
    janela->winId();
    return;
  }
  QGuiApplication::setApplicationDisplayName(QString());
  janela->winId();
  QGuiApplication::setApplicationDisplayName(QString::fromUtf8(kTituloAplicacao));
}

}  // namespace quib
