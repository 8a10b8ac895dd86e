/*
 * Builds the main window in code, finds its widgets again by name, and serves as the core's Janela
 * for the log, progress, message boxes and cursor. The control model in `controles` reaches the
 * widgets through LigacaoControles. This happens when the loop goes idle, and explicitly during
 * operations, when no loop turns. During progress, repaints are forced and window-system events
 * are let through at most every kVoltaDaTelaMs. While the window is hidden, progress also goes to
 * a small separate window.
 */
#include "app/frm_atual_dad.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/bandeja.h"
#include "app/comandos_janela.h"
#include "app/controle_por_nome.h"
#include "app/eventos_tela.h"
#include "app/frm_mini_progresso.h"
#include "app/frm_senha.h"
#include "app/ligacao_controles.h"
#include "app/medidor.h"
#include "app/pagina_configuracao.h"
#include "app/paginas.h"
#include "app/titulo_aplicacao.h"
#include "plataforma/arquivo_log.h"
#include "plataforma/formatos.h"
#include "sync/comandos.h"
#include "update/atualizacao.h"

namespace quib {
namespace {

// The style rules are keyed by object names and by the "cabecalho" property that page headers set.
const char* const kEstilo = R"(
QFrame[cabecalho="true"] { background: #dde5ee; border-bottom: 1px solid #a9b8c8; }
QFrame#PnlProgressBar { background: #f3f5f8; }
QLabel#LblMsgUser { color: #1d4f91; }
)";

}  // namespace

TFrmAtualDad::TFrmAtualDad(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  // The model is filled first, because every page constructor binds its widgets into it through
  // Montagem.
  controles = Controles::DoLayout();
  setObjectName("FrmAtualDad");
  setWindowTitle("Atualizador de Dados");
  ligacao_ = new LigacaoControles(this);
  Montagem m{controles, *ligacao_};

  auto* central = new QWidget(this);
  auto* coluna = new QVBoxLayout(central);
  coluna->setContentsMargins(6, 6, 6, 6);
  coluna->setSpacing(4);
  notebook_ = new QStackedWidget(central);
  notebook_->setObjectName("Notebook1");
  notebook_->setFrameShape(QFrame::StyledPanel);
  // The insertion order must match the Pagina enum: principal 0, receber 1, movimentos 2,
  // configuração 3.
  notebook_->addWidget(CriarPaginaPrincipal(m, notebook_));
  notebook_->addWidget(CriarPaginaReceber(m, notebook_));
  notebook_->addWidget(CriarPaginaMovimentos(m, notebook_));
  paginaConfiguracao_ = new TPaginaConfiguracao(controles, *ligacao_, notebook_);
  notebook_->addWidget(paginaConfiguracao_);
  // "Salvar" and "&Cancelar" go back to the log page.
  connect(paginaConfiguracao_, &TPaginaConfiguracao::Voltar, this, [this] { MostrarPagina(pgPrincipal); });
  coluna->addWidget(notebook_, 1);
  coluna->addWidget(CriarMemo2(central));
  coluna->addWidget(CriarPainelProgresso(m, central));
  coluna->addWidget(CriarPainelStatus(m, central));
  setCentralWidget(central);
  setStyleSheet(kEstilo);

  // These lookups run after the construction, so a missing name throws from this constructor.
  memo1_ = ControlePorNome<QPlainTextEdit>(this, "Memo1");
  memo2_ = ControlePorNome<QPlainTextEdit>(this, "Memo2");
  pnlProgressBar_ = ControlePorNome<QWidget>(this, "PnlProgressBar");
  // Found under the progress panel, so a widget with the same name elsewhere is never picked.
  lblCliente_ = ControlePorNome<QLabel>(pnlProgressBar_, "Lbl_Cliente");
  gauge_ = ControlePorNome<QProgressBar>(pnlProgressBar_, "GaugeImportacao");
  lblMsgUser_ = ControlePorNome<QLabel>(this, "LblMsgUser");
  cabecalhoReceber_ = ControlePorNome<QWidget>(this, "PnlCabecalhoReceber");
  AjustarMedidor(gauge_, 0, 100);

  MontarMenu();
  // The tray is created after the menu, because its right click pops up popupMenu1_.
  bandeja_ = new TBandeja(this, popupMenu1_);
  LigarNavegacao();
  LigarComandos(*this);
  // The size is fixed before centring, because Centralizar uses rect().
  setFixedSize(803, 526);
  Centralizar();

  // Whatever the core wrote into the model during a command shows once the loop goes idle.
  if (auto* despachante = QAbstractEventDispatcher::instance())
    connect(despachante, &QAbstractEventDispatcher::aboutToBlock, this,
            &TFrmAtualDad::SincronizarControles);
}

TFrmAtualDad::~TFrmAtualDad() {
  // The update worker reports to this window and may still rename or unpack: never go before it.
  AguardarAtualizacaoPrograma();
  // The global window port is cleared only while it still points at this window.
  if (&JanelaAtual() == static_cast<Janela*>(this)) DefinirJanela(nullptr);
  // The widgets and their bindings go while the control model they point into still exists.
  if (auto* despachante = QAbstractEventDispatcher::instance()) despachante->disconnect(this);
  delete takeCentralWidget();
  delete ligacao_;
}

void TFrmAtualDad::MontarMenu() {
  popupMenu1_ = new QMenu(this);
  popupMenu1_->setObjectName("PopupMenu1");
  popupMenu1_->addAction("Mostrar Tela")->setObjectName("MostrarTela1");
  popupMenu1_->addSeparator();
  popupMenu1_->addAction("Receber cadastos")->setObjectName("Recebercadastos1");
  popupMenu1_->addAction("Enviar movimento")->setObjectName("EnviarmovimentoNovo1");
  // With CustomContextMenu, a right click emits customContextMenuRequested with a window point,
  // which is mapped to the screen for the popup.
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { popupMenu1_->popup(mapToGlobal(p)); });
}

// The page switches; the commands that run work are wired by LigarComandos.
void TFrmAtualDad::LigarNavegacao() {
  const std::pair<const char*, int> navegacao[] = {
      {"SpeedButton10", pgConfiguracao}, {"SpeedButton2", pgReceberCadastros},
      {"BtnVoltar", pgPrincipal},        {"SpeedButton4", pgPrincipal}};
  for (const auto& [nome, pagina] : navegacao)
    connect(ControlePorNome<QAbstractButton>(this, nome), &QAbstractButton::clicked, this,
            [this, pagina = pagina] { MostrarPagina(pagina); });
  connect(ControlePorNome<QAction>(popupMenu1_, "MostrarTela1"), &QAction::triggered, this,
          &TFrmAtualDad::MostrarTela);
  connect(ControlePorNome<QAbstractButton>(this, "BtnMinimizarParaBandeija"), &QAbstractButton::clicked, this,
          &TFrmAtualDad::MinimizarParaBandeja);
  connect(ControlePorNome<QAbstractButton>(this, "SpeedButton5"), &QAbstractButton::clicked, this, &QWidget::close);
}

void TFrmAtualDad::MinimizarParaBandeja() { bandeja_->MinimizarParaBandeja(); }

GanchosDeInicio TFrmAtualDad::Ganchos() {
  // Clear the log, show a page, show the window, minimise to the tray, in the order
  // GanchosDeInicio takes them.
  return {[this] { memo1_->clear(); }, [this](int pagina) { MostrarPagina(pagina); }, [this] { MostrarTela(); },
          [this] { MinimizarParaBandeja(); }};
}

void TFrmAtualDad::closeEvent(QCloseEvent* evento) {
  // The event is ignored first, so every early return below leaves the window open.
  evento->ignore();
  // The model's enabled flag on SpeedButton5 also serves as the idle signal.
  if (TOcupado::Ocupado() || !controles.SpeedButton5.enabled) return;  // an operation runs
  if (senha_) {
    CriarComLegendaPropria(senha_);
    if (senha_->exec() != QDialog::Accepted) return;
  }
  bandeja_->Remover();
  evento->accept();
  // Accepting closes the window, and quit ends the event loop and with it the program.
  QCoreApplication::quit();
}

void TFrmAtualDad::Centralizar() {
  // Centred on the primary screen's available area. For 1920x1040 the centre is (960,520);
  // rect().center() of 803x526 is (401,262), so the window moves to (559,258). With no screen, the
  // window stays where it is.
  if (QScreen* tela = QGuiApplication::primaryScreen())
    move(tela->availableGeometry().center() - rect().center());
}

void TFrmAtualDad::MostrarPagina(int indice) { notebook_->setCurrentIndex(indice); }
int TFrmAtualDad::PaginaAtual() const { return notebook_->currentIndex(); }

void TFrmAtualDad::MostrarTela() {
  showNormal();
  raise();
  activateWindow();
}

void TFrmAtualDad::SincronizarControles() { ligacao_->Sincronizar(); }

void TFrmAtualDad::AddLog(const std::string& pTextLog, bool pPularLinha) {
  ArquivoDeLog().Escrever(pTextLog);
  // A blank line is added only when asked for and when the memo already has text, so the first
  // entry never starts with a gap.
  if (pPularLinha && !memo1_->document()->isEmpty()) memo1_->appendPlainText("");
  // The file gets the raw text, and the memo gets the line as LinhaDeLog formats it.
  memo1_->appendPlainText(QString::fromStdString(LinhaDeLog(pTextLog)));
  memo1_->verticalScrollBar()->setValue(memo1_->verticalScrollBar()->maximum());
}

void TFrmAtualDad::InicializarBarrasdePrograsso(bool pHabilita, const std::string& pTitulo, int pProgresso,
                                                int pQtMaxRegistro) {
  // Read before the gauge changes, because it decides how much gets repainted.
  const bool emZero = MedidorEmZero(gauge_);
  const QString texto = QString::fromStdString(TextoDeProgresso(pTitulo, pProgresso, pQtMaxRegistro));

  controles.PnlProgressBar.visible = pHabilita;
  // Synced at once, since no loop turns to show the panel's new visibility.
  SincronizarControles();
  lblCliente_->setText(texto);
  // With no title or a negative progress, only the text shows.
  gauge_->setVisible(!pTitulo.empty() && pProgresso >= 0);
  AjustarMedidor(gauge_, pProgresso, pQtMaxRegistro);
  RepintarProgresso(emZero);

  // The small window mirrors progress only while the main window is hidden, as when it sits in the
  // tray.
  if (!isVisible())
    AtualizarMiniProgresso(pHabilita, pTitulo, texto, pProgresso, pQtMaxRegistro, emZero);
  DeixarATelaAndar();
}

void TFrmAtualDad::DefinirTituloProgresso(const std::string& pTitulo) {
  const QString texto = QString::fromStdString(pTitulo);
  lblCliente_->setText(texto);
  // Repainted only when the panel is on screen.
  if (!pnlProgressBar_->isHidden()) lblCliente_->repaint();
  if (miniProgresso_) {
    miniProgresso_->Lbl_Cliente->setText(texto);
    miniProgresso_->Lbl_Cliente->repaint();
  }
  DeixarATelaAndar();
}

// An operation reports its progress often: at most every kVoltaDaTelaMs the window system's
// events go through, so the windows repaint when uncovered and the timers' countdowns move.
void TFrmAtualDad::DeixarATelaAndar() {
  // Called at 0, 50, 150 and 210 ms, only the calls at 0 and 210 get through.
  if (voltaDaTela_.isValid() && voltaDaTela_.elapsed() < kVoltaDaTelaMs) return;
  voltaDaTela_.start();
  DeixarPassarEventosDaTela();
  SincronizarControles();  // what the timers' ticks wrote meanwhile
  PintarPendentes();
}

// No event loop runs while an operation works, so the progress is painted at once.
void TFrmAtualDad::RepintarProgresso(bool medidorEmZero) {
  if (!pnlProgressBar_->isHidden()) {
    pnlProgressBar_->layout()->activate();
    lblCliente_->repaint();
    gauge_->repaint();
    // When the gauge was at zero, the receive page's header is repainted as well, and so is the
    // whole window below.
    if (medidorEmZero) cabecalhoReceber_->repaint();
  }
  if (isVisible() && medidorEmZero) repaint();
}

void TFrmAtualDad::AtualizarMiniProgresso(bool pHabilita, const std::string& pTitulo, const QString& texto,
                                          int pProgresso, int pQtMaxRegistro, bool medidorEmZero) {
  // When progress ends, the small window is destroyed.
  if (!pHabilita) {
    miniProgresso_.reset();
    return;
  }
  // Created on the first progress, then positioned and shown only once.
  if (!miniProgresso_) {
    miniProgresso_ = std::make_unique<TFrmMiniProgresso>();
    miniProgresso_->PosicionarNoCanto();
    miniProgresso_->MostrarNaTela();
  }
  miniProgresso_->Lbl_Cliente->setText(texto);
  miniProgresso_->GaugeImportacao->setVisible(!pTitulo.empty());
  AjustarMedidor(miniProgresso_->GaugeImportacao, pProgresso, pQtMaxRegistro);
  // At zero only the label and gauge repaint at once; otherwise the whole small window repaints.
  if (medidorEmZero) {
    miniProgresso_->Lbl_Cliente->repaint();
    miniProgresso_->GaugeImportacao->repaint();
  } else {
    miniProgresso_->repaint();
  }
}

// The memo shows "\r\n" as a plain line break; the statement is kept as it was written.
void TFrmAtualDad::SetMemo2(const std::string& texto) {
  memo2Texto_ = texto;
  memo2_->setPlainText(QString::fromStdString(texto));
}
std::string TFrmAtualDad::Memo2() const { return memo2Texto_; }
void TFrmAtualDad::SetLblMsgUser(const std::string& texto) { lblMsgUser_->setText(QString::fromStdString(texto)); }

void TFrmAtualDad::MostrarCaixa(int icone, const char* titulo, const std::string& texto) {
  SincronizarControles();
  // A disabled window would disable its own box: the box then stands alone.
  QWidget* dono = isVisible() && isEnabled() ? this : nullptr;
  // Callers pass QMessageBox::Icon values as int.
  QMessageBox caixa(static_cast<QMessageBox::Icon>(icone), QString::fromUtf8(titulo),
                    QString::fromStdString(texto), QMessageBox::Ok, dono);
  CriarComLegendaPropria(&caixa);
  caixa.exec();
}

void TFrmAtualDad::MostrarInformacao(const std::string& texto) {
  MostrarCaixa(QMessageBox::Information, "VarMEL", texto);
}
void TFrmAtualDad::MostrarErro(const std::string& texto) {
  // Logged at the Erro level before the box, because exec blocks until the operator answers.
  ArquivoDeLog().Escrever("Erro: " + texto, TNivelLog::Erro);
  MostrarCaixa(QMessageBox::Critical, "Erro", texto);
}

void TFrmAtualDad::ProcessarMensagens() {
  SincronizarControles();
  // Unlike DeixarATelaAndar, this runs every pending event, the operator's input included.
  QCoreApplication::processEvents();
  SincronizarControles();  // what the events' handlers (a timer's tick) wrote, shown at once
  PintarPendentes();
}

void TFrmAtualDad::CursorEspera(bool ativo) {
  if (ativo) {
    // Counted so that restores never outnumber sets: two ons and one off leave one cursor pushed,
    // and an off at zero is ignored.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++cursoresEspera_;
  } else if (cursoresEspera_ > 0) {
    QApplication::restoreOverrideCursor();
    --cursoresEspera_;
  }
}

void TFrmAtualDad::HabilitarJanela(bool habilitar) { setEnabled(habilitar); }

void TFrmAtualDad::NaThreadPrincipal(std::function<void()> f) {
  // Queued to this window's thread and run when its loop turns. Qt drops the call if the window is
  // destroyed first.
  QMetaObject::invokeMethod(this, [f = std::move(f)] { f(); }, Qt::QueuedConnection);
}

}  // namespace quib

namespace quib {

void TFrmAtualDad::MostrarEstado(const TEstadoLoja& estado) {
  // findChild may return null, and a label that is absent is simply skipped.
  if (auto* linha = findChild<QLabel*>("LblEstado")) {
    linha->setText(QString::fromStdString(estado.resumo));
    linha->setStyleSheet(estado.emDia ? "color:#174d0c" : "color:#7a1405;font-weight:bold");
  }
  if (auto* recusadas = findChild<QLabel*>("LblUnidadesRecusadas")) {
    std::string texto;
    // Failures are joined with line breaks: "A" and "B" become "A\nB".
    for (const auto& f : estado.falhas) texto += (texto.empty() ? "" : "\n") + f.texto;
    recusadas->setText(QString::fromStdString(texto));
    // The label is hidden when there is nothing refused.
    recusadas->setVisible(!texto.empty());
  }
  bandeja_->MostrarEstado(estado.emDia, estado.resumo);
}

}  // namespace quib
