#include <QCheckBox>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

#include "app/paginas.h"

namespace quib {

QFont FonteFixa() {
  QFont fonte("Courier New");
  fonte.setStyleHint(QFont::TypeWriter);
  fonte.setFixedPitch(true);
  if (!QFontInfo(fonte).fixedPitch()) {
    int tamanho = fonte.pointSize();
    fonte = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fonte.setPointSize(tamanho);
  }
  return fonte;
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
