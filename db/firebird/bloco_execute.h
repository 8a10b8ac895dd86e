#pragma once
// Arrays of parameter rows as EXECUTE BLOCK statements (Firebird 3 has no batch API): how many
// rows one block carries, and the block's text. No server involved.
//
// Each row runs through a procedure declared inside the block, so the statement is compiled once
// per block and a block is not held to the request's 255 table contexts (85 upserts), only by its
// message. A block of n slots runs its first QUIB_N rows: one prepared text serves every full
// block and the last, shorter one.
#include <cstddef>
#include <string>
#include <vector>

#include "db/firebird/nomes_sql.h"

namespace quib::fb {

// The block's message stays under 64 KB. Blocks of more than about 2,000 inputs ran slower per
// row on Firebird 3 (bench_array_upsert: 200 rows of 11 inputs slower than 133), so they stop
// there; below it the 22 inputs of a product group still go about 90 to a block.
constexpr int kLinhasPorBloco = 250;
constexpr size_t kBytesPorBloco = 60000;
constexpr size_t kParametrosPorBloco = 2000;

struct PedidoDeBlocos {
  size_t parametros = 0;       // distinct parameter names
  size_t bytesPorLinha = 0;    // one row's parameters in the block's message
  bool declaraveis = true;     // every parameter's type can be declared in PSQL
  bool simples = true;         // no cursor, no output, not itself an EXECUTE BLOCK
  int maxBatchRows = -1;       // -1: chosen from the statement; 0: row by row; n: at most n
  int limiteAprendido = 0;     // rows per block this server accepted (0: none learnt yet)
};

// Rows per block, or 0 when the rows go one by one.
int LinhasPorBloco(const PedidoDeBlocos& pedido);

// Slots of every block of an array of `linhas` rows: a full block (the last block runs in it
// too), or for a smaller array the next power of two, so that arrays of many sizes share a few
// prepared texts.
int EspacosDoBloco(int linhas, int porBloco);

// The EXECUTE BLOCK text for `espacos` rows: the row count QUIB_N, then inputs P<row>_<name>
// declared with the parameter's type (declaracoes[name index]); the statement once, in the
// procedure QUIB_LINHA, called for each of the first QUIB_N rows.
std::string TextoDoBloco(const SqlComNomes& sql, const std::vector<std::string>& declaracoes, int espacos);

}  // namespace quib::fb
