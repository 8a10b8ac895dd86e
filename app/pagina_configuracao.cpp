#include "app/pagina_configuracao.h"

namespace quib {

TPaginaConfiguracao::TPaginaConfiguracao(Controles& controles, QWidget* parent)
    : QWidget(parent), controles_(controles) {
  setObjectName("Configuracao");
}

}  // namespace quib
