#pragma once
// Page 3 of the main window: the schedule and start-up switches of the configuration file.
#include <QWidget>

#include "plataforma/controles.h"

namespace quib {

class TPaginaConfiguracao : public QWidget {
  Q_OBJECT
 public:
  TPaginaConfiguracao(Controles& controles, QWidget* parent = nullptr);

 private:
  Controles& controles_;
};

}  // namespace quib
