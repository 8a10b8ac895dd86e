// A row the target refuses is named in the log: table, key and, for a text too long, the column.
#include "db/linha_recusada.h"

#include <gtest/gtest.h>

#include "banco_da_suite.h"
#include "db/bibliotecaDB.h"

namespace quib {
namespace {

// Nome holds 6 characters, so longer texts are refused by the server. The primary key (Loja,
// Codigo) gives the refused-line message its key.
class LinhaRecusadaBanco : public teste::BancoDaSuite<LinhaRecusadaBanco> {
 protected:
  static void SetUpTestSuite() {
    CriarBanco("linha-recusada",
               {"create table T_LINHA (Loja varchar(2) not null, Codigo integer not null, Nome varchar(6),"
                " Obs varchar(20), constraint PK_T_LINHA primary key (Loja, Codigo))"});
  }

  // The suite shares one database, so each test starts with an empty table and an empty log.
  void SetUp() override {
    BancoDaSuite::SetUp();
    ASSERT_TRUE(ExecutarSQL(*q_, "delete from T_LINHA"));
    janela_->logs.clear();
  }

  // Runs `n` rows of (Codigo, Nome) through one parameterised statement.
  bool Lote(const std::string& sql, const std::vector<std::pair<int, std::string>>& linhas) {
    // The query is closed before its SQL and array size change.
    q_->Close();
    q_->SetSQL(sql);
    q_->SetArraySize(static_cast<int>(linhas.size()));
    for (int i = 0; i < static_cast<int>(linhas.size()); ++i) {
      q_->ParamByName("Loja").SetString(i, "02");
      q_->ParamByName("Codigo").SetInteger(i, linhas[i].first);
      q_->ParamByName("Nome").SetString(i, linhas[i].second);
    }
    return ExecutarQuery(*q_, static_cast<int>(linhas.size()));
  }
};

// For update or insert the key comes from the Matching list. For insert it comes from the
// catalog's primary key, in key order whatever the column order. For update the where clause is
// shown as written. The table name keeps its written case. 'D''AVILA X' and the accented text each
// count 9 characters. A character WIN1252 cannot hold names no column.
TEST_F(LinhaRecusadaBanco, TabelaChaveEColunaDeUmaLinhaSo) {
  const std::string longo = "; o texto da coluna Nome tem 9 caracteres e a coluna comporta 6";
  const struct {
    const char* caso;
    std::string sql, linha;
  } casos[] = {
      {"update or insert: a chave é a do matching",
       "update or insert into T_LINHA (Loja,Codigo,Nome) \r\n values ('02',7,'ABCDEFGHI' )\r\n Matching (Loja,Codigo)",
       "Linha recusada: tabela T_LINHA, chave Loja='02', Codigo=7" + longo},
      {"insert: a chave primária do catálogo, texto com aspas",
       " INSERT INTO T_LINHA (Codigo,Nome,Loja) \r\n VALUES (8,'D''AVILA X',  '02' )",
       "Linha recusada: tabela T_LINHA, chave Loja='02', Codigo=8" + longo},
      {"acentos contam como um caractere",
       "insert into t_linha (Loja, Codigo, Obs, Nome) values ('02', 9, 'ok', 'ÁÉÍÓÚÇÃÕÊ')",
       "Linha recusada: tabela t_linha, chave Loja='02', Codigo=9" + longo},
      {"caractere que WIN1252 não guarda: tabela e chave",
       "insert into T_LINHA (Loja,Codigo,Nome) values ('02',10,'中')",
       "Linha recusada: tabela T_LINHA, chave Loja='02', Codigo=10"},
      {"update: a condição é a chave", "update T_LINHA set Nome='ABCDEFGHI' where Codigo=7 and Loja='02'",
       "Linha recusada: tabela T_LINHA, chave Codigo=7 and Loja='02'"},
  };
  // Row 7 must exist so the update and the update or insert reach a row and the long Nome is
  // refused.
  ASSERT_TRUE(ExecutarSQL(*q_, "insert into T_LINHA (Loja, Codigo, Nome) values ('02', 7, 'A')"));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    janela_->logs.clear();
    EXPECT_FALSE(ExecutarSQL(*q_, c.sql));
    // The refused-line line comes last, after the server's own error line.
    ASSERT_GE(janela_->logs.size(), 2u);
    EXPECT_EQ(janela_->logs.back(), c.linha);
    EXPECT_EQ(janela_->memo2, c.sql);  // the statement still goes to the SQL memo
  }
}

// Row 2, with its 8 characters, is named by its key. The memo shows that row's values inlined,
// while the query keeps its parameterised SQL.
TEST_F(LinhaRecusadaBanco, NoLoteALinhaComOTextoLongoDemais) {
  EXPECT_FALSE(Lote("insert into T_LINHA (Loja, Codigo, Nome) values (:Loja, :Codigo, :Nome)",
                    {{1, "A"}, {2, "ABCDEFGH"}, {3, "C"}}));
  EXPECT_EQ(janela_->logs.back(), "Linha recusada: tabela T_LINHA, chave Loja='02', Codigo=2; o texto da coluna Nome "
                                  "tem 8 caracteres e a coluna comporta 6");
  // The SQL memo shows that row's values; what ran keeps its parameters.
  EXPECT_EQ(janela_->memo2, "insert into T_LINHA (Loja, Codigo, Nome) values ('02', 2, 'ABCDEFGH')");
  EXPECT_EQ(q_->SQL(), "insert into T_LINHA (Loja, Codigo, Nome) values (:Loja, :Codigo, :Nome)");

  // Another refusal in a batch cannot be pinned to a row: the batch is named.
  janela_->logs.clear();
  // A duplicate key inside the batch cannot be traced to one row. The log names the batch and its
  // 3 rows, and the memo keeps the parameters.
  EXPECT_FALSE(Lote("insert into T_LINHA (Loja, Codigo, Nome) values (:Loja, :Codigo, :Nome)",
                    {{1, "A"}, {1, "B"}, {3, "C"}}));
  EXPECT_EQ(janela_->logs.back(), "Linha recusada: tabela T_LINHA, uma das 3 linhas do lote");
  EXPECT_EQ(janela_->memo2, "insert into T_LINHA (Loja, Codigo, Nome) values (:Loja, :Codigo, :Nome)");
}

// A failing select logs the server error but never a refused-line message.
TEST_F(LinhaRecusadaBanco, SelecaoQueFalhaNaoGanhaLinha) {
  EXPECT_FALSE(ExecutarSQL(*q_, "select Nada from T_LINHA"));
  ASSERT_FALSE(janela_->logs.empty());
  EXPECT_EQ(janela_->logs.back().find("Linha recusada"), std::string::npos);
}

}  // namespace
}  // namespace quib
