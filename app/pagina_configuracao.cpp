/*
 * Builds the configuration page and moves settings between the file, the in-memory configuration,
 * the control model and the widgets. Every widget is bound to its model member through
 * LigacaoControles. The load and show methods therefore write the model and then call Sincronizar
 * to refresh the widgets, while the save methods read the model. The check boxes come from
 * ChavesBooleanas, split by section into the Receber and Enviar tabs; the interval pickers come
 * from ChavesIntervalo, and the Estado tab shows read-only values. Salvar and Cancelar both end
 * with Voltar, Salvar only after the file was written.
 */
#include "app/pagina_configuracao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <exception>

#include "app/ligacao_controles.h"
#include "db/configuracao_arquivo.h"
#include "db/configuracao_estado.h"
#include "plataforma/janela.h"

namespace quib {

TPaginaConfiguracao::TPaginaConfiguracao(Controles& controles, LigacaoControles& ligacao, QWidget* parent)
    : QWidget(parent), controles_(controles), ligacao_(ligacao) {
  setObjectName("Configuracao");
  // Every interval model gets the default before any widget is bound, so each picker shows it as
  // soon as it is bound.
  for (const auto& i : ChavesIntervalo()) (controles_.*i.campo).valor = IntervaloPadrao();

  auto* cabecalho = new QHBoxLayout;
  auto* titulo = new QLabel("Configuração", this);
  QFont fonte = titulo->font();
  fonte.setBold(true);
  titulo->setFont(fonte);
  BtnSalvar = new QPushButton("Salvar", this);
  BtnSalvar->setObjectName("BtnSalvar");
  BtnCancelar = new QPushButton("&Cancelar", this);
  BtnCancelar->setObjectName("BtnCancelar");
  cabecalho->addWidget(titulo);
  cabecalho->addStretch();
  cabecalho->addWidget(BtnSalvar);
  cabecalho->addWidget(BtnCancelar);

  PageControlConfig = new QTabWidget(this);
  PageControlConfig->setObjectName("PageControlConfig");
  PageControlConfig->addTab(CriarAbaReceber(), "Receber");
  QWidget* abaEnviar = CriarAbaEnviar();
  PageControlConfig->addTab(abaEnviar, "Enviar");
  PageControlConfig->addTab(CriarAbaEstado(), "Estado e log");
  // The Enviar tab opens first, though it is second in tab order.
  PageControlConfig->setCurrentWidget(abaEnviar);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(cabecalho);
  layout->addWidget(PageControlConfig);

  connect(BtnSalvar, &QPushButton::clicked, this, &TPaginaConfiguracao::BtnSalvarClick);
  connect(BtnCancelar, &QPushButton::clicked, this, &TPaginaConfiguracao::BtnCancelarClick);
}

QCheckBox* TPaginaConfiguracao::CriarCaixa(const ChaveBooleana& chave) {
  auto* caixa = new QCheckBox(QString::fromUtf8(chave.rotulo));
  caixa->setObjectName(QString("cbConfig%1%2").arg(chave.secao, chave.chave));
  ligacao_.Ligar(controles_.*chave.caixa, caixa);
  // Qt calls slots in the order they were connected, so the binding has already written the new
  // state to the model when HabilitarConfigEnviar reads it.
  if (chave.caixa == &Controles::cbConfigEnviarAtivado)
    connect(caixa, &QCheckBox::toggled, this, [this] { HabilitarConfigEnviar(); });  // after the binding's
  return caixa;
}

QWidget* TPaginaConfiguracao::CriarAbaReceber() {
  auto* aba = new QWidget;
  auto* layout = new QVBoxLayout(aba);
  for (const auto& b : ChavesBooleanas())
    if (std::string(b.secao) == "Receber") layout->addWidget(CriarCaixa(b));
  layout->addStretch();
  return aba;
}

QWidget* TPaginaConfiguracao::CriarAbaEnviar() {
  auto* aba = new QWidget;
  auto* layout = new QVBoxLayout(aba);
  for (const auto& b : ChavesBooleanas())
    if (std::string(b.secao) == "Enviar") layout->addWidget(CriarCaixa(b));

  // The intervals in two columns of label and time box: in one column they do not fit the
  // height the window leaves the page.
  auto* grade = new QGridLayout;
  grade->setHorizontalSpacing(12);
  // Rows per column round up. With 5 intervals there are 3 rows: items 0 to 2 go to columns 0 and
  // 1, items 3 and 4 to columns 3 and 4, and column 2 is left as the gap.
  const int linhas = (static_cast<int>(ChavesIntervalo().size()) + 1) / 2;
  int n = 0;
  for (const auto& i : ChavesIntervalo()) {
    auto* rotulo = new QLabel(QString::fromUtf8(i.rotulo), aba);
    rotulo->setObjectName(QString("lblConfigEnviar%1").arg(i.chave));
    auto* picker = new QTimeEdit(aba);
    picker->setObjectName(QString("edtConfigEnviar%1").arg(i.chave));
    picker->setDisplayFormat("HH:mm:ss");
    rotulo->setBuddy(picker);
    ligacao_.Ligar(controles_.*i.campo, picker, rotulo);
    const int coluna = n / linhas * 3;
    grade->addWidget(rotulo, n % linhas, coluna);
    grade->addWidget(picker, n % linhas, coluna + 1);
    ++n;
  }
  grade->setColumnMinimumWidth(2, 24);  // between the two columns
  // Column 5 takes the spare width, so both columns stay at the left.
  grade->setColumnStretch(5, 1);
  layout->addLayout(grade);
  layout->addStretch();
  return aba;
}

// The status page, the state thresholds and the log file: shown as the file sets them
// (section [Estado] of Quib01.cfg), read when the program starts.
QWidget* TPaginaConfiguracao::CriarAbaEstado() {
  auto* aba = new QWidget;
  auto* layout = new QVBoxLayout(aba);
  auto* grade = new QGridLayout;
  int linha = 0;
  for (const auto& item : ItensConfiguracaoEstado(ConfiguracaoEstado())) {
    grade->addWidget(new QLabel(QString::fromStdString(item.rotulo), aba), linha, 0);
    auto* valor = new QLabel(QString::fromStdString(item.valor), aba);
    // The name includes the item's key so that MostrarConfiguracaoEstado can find this label
    // again.
    valor->setObjectName(QString::fromStdString("lblEstado" + item.chave));
    valor->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grade->addWidget(valor, linha++, 1);
  }
  grade->setColumnStretch(2, 1);
  layout->addLayout(grade);
  auto* nota = new QLabel("Arquivo Quib01.cfg, seção [Estado]; vale a partir do próximo início do programa.", aba);
  nota->setWordWrap(true);
  layout->addWidget(nota);
  layout->addStretch();
  return aba;
}

void TPaginaConfiguracao::MostrarConfiguracaoEstado() {
  // Only labels built by CriarAbaEstado are updated; an item with no label of that name is
  // skipped.
  for (const auto& item : ItensConfiguracaoEstado(ConfiguracaoEstado()))
    if (auto* valor = findChild<QLabel*>(QString::fromStdString("lblEstado" + item.chave)))
      valor->setText(QString::fromStdString(item.valor));
}

void TPaginaConfiguracao::LerConfiguracao() {
  // The model must be filled before Sincronizar, which then carries it to the widgets.
  quib::LerConfiguracao(Configuracao(), controles_, CaminhoConfiguracao());
  MostrarConfiguracaoEstado();
  ligacao_.Sincronizar();
}

void TPaginaConfiguracao::MostrarConfiguracao() {
  quib::MostrarConfiguracao(Configuracao(), controles_);
  ligacao_.Sincronizar();
}

// No Sincronizar is needed here: this only reads the model, which the bindings keep in step with
// the widgets.
void TPaginaConfiguracao::LerConfiguracaoTela() { quib::LerConfiguracaoTela(controles_, Configuracao()); }

void TPaginaConfiguracao::GravarConfiguracao() {
  quib::GravarConfiguracao(controles_, Configuracao(), CaminhoConfiguracao());
}

void TPaginaConfiguracao::HabilitarConfigEnviar() {
  quib::HabilitarConfigEnviar(controles_);
  ligacao_.Sincronizar();
}

void TPaginaConfiguracao::BtnSalvarClick() {
  try {
    // If the write fails, the page stays open and Voltar is not sent.
    GravarConfiguracao();
  } catch (const std::exception& e) {
    // As the application's exception event: one log line; the memory already holds the page.
    JanelaAtual().AddLog(e.what(), false);
    return;
  }
  emit Voltar();
}

void TPaginaConfiguracao::BtnCancelarClick() {
  // Restores the page from memory, which drops unsaved edits, before leaving.
  MostrarConfiguracao();
  emit Voltar();
}

}  // namespace quib
