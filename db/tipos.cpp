/*
 * Builds the Portuguese verb and closing texts of the transfer log and progress title, from the
 * transfer's direction and whether it is under way.
 */
#include "db/tipos.h"

namespace quib {

std::string TextoAcaoProgresso(TDestinoAtualizacao destino, bool progressivo) {
  switch (destino) {
    case daEscritorioParaLoja: return progressivo ? "Importando " : "Importar ";
    case daLojaParaEcritorio: return progressivo ? "Exportando " : "Exportar ";
  }
  return "";
}

std::string TextoImportado(const std::string& titulo) { return "Importado " + titulo; }

}  // namespace quib
