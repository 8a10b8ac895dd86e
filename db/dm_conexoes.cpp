#include "db/modulos.h"

namespace quib {

TDmLoja::TDmLoja(bool usarRegistro, bool conectarAoCriar) {
  QryConsulta = CriarQuery(FDConnection1);
  if (usarRegistro) FDConnection1.BeforeConnect = [this](Connection&) { FDConnection1BeforeConnect(); };
  if (conectarAoCriar) {
    FDConnection1.Open();
    FDConnection1.Close();
  }
}

void TDmLoja::FDConnection1BeforeConnect() {}
bool TDmLoja::BancoLimpo() { return false; }
bool TDmLoja::Loja01_RetornaLista() { return false; }

TDmEscritorio::TDmEscritorio(bool usarRegistro, bool conectarAoCriar) {
  QryConsulta = CriarQuery(FDConnection1);
  if (usarRegistro) FDConnection1.BeforeConnect = [this](Connection&) { FDConnection1BeforeConnect(); };
  if (conectarAoCriar) {
    FDConnection1.Open();
    FDConnection1.Close();
  }
}

void TDmEscritorio::FDConnection1BeforeConnect() {}

}  // namespace quib
