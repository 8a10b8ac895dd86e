// Arrays as EXECUTE BLOCK statements: rows per block and the block's text, without a server.
#include "db/firebird/bloco_execute.h"

#include <gtest/gtest.h>

namespace quib::fb {
namespace {

TEST(BlocoExecute, LinhasPorBloco) {
  auto pedido = [](const char* sql) {
    PedidoDeBlocos p;
    p.sql = sql;
    p.parametros = 3;
    p.bytesPorLinha = 100;
    return p;
  };
  const char* upsert = "update or insert into T (A) values (:A) matching (A)";
  struct Caso {
    const char* nome;
    PedidoDeBlocos pedido;
    int linhas;
  } casos[] = {
      {"insert", pedido("  insert into T (A) values (:A)"), kLinhasPorBlocoInsert},
      {"upsert", pedido(upsert), kLinhasPorBlocoOutros},
      {"teto pedido", [&] { auto p = pedido(upsert); p.maxBatchRows = 10; return p; }(), 10},
      {"linha a linha", [&] { auto p = pedido(upsert); p.maxBatchRows = 0; return p; }(), 0},
      {"limite aprendido", [&] { auto p = pedido(upsert); p.limiteAprendido = 42; return p; }(), 42},
      {"mensagem grande", [&] { auto p = pedido(upsert); p.bytesPorLinha = 20000; return p; }(), 3},
      {"mensagem so para uma linha", [&] { auto p = pedido(upsert); p.bytesPorLinha = 40000; return p; }(), 0},
      {"muitos parametros", [&] { auto p = pedido("insert into T"); p.parametros = 1000; p.bytesPorLinha = 1; return p; }(), 30},
      {"sem parametros", [&] { auto p = pedido(upsert); p.parametros = 0; return p; }(), 0},
      {"tipo sem declaracao", [&] { auto p = pedido(upsert); p.declaraveis = false; return p; }(), 0},
      {"com saida ou cursor", [&] { auto p = pedido(upsert); p.simples = false; return p; }(), 0},
  };
  for (const auto& c : casos) EXPECT_EQ(LinhasPorBloco(c.pedido), c.linhas) << c.nome;
}

TEST(BlocoExecute, TextoRepeteOComandoPorLinhaComAsEntradasDeclaradas) {
  SqlComNomes sql = AnalisarSql("update T set B = :B where A = :A and C = :B;  ");
  std::string texto = TextoDoBloco(sql, {"VARCHAR(10) CHARACTER SET UTF8", "INTEGER"}, 2);
  EXPECT_EQ(texto,
            "EXECUTE BLOCK (P0_0 VARCHAR(10) CHARACTER SET UTF8 = ?, P0_1 INTEGER = ?, "
            "P1_0 VARCHAR(10) CHARACTER SET UTF8 = ?, P1_1 INTEGER = ?)\nAS\nBEGIN\n"
            "update T set B = :P0_0 where A = :P0_1 and C = :P0_0\n;\n"
            "update T set B = :P1_0 where A = :P1_1 and C = :P1_0\n;\nEND");
}

}  // namespace
}  // namespace quib::fb
