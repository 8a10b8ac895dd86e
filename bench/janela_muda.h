#pragma once
// The benchmarks' window: no progress, the SQL memo kept for a failure's report, messages and
// the log lines the benchmark asks for on standard error.
#include <cstdio>
#include <functional>
#include <string>

#include "plataforma/janela.h"

namespace quib::bench {

class JanelaMuda : public Janela {
 public:
  // Which log lines reach standard error; none when empty.
  explicit JanelaMuda(std::function<bool(const std::string&)> mostrarLog = {}) : mostrarLog_(std::move(mostrarLog)) {}

  void AddLog(const std::string& t, bool) override {
    if (mostrarLog_ && mostrarLog_(t)) std::fprintf(stderr, "%s\n", t.c_str());
  }
  void InicializarBarrasdePrograsso(bool, const std::string&, int, int) override {}
  void DefinirTituloProgresso(const std::string&) override {}
  void SetMemo2(const std::string& t) override { memo2 = t; }
  std::string Memo2() const override { return memo2; }
  void SetLblMsgUser(const std::string&) override {}
  void MostrarInformacao(const std::string& t) override { std::fprintf(stderr, "%s\n", t.c_str()); }
  void MostrarErro(const std::string& t) override { std::fprintf(stderr, "%s\n", t.c_str()); }
  void NaThreadPrincipal(std::function<void()> f) override { f(); }
  std::string memo2;

 private:
  std::function<bool(const std::string&)> mostrarLog_;
};

// A log line that reports an error.
inline bool LinhaDeErro(const std::string& t) {
  return t.find("rro") != std::string::npos || t.find("violat") != std::string::npos;
}

}  // namespace quib::bench
