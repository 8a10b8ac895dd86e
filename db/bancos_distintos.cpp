// The store and office entries of the installation may point at one database; a send would then
// mark movements as sent that never left the store.
#include "db/modulos.h"
#include "plataforma/janela.h"

namespace quib {

bool LojaEEscritorioDistintos() {
  Connection::Identity loja, escritorio;
  try {
    loja = DmLoja().FDConnection1.DatabaseIdentity();
    escritorio = DmEscritorio().FDConnection1.DatabaseIdentity();
  } catch (const std::exception&) {
    // A connection that cannot be made is reported by the transfer itself, as before.
    return true;
  }
  if (loja.file.empty() || !(loja == escritorio)) return true;
  JanelaAtual().AddLog("A loja e o escritório apontam para o mesmo banco de dados (servidor " + loja.site +
                           ", arquivo " + loja.file + "): nada foi sincronizado",
                       true);
  return false;
}

}  // namespace quib
