#pragma once
// The second half of the start-up, shared by the window and the headless runner: schedule,
// installation settings, store parameters, the update start, then either the receive page (a
// store database without system parameters) or the notification area and the start-up jobs.
// What only a window can do arrives as hooks; the headless runner leaves them empty.
#include <functional>

namespace quib {

struct GanchosDeInicio {
  std::function<void()> limparLog;             // Memo1
  std::function<void(int)> mostrarPagina;      // by notebook index
  std::function<void()> mostrarJanela;
  std::function<void()> minimizarParaBandeja;  // as the command "Minimizar" does
};

constexpr int kPaginaPrincipal = 0;
constexpr int kPaginaReceberCadastros = 1;

// The start-up jobs wait this long when all four start-up switches are on.
constexpr int kEsperaTarefasMs = 5000;

// Steps 1 to 8. An exception at step 5 (installation settings, store parameters, update check)
// leaves it with steps 6 to 8 undone and the timers running; the caller's exception event logs
// it. A start-up job that raises is logged and the start-up goes on. Once the end is requested
// (a signal), no further job starts.
void ConcluirInicializacao(const GanchosDeInicio& ganchos);

}  // namespace quib
