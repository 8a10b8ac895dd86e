#pragma once
// The window needs a display. Without one Qt ends the process with an abort while the application
// object is built; this guard, alive around that construction, turns Qt's fatal message into a
// plain explanation on standard error and the exit status of a bad usage.
#include <QtGlobal>

namespace quib {

inline constexpr int kSaidaSemTela = 2;

// Printed on standard error before the process ends with kSaidaSemTela.
inline constexpr const char* kMensagemSemTela =
    "quib01: não há tela (display) para abrir a janela; para rodar sem janela use: quib01 --headless";

class GuardaSemTela {
 public:
  GuardaSemTela();
  ~GuardaSemTela();
  GuardaSemTela(const GuardaSemTela&) = delete;
  GuardaSemTela& operator=(const GuardaSemTela&) = delete;

 private:
  QtMessageHandler anterior_;
};

}  // namespace quib
