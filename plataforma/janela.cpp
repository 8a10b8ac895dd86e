/*
 * Keeps the process-wide Janela in a shared pointer behind a mutex, starting with a JanelaConsole.
 * Also implements that console window, which prefixes its lines with a timestamp from LinhaDeLog.
 */
#include "plataforma/janela.h"

#include <iostream>
#include <mutex>
#include <utility>

#include "plataforma/arquivo_log.h"
#include "plataforma/formatos.h"

namespace quib {
namespace {

struct Atual {
  std::mutex trava;
  std::shared_ptr<Janela> janela = std::make_shared<JanelaConsole>();
};

Atual& Registro() {
  static Atual atual;
  return atual;
}

}  // namespace

Janela& JanelaAtual() {
  Atual& a = Registro();
  std::lock_guard<std::mutex> guarda(a.trava);
  // The reference outlives the lock. It stays valid only until DefinirJanela replaces this window
  // and releases it.
  return *a.janela;
}

std::shared_ptr<Janela> JanelaCompartilhada() {
  Atual& a = Registro();
  std::lock_guard<std::mutex> guarda(a.trava);
  return a.janela;
}

void DefinirJanela(std::shared_ptr<Janela> janela) {
  // An empty pointer puts a console window back, so the registry never holds null.
  if (!janela) janela = std::make_shared<JanelaConsole>();
  Atual& a = Registro();
  std::shared_ptr<Janela> anterior;
  {
    std::lock_guard<std::mutex> guarda(a.trava);
    anterior = std::exchange(a.janela, std::move(janela));
  }
  // The previous window goes outside the lock: its destructor may ask for the current one.
}

void JanelaConsole::AddLog(const std::string& pTextLog, bool pPularLinha) {
  // Log lines also go to the log file. MostrarErro does the same at error level, but
  // MostrarInformacao writes only to standard output.
  ArquivoDeLog().Escrever(pTextLog);
  if (pPularLinha) std::cout << '\n';
  std::cout << LinhaDeLog(pTextLog) << std::endl;
}

void JanelaConsole::InicializarBarrasdePrograsso(bool, const std::string&, int, int) {}

void JanelaConsole::MostrarInformacao(const std::string& texto) {
  std::cout << LinhaDeLog("VarMEL: " + texto) << std::endl;
}

void JanelaConsole::MostrarErro(const std::string& texto) {
  ArquivoDeLog().Escrever("Erro: " + texto, TNivelLog::Erro);
  std::cout << LinhaDeLog("Erro: " + texto) << std::endl;
}

void JanelaConsole::NaThreadPrincipal(std::function<void()> f) {
  static std::mutex trava;
  // One static lock serializes calls from every thread, and f runs while the lock is held.
  std::lock_guard<std::mutex> guarda(trava);
  f();
}

}  // namespace quib
