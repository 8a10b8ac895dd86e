#include "plataforma/janela.h"

#include <iostream>
#include <mutex>

#include "plataforma/formatos.h"

namespace quib {
namespace {
std::shared_ptr<Janela>& Atual() {
  static std::shared_ptr<Janela> janela = std::make_shared<JanelaConsole>();
  return janela;
}
}  // namespace

Janela& JanelaAtual() { return *Atual(); }
void DefinirJanela(std::shared_ptr<Janela> janela) {
  Atual() = janela ? std::move(janela) : std::make_shared<JanelaConsole>();
}

void JanelaConsole::AddLog(const std::string& pTextLog, bool pPularLinha) {
  if (pPularLinha) std::cout << '\n';
  std::cout << LinhaDeLog(pTextLog) << std::endl;
}

void JanelaConsole::InicializarBarrasdePrograsso(bool, const std::string&, int, int) {}

void JanelaConsole::MostrarInformacao(const std::string& texto) {
  std::cout << LinhaDeLog("VarMEL: " + texto) << std::endl;
}

void JanelaConsole::MostrarErro(const std::string& texto) {
  std::cout << LinhaDeLog("Erro: " + texto) << std::endl;
}

void JanelaConsole::NaThreadPrincipal(std::function<void()> f) {
  static std::mutex trava;
  std::lock_guard<std::mutex> guarda(trava);
  f();
}

}  // namespace quib
