#include "app/janela_headless.h"

#include <QCoreApplication>

#include "plataforma/formatos.h"

namespace quib {

JanelaHeadless::JanelaHeadless(std::ostream& saida, std::ostream& erros, Relogio relogio)
    : saida_(saida), erros_(erros), relogio_(std::move(relogio)) {
  controles = Controles::DoLayout();
}

JanelaHeadless::~JanelaHeadless() {
  if (&JanelaAtual() == static_cast<Janela*>(this)) DefinirJanela(nullptr);
}

void JanelaHeadless::Linha(const std::string& texto) {
  saida_ << LinhaDeLog(texto) << std::endl;
  escreveu_ = true;
}

void JanelaHeadless::AddLog(const std::string& pTextLog, bool pPularLinha) {
  if (pPularLinha && escreveu_) saida_ << '\n';
  Linha(pTextLog);
}

void JanelaHeadless::InicializarBarrasdePrograsso(bool pHabilita, const std::string& pTitulo, int pProgresso,
                                                  int pQtMaxRegistro) {
  if (!pHabilita || pTitulo.empty()) return;
  const auto agora = relogio_();
  if (progressoMostrado_ && agora - ultimoProgresso_ < std::chrono::seconds(1)) return;
  progressoMostrado_ = true;
  ultimoProgresso_ = agora;
  Linha(TextoDeProgresso(pTitulo, pProgresso, pQtMaxRegistro));
}

void JanelaHeadless::SetMemo2(const std::string& texto) {
  memo2_ = texto;
  if (!texto.empty()) erros_ << texto << std::endl;
}

// The drivers' closing sentence; the status label is the only place the window shows it.
void JanelaHeadless::SetLblMsgUser(const std::string& texto) {
  if (!texto.empty() && texto != lblMsgUser_) Linha(texto);
  lblMsgUser_ = texto;
}

void JanelaHeadless::Aviso(const std::string& titulo, const std::string& texto) { Linha(titulo + ": " + texto); }

void JanelaHeadless::ProcessarMensagens() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void JanelaHeadless::NaThreadPrincipal(std::function<void()> f) {
  if (auto* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, [f = std::move(f)] { f(); }, Qt::QueuedConnection);
  else
    f();
}

}  // namespace quib
