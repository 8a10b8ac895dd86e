#pragma once
// How a connect waits. With a waiting action set, the attach runs on a worker thread and the
// connecting thread runs the action every kPassoDaEsperaDeConexao until the attach ends (a window
// keeps handling its events); the attachment is then used by the connecting thread alone. Without
// one the connecting thread waits in the attach itself. One setting for the whole process.
#include <chrono>
#include <functional>

namespace quib::fb {

inline constexpr std::chrono::milliseconds kPassoDaEsperaDeConexao{50};

// An empty function: connects wait on their own thread again.
void DefinirEsperaDeConexao(std::function<void()> aoAguardar);

}  // namespace quib::fb
