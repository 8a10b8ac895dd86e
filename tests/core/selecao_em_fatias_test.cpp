// Selections read a slice at a time: bounded by rows or by bytes, every row once and in order,
// empty and failing selections told apart, and a query left half way still usable.
#include <gtest/gtest.h>

#include "banco_da_suite.h"
#include "db/bibliotecaDB.h"

namespace quib {
namespace {

class SelecaoEmFatias : public teste::BancoDaSuite<SelecaoEmFatias> {
 protected:
  static void SetUpTestSuite() {
    CriarBanco("fatias", {"create table T_FOTO (N integer not null primary key, B blob sub_type 0)",
                          "execute block as declare i integer = 1; begin while (i <= 20) do begin "
                          "insert into T_FOTO values (:i, lpad('', 1000, ascii_char(64 + :i))); "
                          "i = i + 1; end end"});
  }

  // The row count of each slice, checking that the rows come in order and whole.
  std::vector<int> Fatias(int linhas, size_t bytes) {
    std::vector<int> r;
    int esperado = 1;
    auto estado = AbrirSelecaoEmFatias(*q_, "select N, B from T_FOTO order by N", linhas, bytes);
    while (estado == TResultadoSelecao::ComLinhas) {
      r.push_back(q_->RecordCount());
      for (q_->First(); !q_->Eof(); q_->Next(), ++esperado) {
        EXPECT_EQ(q_->Fields(0).AsInteger(), esperado);
        EXPECT_EQ(q_->Fields(1).AsString(), std::string(1000, static_cast<char>(64 + esperado)));
      }
      estado = ProximaFatia(*q_);
    }
    EXPECT_EQ(estado, TResultadoSelecao::Vazia);
    EXPECT_EQ(esperado, 21);
    return r;
  }
};

TEST_F(SelecaoEmFatias, LimitadasPorLinhasOuPorBytes) {
  EXPECT_EQ(Fatias(7, 1u << 30), (std::vector<int>{7, 7, 6}));
  // A slice stops at the row that reaches the bound: 1,000-byte rows, 2,500 bytes.
  EXPECT_EQ(Fatias(1000, 2500), (std::vector<int>{3, 3, 3, 3, 3, 3, 2}));
  EXPECT_EQ(Fatias(1000, 1), std::vector<int>(20, 1));
}

TEST_F(SelecaoEmFatias, VaziaFalhaEAbandonoNoMeio) {
  EXPECT_EQ(AbrirSelecaoEmFatias(*q_, "select * from T_FOTO where N < 0", 5, 1000), TResultadoSelecao::Vazia);
  EXPECT_EQ(AbrirSelecaoEmFatias(*q_, "select * from SEM_TABELA", 5, 1000), TResultadoSelecao::Falhou);
  EXPECT_EQ(janela_->memo2, "select * from SEM_TABELA");
  EXPECT_TRUE(janela_->LogContem("SEM_TABELA"));

  // Left after the first slice: the query opens another selection, and the table can change.
  ASSERT_EQ(AbrirSelecaoEmFatias(*q_, "select N from T_FOTO order by N", 5, 1000), TResultadoSelecao::ComLinhas);
  ASSERT_EQ(AbrirSelecao(*q_, "select count(*) from T_FOTO", true), TResultadoSelecao::ComLinhas);
  EXPECT_EQ(q_->Fields(0).AsInteger(), 20);
  ASSERT_EQ(AbrirSelecaoEmFatias(*q_, "select N from T_FOTO order by N", 5, 1000), TResultadoSelecao::ComLinhas);
  q_->Close();
  auto outra = banco_->Conectar();
  auto escrita = CriarQuery(*outra);
  EXPECT_TRUE(ExecutarSQL(*escrita, "update T_FOTO set N = N where N = 1"));
}

}  // namespace
}  // namespace quib
