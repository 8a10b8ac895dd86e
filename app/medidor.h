#pragma once
// The progress gauges: whole-number position and maximum, the position kept within 0..maximum.
#include <QProgressBar>
#include <algorithm>

namespace quib {

// The maximum is set before the position, so a position above the old maximum shows as it is.
inline void AjustarMedidor(QProgressBar* medidor, int posicao, int maximo) {
  const int teto = std::max(maximo, 0);
  medidor->setRange(0, std::max(teto, 1));  // a range of 0..0 would turn the bar into a busy indicator
  medidor->setValue(std::clamp(posicao, 0, teto));
}

inline bool MedidorEmZero(const QProgressBar* medidor) { return medidor->value() <= 0; }

}  // namespace quib
