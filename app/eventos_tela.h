#pragma once
// While an operation holds the interface thread no event loop turns, and the window system's
// events (a window mapped, uncovered, a timer due) wait. These let them through without the
// operator's input, which waits for the end of the operation as before.
#include <chrono>

class QWidget;

namespace quib {

// The pending events once, the operator's input left queued for the end of the operation.
void DeixarPassarEventosDaTela();
// Paints at once the widgets whose repaint is pending (a label whose text changed).
void PintarPendentes();
// Waits until the window system shows `janela` (at most `limite`): before that nothing painted
// reaches the screen. False when it did not show in time.
bool AguardarExposicao(QWidget* janela, std::chrono::milliseconds limite = std::chrono::milliseconds(1000));

}  // namespace quib
