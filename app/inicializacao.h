#pragma once
// The first half of the start-up that the main window (or the headless runner) runs when it is
// created: the store's registry values, the master-data source texts and the data modules.
#include <functional>
#include <string>

#include "plataforma/registro.h"

namespace quib {

// The store's registry values, read by VerificarRegistroLoja.
struct ValoresDaLoja {
  std::string loja;            // LOJA
  bool offLine = false;        // UsaBancoOffLine
  bool codigoClienteLoja = false;  // LJ_CODCLI (false when absent)
};
const ValoresDaLoja& LojaDaInstalacao();

// Reads the store's values; false after its message and the request to end when the store code
// is empty or the database is not marked off-line. An absent UsaBancoOffLine throws ErroRegistro.
// The line added to the store check's message when the key file is missing.
std::string LinhaDoRegistroAusente(const std::string& caminhoRegistro);
bool VerificarRegistroLoja(const std::string& caminhoRegistro = RegistroVarMEL::CaminhoPadrao());

// Creates DmLoja, DmEscritorio and DmMaster from the installation. A connection module whose
// connect fails while it is created goes to the exception event and is kept unconnected.
void CriarModulosDaInstalacao();
// The same, without the office's connect at creation: for what reads the store alone and must
// not wait for an office out of reach.
void CriarModulosSemTestarEscritorio();

// The first half of the start-up, in order; false when it stopped (the end was requested).
// Exceptions leave it for the caller's exception event.
bool IniciarPrograma(const std::function<void()>& criarModulos = CriarModulosDaInstalacao);

}  // namespace quib
