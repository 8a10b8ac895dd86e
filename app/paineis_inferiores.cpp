// Below the notebook, on every page: the SQL memo, the progress panel and the status panel.
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/paginas.h"

namespace quib {
namespace {

// Pairs a countdown label's object name with the Controles member that the label is bound to.
struct Contador {
  const char* nome;
  Rotulo Controles::*membro;
};
// The Receber group's labels: two of them, which fill a single column when the group has 4 rows.
const Contador kReceber[] = {
    {"LblTimerProd01Import", &Controles::LblTimerProd01Import},
    {"LblTimerUsuarioImport", &Controles::LblTimerUsuarioImport},
};
// The Enviar group's seven labels. With 4 rows they fill two columns, 4 in the first and 3 in the
// second.
const Contador kEnviar[] = {
    {"LblTimerEnviarPedi01TpG", &Controles::LblTimerEnviarPedi01TpG},
    {"LblTimerEnviarPedi01Tp1", &Controles::LblTimerEnviarPedi01Tp1},
    {"LblTimerEnviarPedi01Tp5", &Controles::LblTimerEnviarPedi01Tp5},
    {"LblTimerEnviarPaga01DespLoja", &Controles::LblTimerEnviarPaga01DespLoja},
    {"LblTimerEnviarDeposito", &Controles::LblTimerEnviarDeposito},
    {"LblTimerEnviarCheq01", &Controles::LblTimerEnviarCheq01},
    {"LblTimerEnviarClie01Circula", &Controles::LblTimerEnviarClie01Circula},
};

// A group of countdown labels in a fixed-width font, filled column by column.
template <size_t N>
QGroupBox* NovoGrupoDeContadores(Montagem& m, const char* titulo, const Contador (&contadores)[N],
                                 int linhas, QWidget* pai) {
  auto* grupo = new QGroupBox(titulo, pai);
  // The object name joins "GrpTimer" and the title, e.g. "Receber" gives GrpTimerReceber.
  grupo->setObjectName(QString("GrpTimer") + titulo);
  auto* grade = new QGridLayout(grupo);
  grade->setContentsMargins(6, 2, 6, 2);
  grade->setVerticalSpacing(0);
  grade->setHorizontalSpacing(16);
  grade->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  for (size_t i = 0; i < N; ++i) {
    auto* rotulo = new QLabel(grupo);
    rotulo->setObjectName(contadores[i].nome);
    rotulo->setFont(FonteFixa());
    // Reserves the width of 25 'X' characters in the fixed font, so the grid does not shift as a
    // countdown's text grows or shrinks within that width.
    rotulo->setMinimumWidth(QFontMetrics(rotulo->font()).horizontalAdvance(QString(25, 'X')));
    // Binds the label to its Controles member through the page's LigacaoControles.
    m.ligacao.Ligar(m.controles.*contadores[i].membro, rotulo);
    // Fills column by column: with linhas = 4, index 5 goes to row 1, column 1.
    grade->addWidget(rotulo, i % linhas, i / linhas);
  }
  return grupo;
}

}  // namespace

QWidget* CriarMemo2(QWidget* pai) {
  auto* memo2 = new QPlainTextEdit(pai);
  memo2->setObjectName("Memo2");
  memo2->setReadOnly(true);
  memo2->setFont(FonteFixa());
  // A fixed height of 46 px keeps this memo small under the notebook on every page.
  memo2->setFixedHeight(46);
  return memo2;
}

QWidget* CriarPainelProgresso(Montagem& m, QWidget* pai) {
  auto* painel = new QFrame(pai);
  painel->setObjectName("PnlProgressBar");
  painel->setFrameShape(QFrame::StyledPanel);
  auto* coluna = new QVBoxLayout(painel);
  coluna->setContentsMargins(6, 2, 6, 3);
  coluna->setSpacing(1);
  auto* titulo = new QLabel(painel);
  titulo->setObjectName("Lbl_Cliente");
  titulo->setAlignment(Qt::AlignCenter);
  auto* medidor = new QProgressBar(painel);
  medidor->setObjectName("GaugeImportacao");
  medidor->setFixedHeight(14);
  coluna->addWidget(titulo);
  coluna->addWidget(medidor);
  // Nothing moves when the panel or its gauge comes and goes.
  for (QWidget* w : {static_cast<QWidget*>(painel), static_cast<QWidget*>(medidor)}) {
    QSizePolicy politica = w->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    w->setSizePolicy(politica);
  }
  // Only the frame is bound to Controles::PnlProgressBar; the title label and the gauge get only
  // their object names here.
  m.ligacao.Ligar(m.controles.PnlProgressBar, painel);
  return painel;
}

QWidget* CriarPainelStatus(Montagem& m, QWidget* pai) {
  auto* painel = new QFrame(pai);
  painel->setObjectName("PnlStatus");
  auto* coluna = new QVBoxLayout(painel);
  coluna->setContentsMargins(0, 0, 0, 0);
  coluna->setSpacing(2);
  auto* mensagem = new QLabel(painel);
  mensagem->setObjectName("LblMsgUser");
  // Copies the label's current font before turning it bold, so the family and size stay those of
  // the style.
  QFont negrito = mensagem->font();
  negrito.setBold(true);
  mensagem->setFont(negrito);
  coluna->addWidget(mensagem);
  auto* grupos = new QHBoxLayout();
  // Receber's two labels take one column. Enviar gets stretch 1, so it takes the width left over.
  grupos->addWidget(NovoGrupoDeContadores(m, "Receber", kReceber, 4, painel));
  grupos->addWidget(NovoGrupoDeContadores(m, "Enviar", kEnviar, 4, painel), 1);
  coluna->addLayout(grupos);
  return painel;
}

}  // namespace quib
