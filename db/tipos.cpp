#include "db/tipos.h"

namespace quib {

std::string TextoAcaoProgresso(TDestinoAtualizacao destino, bool progressivo) {
  switch (destino) {
    case daEscritorioParaLoja: return progressivo ? "Importando " : "Importar ";
    case daLojaParaEcritorio: return progressivo ? "Exportando " : "Exportar ";
  }
  return "";
}

}  // namespace quib
