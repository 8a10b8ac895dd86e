// Arrays as EXECUTE BLOCK statements: rows per block, the slots of each block and the block's
// text, without a server.
#include "db/firebird/bloco_execute.h"

#include <gtest/gtest.h>

namespace quib::fb {
namespace {

// Each case starts from a request with 3 parameters and 10 bytes per row and changes one field. A
// cap from maxBatchRows or a learned limit sets the row count, and a maxBatchRows of 0 means no
// block at all. With 40000 bytes per row, 0 rows are expected. Zero parameters, a type that cannot
// be declared, or a statement that is not simple also give 0.
TEST(BlocoExecute, LinhasPorBloco) {
  auto pedido = [](auto ajustar) {
    PedidoDeBlocos p;
    p.parametros = 3;
    p.bytesPorLinha = 10;
    ajustar(p);
    return p;
  };
  struct Caso {
    const char* nome;
    PedidoDeBlocos pedido;
    int linhas;
  } casos[] = {
      {"mensagem pequena", pedido([](auto&) {}), kLinhasPorBloco},
      {"mensagem limita", pedido([](auto& p) { p.bytesPorLinha = 450; }), static_cast<int>(kBytesPorBloco / 450)},
      {"teto pedido", pedido([](auto& p) { p.maxBatchRows = 10; }), 10},
      {"linha a linha", pedido([](auto& p) { p.maxBatchRows = 0; }), 0},
      {"limite aprendido", pedido([](auto& p) { p.limiteAprendido = 42; }), 42},
      {"mensagem grande", pedido([](auto& p) { p.bytesPorLinha = 20000; }), 3},
      {"mensagem so para uma linha", pedido([](auto& p) { p.bytesPorLinha = 40000; }), 0},
      {"muitos parametros", pedido([](auto& p) { p.parametros = 100; p.bytesPorLinha = 1; }),
       static_cast<int>(kParametrosPorBloco / 100)},
      {"sem parametros", pedido([](auto& p) { p.parametros = 0; }), 0},
      {"tipo sem declaracao", pedido([](auto& p) { p.declaraveis = false; }), 0},
      {"com saida ou cursor", pedido([](auto& p) { p.simples = false; }), 0},
  };
  for (const auto& c : casos) EXPECT_EQ(LinhasPorBloco(c.pedido), c.linhas) << c.nome;
}

// The expected values follow one rule. When there are at least porBloco rows, the block gets
// porBloco slots. Otherwise the rows are rounded up to a power of two, capped at porBloco: 65 rows
// give 128 slots, 64 give 64, 3 give 4, 99 of 100 give 100, and 5 of 3 give 3.
TEST(BlocoExecute, EspacosDoBlocoServemAVariosTamanhos) {
  struct Caso {
    int linhas, porBloco, espacos;
  } casos[] = {
      {1000, 133, 133}, {133, 133, 133}, {132, 133, 133}, {65, 133, 128}, {64, 133, 64},
      {3, 133, 4},      {2, 133, 2},     {100, 100, 100}, {99, 100, 100}, {5, 3, 3},
  };
  for (const auto& c : casos)
    EXPECT_EQ(EspacosDoBloco(c.linhas, c.porBloco), c.espacos) << c.linhas << " de " << c.porBloco;
}

TEST(BlocoExecute, TextoChamaOComandoUmaVezPorLinhaAteAContagem) {
  // The trailing semicolon and blanks are dropped. :B is seen first, so it becomes A0, and :A
  // becomes A1. The repeated :B reuses A0, so the type list follows that order.
  SqlComNomes sql = AnalisarSql("update T set B = :B where A = :A and C = :B;  ");
  // With 3 rows there are three parameter sets P0 to P2. QUIB_N guards every call after the first,
  // so a block with spare slots runs only the rows it was given.
  std::string texto = TextoDoBloco(sql, {"VARCHAR(10) CHARACTER SET UTF8", "INTEGER"}, 3);
  EXPECT_EQ(texto,
            "EXECUTE BLOCK (QUIB_N INTEGER = ?, "
            "P0_0 VARCHAR(10) CHARACTER SET UTF8 = ?, P0_1 INTEGER = ?, "
            "P1_0 VARCHAR(10) CHARACTER SET UTF8 = ?, P1_1 INTEGER = ?, "
            "P2_0 VARCHAR(10) CHARACTER SET UTF8 = ?, P2_1 INTEGER = ?)\nAS\n"
            "DECLARE PROCEDURE QUIB_LINHA (A0 VARCHAR(10) CHARACTER SET UTF8, A1 INTEGER)\nAS\nBEGIN\n"
            "update T set B = :A0 where A = :A1 and C = :A0\n;\nEND\nBEGIN\n"
            "EXECUTE PROCEDURE QUIB_LINHA (:P0_0, :P0_1);\n"
            "IF (QUIB_N > 1) THEN EXECUTE PROCEDURE QUIB_LINHA (:P1_0, :P1_1);\n"
            "IF (QUIB_N > 2) THEN EXECUTE PROCEDURE QUIB_LINHA (:P2_0, :P2_1);\nEND");
}

}  // namespace
}  // namespace quib::fb
