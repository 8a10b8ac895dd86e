#pragma once
// The window port of the headless runner and the subcommands: log lines on standard output as
// the window's log shows them, progress titles at most once a second, message boxes as log lines
// with their title, the SQL memo on standard error.
#include <chrono>
#include <functional>
#include <ostream>

#include "plataforma/janela.h"

namespace quib {

class JanelaHeadless : public Janela {
 public:
  using Relogio = std::function<std::chrono::steady_clock::time_point()>;
  explicit JanelaHeadless(std::ostream& saida, std::ostream& erros,
                          Relogio relogio = &std::chrono::steady_clock::now);
  ~JanelaHeadless() override;

  void AddLog(const std::string& pTextLog, bool pPularLinha) override;
  void InicializarBarrasdePrograsso(bool pHabilita, const std::string& pTitulo, int pProgresso,
                                    int pQtMaxRegistro) override;
  void SetMemo2(const std::string& texto) override;
  std::string Memo2() const override { return memo2_; }
  void SetLblMsgUser(const std::string& texto) override;
  void MostrarInformacao(const std::string& texto) override { Aviso("VarMEL", texto); }
  void MostrarErro(const std::string& texto) override { Aviso("Erro", texto); }
  void ProcessarMensagens() override;
  void NaThreadPrincipal(std::function<void()> f) override;

  // A message box: one log line "titulo: texto".
  void Aviso(const std::string& titulo, const std::string& texto);

 private:
  void Linha(const std::string& texto);

  std::ostream& saida_;
  std::ostream& erros_;
  Relogio relogio_;
  bool escreveu_ = false;
  bool progressoMostrado_ = false;
  std::chrono::steady_clock::time_point ultimoProgresso_{};
  std::string memo2_, lblMsgUser_;
};

}  // namespace quib
