#pragma once
// Types that the receive and movement transfers share.
#include <string>

namespace quib {

// Which database is the source of a transfer.
enum TDestinoAtualizacao {
  daEscritorioParaLoja = 0,  // office database → store database
  daLojaParaEcritorio = 1,   // store database → office database
};

// The verb that opens a progress title or a log line: "Importando "/"Importar ",
// "Exportando "/"Exportar ", empty for any other value.
std::string TextoAcaoProgresso(TDestinoAtualizacao destino, bool progressivo);

// The log line that closes a received table or movement: "Importado <titulo>".
std::string TextoImportado(const std::string& titulo);

}  // namespace quib
