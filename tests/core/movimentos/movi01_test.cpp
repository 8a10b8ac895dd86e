// Items whose product grid row is missing at the office: the row is created with zero stock in
// every store's column and the item inserted again; grid rows that exist keep their stock.
#include "sync/movimentos/movi01.h"

#include "pedidos_teste.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using teste::Lista;

class Movi01Banco : public teste::PedidosBanco {
 protected:
  void SetUp() override {
    PedidosBanco::SetUp();
    LojasCadastradas.clear();  // read from the store's Loja01 on first need
    for (const char* codigo : {"01", "03", "1", "61", "X"})
      Executar(*loja, std::string("insert into Loja01 (CodLoja) values ('") + codigo + "')");
    Grade(*loja, "PROD1");
    Grade(*loja, "NOVO");
    Grade(*escritorio, "PROD1");
    Pedido(*loja, "P1", "1");
    Item(*loja, "P1", 1, "1", "null", "PROD1");
    Item(*loja, "P1", 2, "1", "null", "NOVO");
  }
  void TearDown() override {
    LojasCadastradas.clear();
    PedidosBanco::TearDown();
  }
};

TEST_F(Movi01Banco, GradeAusenteCriadaComEstoqueZeroNasColunasDasLojas) {
  ASSERT_TRUE(Enviar({tmVenda}));
  EXPECT_EQ(Movi01(*escritorio), Movi01(*loja));
  EXPECT_TRUE(janela->LogContem("Grade criada no escritório para NOVO/001; item reenviado"));
  EXPECT_EQ(Linhas(*escritorio, "select CodProd, Loja1, Loja2, Loja3, Loja61_ou_nada from (select CodProd, Loja1, "
                                "Loja2, Loja3, Loja60 as Loja61_ou_nada from Qtda01) order by 1"),
            (Lista{"NOVO|0|<null>|0|<null>", "PROD1|<null>|5|<null>|<null>"}));
  EXPECT_EQ(LojasCadastradas, (ListaTextos{"01", "03", "1", "61", "X"}));
  EXPECT_TRUE(janela->LogContem("Loja 1 repete a coluna de estoque Loja1"));
  EXPECT_TRUE(janela->LogContem("Loja 61 sem coluna de estoque"));
  EXPECT_TRUE(janela->LogContem("Loja X sem coluna de estoque"));
  EXPECT_EQ(Chaves(*escritorio, "Pedi01"), Lista{"02-P1"});
}

// The grid row goes again as soon as it is written: the retry fails like the first insert, and
// that order alone waits.
TEST_F(Movi01Banco, SegundaFalhaDoItemRecusaSoSeuPedido) {
  ComModulosDesconectados([&] {
    Executar(*escritorio, "create trigger T_SOME for Qtda01 after insert as begin delete from Qtda01 where "
                          "CodProd=new.CodProd; end");
  });
  Pedido(*loja, "P2", "1");
  Executar(*loja, "update Pedi01 set DATA='06.03.2024' where Pedido='P2'");
  Item(*loja, "P2", 1);
  ASSERT_TRUE(Enviar({tmVenda}));
  EXPECT_TRUE(janela->LogContem("FK_MOVI01_3"));
  EXPECT_FALSE(janela->LogContem("Grade criada"));
  EXPECT_TRUE(janela->LogContem("Pedido P1 não enviado: "));
  EXPECT_EQ(Linhas(*escritorio, "select Pedido from Pedi01"), Lista{"P2"});
  EXPECT_EQ(Linhas(*escritorio, "select distinct Pedido from Movi01"), Lista{"P2"});
  EXPECT_EQ(Chaves(*loja, "Pedi01"), Lista{"P2"});
  EXPECT_EQ(Chaves(*escritorio, "Pedi01"), Lista{"02-P2"});
}

}  // namespace
}  // namespace quib
