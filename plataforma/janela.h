#pragma once
// The one way the core reports to the operator: log, progress, SQL memo, status label, message
// boxes and the control model. The Qt window, the headless runner and the tests implement it.
#include <functional>
#include <memory>
#include <string>

#include "plataforma/controles.h"

namespace quib {

class Janela {
 public:
  virtual ~Janela() = default;

  // Log memo (Memo1): one line "[dd.mm.yyyy-hh:nn:ss] - text", a blank line first when asked.
  virtual void AddLog(const std::string& pTextLog, bool pPularLinha) = 0;
  // Progress panel: title and gauge; pProgresso -1 shows the title alone.
  virtual void InicializarBarrasdePrograsso(bool pHabilita, const std::string& pTitulo,
                                            int pProgresso, int pQtMaxRegistro) = 0;
  // The progress title label (Lbl_Cliente) alone, repainted at once; the gauge stays as it is.
  virtual void DefinirTituloProgresso(const std::string& pTitulo) = 0;
  // SQL memo (Memo2): replaced by the last failing statement.
  virtual void SetMemo2(const std::string& texto) = 0;
  virtual std::string Memo2() const = 0;
  // Status label LblMsgUser.
  virtual void SetLblMsgUser(const std::string& texto) = 0;
  // Modal boxes: "VarMEL" information, "Erro" error.
  virtual void MostrarInformacao(const std::string& texto) = 0;
  virtual void MostrarErro(const std::string& texto) = 0;
  // Lets the user interface handle its pending events once.
  virtual void ProcessarMensagens() {}
  // SQL-wait cursor while a statement runs.
  virtual void CursorEspera(bool /*ativo*/) {}
  // Disables/enables the main window around a blocking message.
  virtual void HabilitarJanela(bool /*habilitar*/) {}
  // Runs f on the thread that owns the window (callable from any thread). The Qt window queues
  // it to its event loop; the console runs it at once under a lock.
  virtual void NaThreadPrincipal(std::function<void()> f) = 0;

  Controles controles;
};

// The process-wide window (set at start-up; a plain console port until then). Read and replaced
// under a lock. JanelaAtual is for the main thread, which is the only one that replaces the
// window; a worker takes its own reference with JanelaCompartilhada, and whoever owns a window
// awaits the workers that may reach it before destroying it.
Janela& JanelaAtual();
std::shared_ptr<Janela> JanelaCompartilhada();
void DefinirJanela(std::shared_ptr<Janela> janela);

// Writes log lines and messages to standard output (headless runs and tools).
class JanelaConsole : public Janela {
 public:
  void AddLog(const std::string& pTextLog, bool pPularLinha) override;
  void InicializarBarrasdePrograsso(bool pHabilita, const std::string& pTitulo, int pProgresso,
                                    int pQtMaxRegistro) override;
  void DefinirTituloProgresso(const std::string&) override {}
  void SetMemo2(const std::string& texto) override { memo2_ = texto; }
  std::string Memo2() const override { return memo2_; }
  void SetLblMsgUser(const std::string& texto) override { lblMsgUser_ = texto; }
  void MostrarInformacao(const std::string& texto) override;
  void MostrarErro(const std::string& texto) override;
  void NaThreadPrincipal(std::function<void()> f) override;

 private:
  std::string memo2_, lblMsgUser_;
};

}  // namespace quib
