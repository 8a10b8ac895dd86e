// Page 2 "MovimentosSicronizar": the movement kinds, the pending dates with their counts, the
// resend of a date, and the pending-to-receive panel that the layout keeps hidden.
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/controle_por_nome.h"
#include "app/paginas.h"
#include "db/modulos.h"
#include "plataforma/datahora.h"
#include "sync/movimentos/catalogo_movimentos.h"
#include "sync/movimentos/pendentes.h"

namespace quib {
namespace {

// The date filter box, added after the kind boxes.
const CaixaDaPagina kSoDeHoje = {"cbSincronizarSoDeHoje", "Importar somente cadastros realizados hoje",
                                 &Controles::cbSincronizarSoDeHoje};

// The counts of the selected pending date: caption and field (value label "LblExp" + field).
struct Contagem {
  const char* legenda;
  const char* campo;
};
// Two entries name Clie01Circula, so the last entry's label name gets an extra "2" and each label
// has a name of its own. NovoPainelDeContagens lays out the 16 entries in two columns of eight.
const Contagem kContagens[] = {
    {"Fundo caixa", "Pedi01_TipoG"}, {"Vendas", "Pedi01_Tipo1"},    {"Dev.clientes", "Pedi01_Tipo5"},
    {"Transferências", "Pedi01_Tipo3"}, {"Desp/C.Pagar", "Paga01"}, {"Vales", "Vales"},
    {"Depósito", "MovContas"},        {"Fech. caixa", "Cheq01"},     {"Circ. clientes", "Clie01Circula"},
    {"Compras", "Pedi01_Tipo2"},      {"Dev.Fabrica", "Pedi01_Tipo6"}, {"Cta. receber", "Rece01"},
    {"Notas", "Nota01"},              {"Mov. Itens", "Movi01"},       {"Hist. Pagar", "Historico_Paga01"},
    {"Circulação Cli.", "Clie01Circula"},
};

// A pending grid: the operator cannot delete a pending row with Ctrl+Delete.
class TGradePendentes : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;

 protected:
  // Only Ctrl+Delete with no other modifier is swallowed. Every other key, Delete alone included,
  // goes on to QTableWidget.
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::ControlModifier) {
      e->accept();
      return;
    }
    QTableWidget::keyPressEvent(e);
  }
};

// Returns null until the modules exist, so a binding run before start-up shows nothing instead of
// reaching a table.
MemTable* Pendentes(TDestinoAtualizacao destino) {
  return ModulosCriados() ? &TabelaPendentes(destino) : nullptr;
}

// The selected row's counts into the panel's value labels; empty for null or no row.
void MostrarContagens(QWidget* painel, MemTable* tabela) {
  // Each value label is found by the name NovoPainelDeContagens gave it. The cell comes from the
  // current row (RecNo is 1-based) in the column named by the field. A missing or empty table, a
  // missing column or a null cell each give an empty label.
  const bool comLinha = tabela && !tabela->IsEmpty();
  for (size_t i = 0; i < std::size(kContagens); ++i) {
    const char* campo = kContagens[i].campo;
    auto* valor = ControlePorNome<QLabel>(painel, QString("LblExp") + campo + (i + 1 == std::size(kContagens) ? "2" : ""));
    const int coluna = comLinha ? tabela->FindFieldIndex(campo) : -1;
    const fb::Cell vazio;
    const fb::Cell& c = coluna < 0 ? vazio : tabela->CellAt(tabela->RecNo() - 1, coluna);
    valor->setText(fb::IsNull(c) ? QString() : QString::number(fb::CellAsInt64(c, fb::FieldKind::Integer)));
  }
}

// The grid shows the table's dates; its selection and the table's current row follow each other.
// `painel`, when given, shows the selected row's counts.
void LigarGrade(Montagem& m, QTableWidget* grade, TDestinoAtualizacao destino, QWidget* painel) {
  // What the grid last showed: the dates from column 0, the current row (0-based, -1 for none) and
  // every cell of that row.
  struct Visto {
    std::vector<double> datas;
    int linha = -1;
    std::vector<fb::Cell> valores;
  };
  // Shared by the binding and the selection handler, both of which outlive this function.
  auto visto = std::make_shared<Visto>();
  // Runs at every Sincronizar. It builds a fresh snapshot and touches the grid only when the
  // snapshot differs from the last one.
  m.ligacao.Ligar([grade, destino, painel, visto] {
    MemTable* tabela = Pendentes(destino);
    Visto agora;
    if (tabela && tabela->FieldCount() > 0) {
      for (int r = 0; r < tabela->RecordCount(); ++r) agora.datas.push_back(fb::CellAsDateTime(tabela->CellAt(r, 0), fb::FieldKind::Date));
      agora.linha = tabela->RecNo() - 1;
      if (agora.linha >= 0)
        for (int col = 0; col < tabela->FieldCount(); ++col) agora.valores.push_back(tabela->CellAt(agora.linha, col));
    }
    // Comparing the row's cells as well catches a change of counts while the same row stays
    // current.
    if (agora.datas == visto->datas && agora.linha == visto->linha && agora.valores == visto->valores) return;
    // Blocks the grid's signals so that setCurrentCell does not reach the handler below and write
    // the row back into the table.
    QSignalBlocker bloqueio(grade);
    // Rows are rebuilt only when the dates changed, so a move of the current row keeps the grid's
    // items.
    if (agora.datas != visto->datas) {
      grade->setRowCount(static_cast<int>(agora.datas.size()));
      for (size_t r = 0; r < agora.datas.size(); ++r)
        grade->setItem(static_cast<int>(r), 0, new QTableWidgetItem(QString::fromStdString(FormatarData(agora.datas[r]))));
    }
    // With no current row the value is -1, which clears the grid's current cell.
    grade->setCurrentCell(agora.linha, 0);
    if (painel) MostrarContagens(painel, tabela);
    *visto = std::move(agora);
  });
  // The operator's selection moves the table's current row. A missing table, or a row outside the
  // table, is ignored.
  QObject::connect(grade, &QTableWidget::currentCellChanged, grade, [destino, painel, visto](int linha) {
    MemTable* tabela = Pendentes(destino);
    if (!tabela || linha < 0 || linha >= tabela->RecordCount()) return;
    // Grid rows are 0-based and table records 1-based, so row 2 is record 3.
    tabela->SetRecNo(linha + 1);
    visto->linha = linha;  // a later move of the core's is then seen as one
    if (painel) MostrarContagens(painel, tabela);
  });
}

QTableWidget* NovaGradeDePendentes(const char* nome, QWidget* pai) {
  // One column and no rows; LigarGrade fills the rows later.
  auto* grade = new TGradePendentes(0, 1, pai);
  grade->setObjectName(nome);
  grade->setHorizontalHeaderLabels({QString::fromUtf8("Movimentações \r\npendentes")});
  grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grade->setSelectionBehavior(QAbstractItemView::SelectRows);
  grade->setSelectionMode(QAbstractItemView::SingleSelection);
  grade->verticalHeader()->hide();
  grade->horizontalHeader()->setStretchLastSection(true);
  return grade;
}

// A pending grid with its "Todas" box and its command under it.
QWidget* NovoPainelDePendentes(Montagem& m, const char* nome, const char* grade, const CaixaDaPagina& todas,
                               const ComandoDaPagina& comando, QWidget* pai) {
  auto* painel = new QWidget(pai);
  painel->setObjectName(nome);
  auto* coluna = new QVBoxLayout(painel);
  coluna->setContentsMargins(0, 0, 0, 0);
  // The grid takes the panel's spare height, with the box and the command in a row beneath it.
  coluna->addWidget(NovaGradeDePendentes(grade, painel), 1);
  auto* linha = new QHBoxLayout();
  linha->addWidget(NovaCaixa(m, todas, painel));
  linha->addWidget(NovoComando(m, comando, painel));
  coluna->addLayout(linha);
  return painel;
}

QWidget* NovoPainelDeContagens(Montagem& m, QWidget* pai) {
  auto* painel = new QGroupBox("Exp. pendente", pai);
  painel->setObjectName("PnlExportDados_Dados");
  auto* grade = new QGridLayout(painel);
  grade->setVerticalSpacing(1);
  // Rows per column round up: 16 counts give 8 rows, with counts 0 to 7 in columns 0 and 1 and
  // counts 8 to 15 in columns 2 and 3.
  const int linhas = (std::size(kContagens) + 1) / 2;
  for (size_t i = 0; i < std::size(kContagens); ++i) {
    const auto& c = kContagens[i];
    auto* valor = new QLabel(painel);
    valor->setObjectName(QString("LblExp") + c.campo + (i + 1 == std::size(kContagens) ? "2" : ""));
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valor->setMinimumWidth(32);  // four digits: the page has no room to spare beside the kinds
    const int linha = i % linhas, coluna = 2 * (i / linhas);
    grade->addWidget(new QLabel(QString::fromUtf8(c.legenda), painel), linha, coluna);
    grade->addWidget(valor, linha, coluna + 1);
  }
  QSizePolicy politica = painel->sizePolicy();
  politica.setRetainSizeWhenHidden(true);  // the page keeps its shape while no date is pending
  painel->setSizePolicy(politica);
  // Bound as a command, so the model decides whether the panel is enabled and shown.
  m.ligacao.Ligar(m.controles.PnlExportDados_Dados, painel);
  return painel;
}

QWidget* NovoPainelDeReenvio(Montagem& m, QWidget* pai) {
  auto* painel = new QGroupBox("Liberar o  reenvio do movimento", pai);
  painel->setObjectName("PnlMoviReenvio");
  auto* linha = new QHBoxLayout(painel);
  linha->addWidget(new QLabel("Data", painel));
  auto* data = new QDateEdit(painel);
  data->setObjectName("edtMoviReenvioData");
  data->setDisplayFormat("dd.MM.yyyy");
  data->setCalendarPopup(true);
  // Bound both ways, so the operator's date reaches the model as soon as it changes.
  m.ligacao.Ligar(m.controles.edtMoviReenvioData, data);
  linha->addWidget(data);
  linha->addWidget(NovoComando(m, {"btnMoviReevioConf", "Confimar", &Controles::btnMoviReevioConf}, painel));
  linha->addStretch();
  return painel;
}

}  // namespace

QWidget* CriarPaginaMovimentos(Montagem& m, QWidget* pai) {
  auto* pagina = new QWidget(pai);
  pagina->setObjectName("MovimentosSicronizar");
  auto* coluna = new QVBoxLayout(pagina);
  coluna->setContentsMargins(0, 0, 0, 0);
  // The Voltar entry names no model member, and the entry with two null pointers ends the list.
  coluna->addWidget(NovoCabecalho(
      m, "PnlCabecalhoMovimentos",
      {{"SpeedButton4", "&Voltar"},
       {"BtnSincronizarMovimentosExportar", "&Enviar movimentos", &Controles::BtnSincronizarMovimentosExportar},
       {"BtnSincronizarMovimentosImportar", "&Importar movimentos", &Controles::BtnSincronizarMovimentosImportar},
       {nullptr, nullptr}},
      pagina));

  auto* corpo = new QHBoxLayout();
  corpo->setContentsMargins(8, 4, 8, 4);
  auto* tipos = new QGroupBox("Movimentos", pagina);
  tipos->setObjectName("GrpSicronizarTipos");
  auto* lista = new QVBoxLayout(tipos);
  lista->setSpacing(0);
  // One box per movement kind, in kind order, then the date filter.
  for (int tipo = 0; tipo < kQuantidadeTiposMovimento; ++tipo) {
    const TTipoCatalogo& t = TipoDoCatalogo(tipo);
    lista->addWidget(NovaCaixa(m, {t.nomeCaixa, t.legenda, t.caixa}, tipos));
  }
  lista->addWidget(NovaCaixa(m, kSoDeHoje, tipos));
  // The fifteen boxes are taller than the room the window leaves the page: they scroll rather
  // than squeeze into each other.
  auto* rolagem = new QScrollArea(pagina);
  rolagem->setObjectName("ScrSicronizarTipos");
  rolagem->setFrameShape(QFrame::NoFrame);
  rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rolagem->setWidget(tipos);
  rolagem->setWidgetResizable(true);
  // With horizontal scrolling off, this minimum width leaves room for the boxes plus the vertical
  // scroll bar, so no box is cut.
  rolagem->setMinimumWidth(tipos->sizeHint().width() + rolagem->verticalScrollBar()->sizeHint().width());
  corpo->addWidget(rolagem);

  corpo->addWidget(NovoPainelDePendentes(
      m, "PnlMovExportar", "DBGridMovExportar",
      {"cbMovimentoExportarAll", "Todas", &Controles::cbMovimentoExportarAll},
      {"BtnSincronizarMovimentosExportarTodos", "E&nviar", &Controles::BtnSincronizarMovimentosExportarTodos},
      pagina));
  // The receiving panel's command names no model member, and the panel starts hidden.
  auto* recebimento = NovoPainelDePendentes(
      m, "PnlMovImportar", "DBGridMovImportar",
      {"cbMovimentoImportarAll", "Todas", &Controles::cbMovimentoImportarAll},
      {"BtnSincronizarMovimentosImportarTodos", "&Receber"}, pagina);
  recebimento->hide();
  corpo->addWidget(recebimento);

  auto* direita = new QVBoxLayout();
  QWidget* contagens = NovoPainelDeContagens(m, pagina);
  // The grids are looked up by name once their panels exist. The sending grid drives the counts
  // panel; the receiving grid has none.
  LigarGrade(m, ControlePorNome<QTableWidget>(pagina, "DBGridMovExportar"), daLojaParaEcritorio, contagens);
  LigarGrade(m, ControlePorNome<QTableWidget>(recebimento, "DBGridMovImportar"), daEscritorioParaLoja, nullptr);
  direita->addWidget(contagens);
  direita->addStretch();
  direita->addWidget(NovoPainelDeReenvio(m, pagina));
  corpo->addLayout(direita, 1);
  coluna->addLayout(corpo, 1);
  // The units the office refused on their last try, by name (filled by the window's state).
  auto* recusadas = new QLabel(pagina);
  recusadas->setObjectName("LblUnidadesRecusadas");
  recusadas->setWordWrap(true);
  recusadas->setVisible(false);
  coluna->addWidget(recusadas);
  return pagina;
}

}  // namespace quib
