// Named parameters are found only where Firebird would read them.
#include "db/firebird/nomes_sql.h"

#include <gtest/gtest.h>

namespace quib::fb {
namespace {

TEST(NomesSql, SoParametrosDeVerdade) {
  struct Caso {
    const char* sql;
    const char* comInterrogacoes;
    std::vector<std::string> nomes;
  } casos[] = {
      {"insert into T (A,B) values (:A, :b)", "insert into T (A,B) values (?, ?)", {"A", "b"}},
      {"select * from T where A = :X or B = :x", "select * from T where A = ? or B = ?", {"X"}},
      {"select ':nao', 'it''s :nao' from T where A=:Sim", "select ':nao', 'it''s :nao' from T where A=?", {"Sim"}},
      {"select \"a:b\" from T -- :comentario\nwhere x = :P", "select \"a:b\" from T -- :comentario\nwhere x = ?", {"P"}},
      {"select /* :c */ 1 from T where h = '10:30:00'", "select /* :c */ 1 from T where h = '10:30:00'", {}},
      {"EXECUTE BLOCK (A INTEGER = :A) AS DECLARE X INTEGER; BEGIN X = :A; END",
       "EXECUTE BLOCK (A INTEGER = ?) AS DECLARE X INTEGER; BEGIN X = :A; END", {"A"}},
  };
  for (const auto& c : casos) {
    SqlComNomes r = AnalisarSql(c.sql);
    EXPECT_EQ(r.ComInterrogacoes(), c.comInterrogacoes) << c.sql;
    EXPECT_EQ(r.nomes, c.nomes) << c.sql;
  }
  EXPECT_EQ(AnalisarSql("select * from T where A = :X or B = :x").ocorrencias, (std::vector<int>{0, 0}));
}

}  // namespace
}  // namespace quib::fb
