#include <cmath>

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

#include "app/paginas.h"

namespace quib {

// Measured rather than taken from the font's own flag: a face standing in for Courier New may be
// fixed-width without saying so, and a system "fixed" font may not be.
bool LarguraFixa(const QFont& fonte) {
  const QFontMetricsF medidas(fonte);
  const qreal largura = medidas.horizontalAdvance(QStringLiteral("iiii"));
  for (const char* texto : {"WWWW", "llll", "MMMM", "0000", "...."}) {
    if (std::abs(medidas.horizontalAdvance(QString::fromLatin1(texto)) - largura) > 0.01) return false;
  }
  return largura > 0;
}

// Courier New where it really is fixed-width, then the system's fixed font, then DejaVu Sans Mono,
// which the install script puts on every machine.
QFont FonteFixa() {
  QFont courier(QStringLiteral("Courier New"));
  courier.setStyleHint(QFont::TypeWriter);
  const int tamanho = courier.pointSize();
  QFont sistema = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  sistema.setPointSize(tamanho);
  QFont dejavu(QStringLiteral("DejaVu Sans Mono"));
  dejavu.setStyleHint(QFont::TypeWriter);
  dejavu.setPointSize(tamanho);
  for (const QFont& fonte : {courier, sistema, dejavu}) {
    if (LarguraFixa(fonte)) return fonte;
  }
  return dejavu;
}

QCheckBox* NovaCaixa(Montagem& m, const CaixaDaPagina& c, QWidget* pai) {
  auto* caixa = new QCheckBox(QString::fromUtf8(c.legenda), pai);
  caixa->setObjectName(c.nome);
  m.ligacao.Ligar(m.controles.*c.membro, caixa);
  return caixa;
}

QToolButton* NovoComando(Montagem& m, const ComandoDaPagina& c, QWidget* pai) {
  auto* botao = new QToolButton(pai);
  botao->setObjectName(c.nome);
  botao->setText(QString::fromUtf8(c.legenda));
  botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
  botao->setMinimumWidth(84);
  if (c.membro) m.ligacao.Ligar(m.controles.*c.membro, botao);
  return botao;
}

QFrame* NovoCabecalho(Montagem& m, const char* nome, std::initializer_list<ComandoDaPagina> comandos,
                      QWidget* pai) {
  auto* faixa = new QFrame(pai);
  faixa->setObjectName(nome);
  faixa->setProperty("cabecalho", true);
  auto* linha = new QHBoxLayout(faixa);
  linha->setContentsMargins(4, 2, 4, 2);
  linha->setSpacing(2);
  for (const auto& c : comandos) {
    if (!c.nome) {
      linha->addStretch();
      continue;
    }
    QToolButton* botao = NovoComando(m, c, faixa);
    botao->setAutoRaise(true);
    linha->addWidget(botao);
  }
  return faixa;
}

}  // namespace quib
