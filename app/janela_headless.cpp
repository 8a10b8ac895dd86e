#include "app/janela_headless.h"

#include <QCoreApplication>

#include "app/avisos_systemd.h"
#include "plataforma/ao_sair.h"
#include "plataforma/arquivo_log.h"
#include "plataforma/formatos.h"
#include "update/atualizacao.h"

namespace quib {

JanelaHeadless::JanelaHeadless(std::ostream& saida, std::ostream& erros, Relogio relogio)
    : saida_(saida), erros_(erros), relogio_(std::move(relogio)) {
  controles = Controles::DoLayout();
}

JanelaHeadless::~JanelaHeadless() {
  // The worker may still rename or unpack and then report: the run ends after it.
  AguardarAtualizacaoPrograma();
  ExecutarPendentes();
  if (&JanelaAtual() == static_cast<Janela*>(this)) DefinirJanela(nullptr);
}

void JanelaHeadless::Linha(const std::string& texto, bool noArquivo) {
  ExecutarPendentes();  // lines queued earlier come first
  const TNivelLog nivel = texto.rfind("Erro: ", 0) == 0 ? TNivelLog::Erro : NivelDaLinha(texto);
  if (noArquivo) ArquivoDeLog().Escrever(texto, nivel);
  *log_ << PrefixoDoJournal(nivel) << LinhaDeLog(texto) << std::endl;
  escreveu_ = true;
  ultimaLinha_ = texto;
}

void JanelaHeadless::Texto(const std::string& texto) {
  ExecutarPendentes();
  saida_ << texto << std::endl;
  escreveu_ = true;
}

void JanelaHeadless::AddLog(const std::string& pTextLog, bool pPularLinha) {
  if (pPularLinha && escreveu_) *log_ << '\n';
  Linha(pTextLog);
}

void JanelaHeadless::InicializarBarrasdePrograsso(bool pHabilita, const std::string& pTitulo, int pProgresso,
                                                  int pQtMaxRegistro) {
  if (!pHabilita || pTitulo.empty()) return;
  AvisarProgresso(pTitulo);  // a long transfer keeps the service's watchdog fed
  const auto agora = relogio_();
  if (progressoMostrado_ && agora - ultimoProgresso_ < std::chrono::seconds(1)) return;
  progressoMostrado_ = true;
  ultimoProgresso_ = agora;
  Linha(TextoDeProgresso(pTitulo, pProgresso, pQtMaxRegistro), false);
}

// Same pace as the progress titles: at most one line a second.
void JanelaHeadless::DefinirTituloProgresso(const std::string& pTitulo) {
  InicializarBarrasdePrograsso(true, pTitulo, -1, 0);
}

void JanelaHeadless::SetMemo2(const std::string& texto) {
  memo2_ = texto;
  if (!texto.empty()) erros_ << texto << std::endl;
}

// The drivers' closing sentence; the status label is the only place the window shows it. A
// label that repeats the line just written (the office's news) is not written again.
void JanelaHeadless::SetLblMsgUser(const std::string& texto) {
  if (!texto.empty() && texto != lblMsgUser_ && texto != ultimaLinha_) Linha(texto);
  lblMsgUser_ = texto;
}

void JanelaHeadless::MostrarErro(const std::string& texto) {
  Aviso("Erro", texto);
  if (errosNaSaidaDeErros_) erros_ << "quib01: " << texto << std::endl;
}

void JanelaHeadless::Aviso(const std::string& titulo, const std::string& texto) { Linha(titulo + ": " + texto); }

void JanelaHeadless::ProcessarMensagens() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void JanelaHeadless::NaThreadPrincipal(std::function<void()> f) {
  {
    std::lock_guard<std::mutex> guarda(travaFila_);
    fila_.push_back(std::move(f));
  }
  if (std::this_thread::get_id() == principal_) {
    ExecutarPendentes();
  } else if (QCoreApplication::instance()) {
    // Wakes the event loop when one runs (the headless runner); otherwise the queue waits for
    // the next line or the end of the run.
    QMetaObject::invokeMethod(contexto_.get(), [this] { ExecutarPendentes(); }, Qt::QueuedConnection);
  }
}

void JanelaHeadless::ExecutarPendentes() {
  if (executando_ || std::this_thread::get_id() != principal_) return;
  executando_ = true;
  AoSair fim([this] { executando_ = false; });
  for (;;) {
    std::function<void()> f;
    {
      std::lock_guard<std::mutex> guarda(travaFila_);
      if (fila_.empty()) break;
      f = std::move(fila_.front());
      fila_.pop_front();
    }
    f();
  }
}

}  // namespace quib
