#pragma once
// A window that records what the core shows, for assertions.
#include <memory>
#include <string>
#include <vector>

#include "plataforma/janela.h"

namespace quib::teste {

struct ChamadaProgresso {
  bool habilita;
  std::string titulo;
  int progresso, maximo;
};

class JanelaGravadora : public Janela {
 public:
  void AddLog(const std::string& texto, bool pularLinha) override {
    if (pularLinha && !logs.empty()) logs.push_back("");
    logs.push_back(texto);
  }
  void InicializarBarrasdePrograsso(bool h, const std::string& t, int p, int m) override {
    progresso.push_back({h, t, p, m});
  }
  void DefinirTituloProgresso(const std::string& t) override { titulosProgresso.push_back(t); }
  void SetMemo2(const std::string& t) override { memo2 = t; }
  std::string Memo2() const override { return memo2; }
  void SetLblMsgUser(const std::string& t) override { lblMsgUser = t; }
  void MostrarInformacao(const std::string& t) override { informacoes.push_back(t); }
  void MostrarErro(const std::string& t) override { erros.push_back(t); }
  void NaThreadPrincipal(std::function<void()> f) override { f(); }
  void HabilitarJanela(bool h) override { habilitacoes.push_back(h); }

  bool LogContem(const std::string& trecho) const {
    for (const auto& l : logs)
      if (l.find(trecho) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> logs, informacoes, erros;
  std::vector<ChamadaProgresso> progresso;
  std::vector<std::string> titulosProgresso;  // the title label set alone
  std::string memo2, lblMsgUser;
  // Every enable (true) and disable (false) of the main window, in order.
  std::vector<bool> habilitacoes;
};

// Installs a fresh recording window for the scope of a test.
inline std::shared_ptr<JanelaGravadora> InstalarJanelaGravadora() {
  auto j = std::make_shared<JanelaGravadora>();
  DefinirJanela(j);
  return j;
}

}  // namespace quib::teste
