#pragma once
// Arrays of parameter rows as EXECUTE BLOCK statements (Firebird 3 has no batch API): how many
// rows one block carries, and the block's text. No server involved.
#include <cstddef>
#include <string>
#include <vector>

#include "db/firebird/nomes_sql.h"

namespace quib::fb {

// A block holds at most 255 table contexts (an update-or-insert takes three) and its message
// stays under 64 KB.
constexpr int kLinhasPorBlocoInsert = 250;
constexpr int kLinhasPorBlocoOutros = 85;
constexpr size_t kBytesPorBloco = 60000;
constexpr size_t kParametrosPorBloco = 30000;

struct PedidoDeBlocos {
  std::string sql;             // the statement as written: its first word sets the row bound
  size_t parametros = 0;       // distinct parameter names
  size_t bytesPorLinha = 0;    // one row's parameters in the block's message
  bool declaraveis = true;     // every parameter's type can be declared in PSQL
  bool simples = true;         // no cursor, no output, not itself an EXECUTE BLOCK
  int maxBatchRows = -1;       // -1: chosen from the statement; 0: row by row; n: at most n
  int limiteAprendido = 0;     // rows per block this server accepted (0: none learnt yet)
};

// Rows per block, or 0 when the rows go one by one.
int LinhasPorBloco(const PedidoDeBlocos& pedido);

// The EXECUTE BLOCK text for `linhas` rows: inputs P<row>_<name> declared with the parameter's
// type (declaracoes[name index]) and the statement once per row.
std::string TextoDoBloco(const SqlComNomes& sql, const std::vector<std::string>& declaracoes, int linhas);

}  // namespace quib::fb
