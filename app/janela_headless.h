#pragma once
// The window port of the headless runner and the subcommands: log lines on standard output as
// the window's log shows them, progress titles at most once a second, message boxes as log lines
// with their title, the SQL memo on standard error. What a worker hands to the main thread waits
// in a queue that runs before the next line is written, whenever the event loop turns, and when
// the port goes; so every line reaches the output, in the order it was produced.
#include <QObject>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>

#include "plataforma/janela.h"

namespace quib {

class JanelaHeadless : public Janela {
 public:
  using Relogio = std::function<std::chrono::steady_clock::time_point()>;
  // Built on the main thread, which owns it from then on.
  explicit JanelaHeadless(std::ostream& saida, std::ostream& erros,
                          Relogio relogio = &std::chrono::steady_clock::now);
  // Awaits the update worker, then writes what is still queued.
  ~JanelaHeadless() override;

  void AddLog(const std::string& pTextLog, bool pPularLinha) override;
  void InicializarBarrasdePrograsso(bool pHabilita, const std::string& pTitulo, int pProgresso,
                                    int pQtMaxRegistro) override;
  void DefinirTituloProgresso(const std::string& pTitulo) override;
  void SetMemo2(const std::string& texto) override;
  std::string Memo2() const override { return memo2_; }
  void SetLblMsgUser(const std::string& texto) override;
  void MostrarInformacao(const std::string& texto) override { Aviso("VarMEL", texto); }
  void MostrarErro(const std::string& texto) override;
  void ProcessarMensagens() override;
  void NaThreadPrincipal(std::function<void()> f) override;

  // An error box also on standard error (the subcommands), beside its log line.
  void ErrosTambemNaSaidaDeErros(bool sim) { errosNaSaidaDeErros_ = sim; }

  // A message box: one log line "titulo: texto".
  void Aviso(const std::string& titulo, const std::string& texto);

  // A plain line, without the log's time stamp (a subcommand's own output).
  void Texto(const std::string& texto);

  // Log lines go to `log` from now on; the plain lines (Texto) stay on the output.
  void LogEm(std::ostream& log) { log_ = &log; }

  // Runs what the workers queued (main thread).
  void ExecutarPendentes();

 private:
  // A log line; progress titles stay out of the log file.
  void Linha(const std::string& texto, bool noArquivo = true);

  std::ostream& saida_;
  std::ostream& erros_;
  std::ostream* log_ = &saida_;
  Relogio relogio_;
  bool escreveu_ = false;
  bool errosNaSaidaDeErros_ = false;
  bool progressoMostrado_ = false;
  std::chrono::steady_clock::time_point ultimoProgresso_{};
  std::string memo2_, lblMsgUser_;
  std::string ultimaLinha_;  // the text of the last log line written

  const std::thread::id principal_ = std::this_thread::get_id();
  std::mutex travaFila_;
  std::deque<std::function<void()>> fila_;
  bool executando_ = false;  // a queued call that writes a line must not run the next one first
  // The event loop's calls go to this object, so none arrives after the port is gone.
  std::unique_ptr<QObject> contexto_ = std::make_unique<QObject>();
};

}  // namespace quib
