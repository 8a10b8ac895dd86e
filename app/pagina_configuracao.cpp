#include "app/pagina_configuracao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <exception>

#include "db/configuracao_arquivo.h"
#include "plataforma/janela.h"

namespace quib {
namespace {

QTime ParaQTime(TDateTime valor) {
  Hora h = DecodificarHora(valor);
  return QTime(h.hora, h.minuto, h.segundo, h.milissegundo);
}

TDateTime DeQTime(QTime t) { return CodificarHora(t.hour(), t.minute(), t.second(), t.msec()); }

}  // namespace

TPaginaConfiguracao::TPaginaConfiguracao(Controles& controles, QWidget* parent)
    : QWidget(parent), controles_(controles) {
  setObjectName("Configuracao");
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
  PageControlConfig->setCurrentWidget(abaEnviar);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(cabecalho);
  layout->addWidget(PageControlConfig);

  connect(BtnSalvar, &QPushButton::clicked, this, &TPaginaConfiguracao::BtnSalvarClick);
  connect(BtnCancelar, &QPushButton::clicked, this, &TPaginaConfiguracao::BtnCancelarClick);
  AtualizarTela();
}

QCheckBox* TPaginaConfiguracao::CriarCaixa(const ChaveBooleana& chave) {
  auto* caixa = new QCheckBox(QString::fromUtf8(chave.rotulo));
  caixa->setObjectName(QString("cbConfig%1%2").arg(chave.secao, chave.chave));
  Caixa Controles::*membro = chave.caixa;
  connect(caixa, &QCheckBox::toggled, this, [this, membro](bool marcado) {
    if (atualizando_) return;
    (controles_.*membro).checked = marcado;
    if (membro == &Controles::cbConfigEnviarAtivado) HabilitarConfigEnviar();
  });
  caixas_.push_back({&chave, caixa});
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

  auto* grade = new QGridLayout;
  int linha = 0;
  for (const auto& i : ChavesIntervalo()) {
    auto* rotulo = new QLabel(QString::fromUtf8(i.rotulo), aba);
    rotulo->setObjectName(QString("lblConfigEnviar%1").arg(i.chave));
    auto* picker = new QTimeEdit(aba);
    picker->setObjectName(QString("edtConfigEnviar%1").arg(i.chave));
    picker->setDisplayFormat("HH:mm:ss");
    rotulo->setBuddy(picker);
    CampoHora Controles::*membro = i.campo;
    connect(picker, &QTimeEdit::timeChanged, this, [this, membro](QTime t) {
      if (!atualizando_) (controles_.*membro).valor = DeQTime(t);
    });
    grade->addWidget(rotulo, linha, 0);
    grade->addWidget(picker, linha, 1);
    ++linha;
    intervalos_.push_back({&i, rotulo, picker});
  }
  grade->setColumnStretch(2, 1);
  layout->addLayout(grade);
  layout->addStretch();
  return aba;
}

void TPaginaConfiguracao::AtualizarTela() {
  atualizando_ = true;
  for (const auto& c : caixas_) {
    const Caixa& modelo = controles_.*c.chave->caixa;
    c.widget->setChecked(modelo.checked);
    c.widget->setEnabled(modelo.enabled);
  }
  for (const auto& i : intervalos_) {
    const CampoHora& modelo = controles_.*i.chave->campo;
    i.widget->setTime(ParaQTime(modelo.valor));
    i.widget->setEnabled(modelo.enabled);
    i.rotulo->setEnabled(modelo.enabled);
  }
  atualizando_ = false;
}

void TPaginaConfiguracao::LerConfiguracao() {
  quib::LerConfiguracao(Configuracao(), controles_, CaminhoConfiguracao());
  AtualizarTela();
}

void TPaginaConfiguracao::MostrarConfiguracao() {
  quib::MostrarConfiguracao(Configuracao(), controles_);
  AtualizarTela();
}

void TPaginaConfiguracao::LerConfiguracaoTela() { quib::LerConfiguracaoTela(controles_, Configuracao()); }

void TPaginaConfiguracao::GravarConfiguracao() {
  quib::GravarConfiguracao(controles_, Configuracao(), CaminhoConfiguracao());
}

void TPaginaConfiguracao::HabilitarConfigEnviar() {
  quib::HabilitarConfigEnviar(controles_);
  AtualizarTela();
}

void TPaginaConfiguracao::BtnSalvarClick() {
  try {
    GravarConfiguracao();
  } catch (const std::exception& e) {
    // As the application's exception event: one log line; the memory already holds the page.
    JanelaAtual().AddLog(e.what(), false);
    return;
  }
  emit Voltar();
}

void TPaginaConfiguracao::BtnCancelarClick() {
  MostrarConfiguracao();
  emit Voltar();
}

}  // namespace quib
