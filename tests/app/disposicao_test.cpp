// The fixed-size main window gives every control the room it needs, on every page and tab, with
// and without the progress panel. Run again at 150 % (QT_SCALE_FACTOR=1.5, tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "app/frm_atual_dad.h"
#include "app/programa.h"

namespace quib {
namespace {

// The parts of a grid or a memo (headers, scroll bars) are the view's own business.
bool DentroDeUmaLista(const QWidget* w, const QWidget* ate) {
  for (const QWidget* p = w->parentWidget(); p && p != ate; p = p->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QPlainTextEdit*>(p)) return true;
  return false;
}

// Content that scrolls is cut by its viewport on purpose.
bool Rolagem(const QWidget* w) {
  const auto* area = w->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) : nullptr;
  return area && area->viewport() == w;
}

bool Controle(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         (qobject_cast<const QLabel*>(w) && !static_cast<const QLabel*>(w)->text().isEmpty());
}

// Each visible control: not lower than it needs, and inside every widget that holds it.
void ConferirControles(QWidget* area, const std::string& onde) {
  QCoreApplication::processEvents();
  for (QWidget* w : area->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(area) || !Controle(w) || DentroDeUmaLista(w, area)) continue;
    const std::string nome = onde + " / " + (w->objectName().isEmpty() ? w->metaObject()->className()
                                                                         : w->objectName().toStdString());
    EXPECT_GE(w->height(), w->minimumSizeHint().height()) << nome;
    EXPECT_GE(w->width(), w->minimumSizeHint().width()) << nome;
    for (QWidget* pai = w->parentWidget(); pai; pai = pai->parentWidget()) {
      const QRect dentro(w->mapTo(pai, QPoint(0, 0)), w->size());
      if (Rolagem(pai)) break;
      EXPECT_TRUE(pai->rect().contains(dentro))
          << nome << " sai de " << pai->metaObject()->className() << " " << pai->objectName().toStdString();
      if (pai == area) break;
    }
  }
}

// No two visible widgets side by side in one parent cover each other (a row wider than its room).
void ConferirSobreposicoes(QWidget* area, const std::string& onde) {
  for (QWidget* w : area->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(area) || DentroDeUmaLista(w, area) || w->isWindow()) continue;
    for (QObject* o : w->children()) {
      auto* a = qobject_cast<QWidget*>(o);
      if (!a || !a->isVisibleTo(area) || a->isWindow()) continue;
      for (QObject* p : w->children()) {
        auto* b = qobject_cast<QWidget*>(p);
        if (!b || b <= a || !b->isVisibleTo(area) || b->isWindow()) continue;
        EXPECT_FALSE(a->geometry().intersects(b->geometry()))
            << onde << ": " << a->objectName().toStdString() << " (" << a->metaObject()->className() << ") e "
            << b->objectName().toStdString() << " (" << b->metaObject()->className() << ")";
      }
    }
  }
}

TEST(DisposicaoTest, NenhumControleApertadoNemCortadoEmNenhumaPagina) {
  TFrmAtualDad janela;
  InstalarJanela(janela);
  janela.show();
  for (bool progresso : {false, true}) {
    janela.InicializarBarrasdePrograsso(progresso, progresso ? "Importando Produto" : "", 1, 2);
    for (int pagina = 0; pagina < 4; ++pagina) {
      janela.MostrarPagina(pagina);
      const std::string onde = "página " + std::to_string(pagina) + (progresso ? " com progresso" : "");
      const auto abas = janela.centralWidget()->findChildren<QTabWidget*>();
      ConferirControles(janela.centralWidget(), onde);
      ConferirSobreposicoes(janela.centralWidget(), onde);
      for (QTabWidget* t : abas) {
        if (!t->isVisibleTo(janela.centralWidget())) continue;
        for (int i = 0; i < t->count(); ++i) {
          t->setCurrentIndex(i);
          ConferirControles(janela.centralWidget(), onde + " aba " + t->tabText(i).toStdString());
          ConferirSobreposicoes(janela.centralWidget(), onde + " aba " + t->tabText(i).toStdString());
        }
      }
    }
  }
  janela.InicializarBarrasdePrograsso(false, "", 0, 0);
  DefinirJanela(nullptr);
}

}  // namespace
}  // namespace quib
