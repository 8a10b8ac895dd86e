// An order written in one statement or step by step: the office ends with the same rows either
// way, and a refusal inside the statement is reported once, by the step that meets it.
#include "sync/movimentos/bloco_pedido.h"

#include <algorithm>

#include "pedidos_teste.h"
#include "plataforma/versao.h"
#include "sync/movimentos/pedi01.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using teste::Lista;

class BlocoPedidoBanco : public teste::PedidosBanco {};

// Item counts on both sides of the block's limit, plain and type-B sales: the office holds
// exactly the store's rows (every column, a timestamp's milliseconds and a double's digits too), old items and
// receivables replaced, and a second run sends nothing.
TEST_F(BlocoPedidoBanco, QualquerNumeroDeItensChegaIgual) {
  struct Caso {
    int itens;
    std::string tipo;
  };
  const Caso casos[] = {{0, "1"},  {1, "1"}, {kItensPorBlocoPedido, "1"}, {kItensPorBlocoPedido + 1, "1"},
                        {3, "B"}, {kItensPorBlocoPedido + 1, "B"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.itens) + " itens, tipo " + c.tipo);
    for (Connection* db : {loja.get(), escritorio.get()})
      for (const char* t : {"Pedi01", "Movi01", "Qtda01", "Rece01", "Ac_SincronizacaoDeDados"})
        Executar(*db, std::string("delete from ") + t);
    Grade(*loja, "PROD1");
    Grade(*escritorio, "PROD1");
    // A type-B sale goes once its discount is none (TPVENDA X, DESC2 0).
    Pedido(*loja, "P1", c.tipo, ", DATA_ENVIO_CONT, PERCENTUAL, TPVENDA, DESC2",
           ", '05.03.2024 10:11:12.345', 12.3456789, 'X', 0");
    for (int i = 1; i <= c.itens; ++i) Item(*loja, "P1", i, c.tipo == "B" ? "B" : "1", i % 2 ? "'T5'" : "null");
    Executar(*loja, "update Movi01 set DATACONF='29.02.2024', PCUSTO=0.0001");
    Receber(*loja, "P1", "001");
    // What the office held before: an item the source does not have and a stale receivable.
    Item(*escritorio, "P1", 99);
    Receber(*escritorio, "P1", "009");

    ASSERT_TRUE(Enviar({tmVenda}));
    EXPECT_TRUE(janela->memo2.empty()) << janela->memo2;
    if (c.tipo == "B") {
      EXPECT_EQ(Linhas(*escritorio, "select Tipo, OBSP2 from Pedi01"),
                Lista{"1|Venda=Versão Quib01" + VersaoDoPrograma()});
      Lista esperados;
      for (int i = 1; i <= c.itens; ++i) esperados.push_back(std::to_string(i) + "|" + (i % 2 ? "5" : "1"));
      EXPECT_EQ(Linhas(*escritorio, "select NroItem, Tipo from Movi01 order by 1"), esperados);
    } else {
      EXPECT_EQ(Pedi01(*escritorio), Pedi01(*loja));
      // No source items: the office keeps its own.
      EXPECT_EQ(Movi01(*escritorio), c.itens ? Movi01(*loja) : Linhas(*escritorio, "select * from Movi01"));
      if (!c.itens) {
        EXPECT_EQ(Linhas(*escritorio, "select NroItem from Movi01"), Lista{"99"});
      }
    }
    EXPECT_EQ(Linhas(*escritorio, "select Parcela from Rece01"), Lista{"001"});
    EXPECT_EQ(Chaves(*escritorio, "Pedi01"), Lista{"02-P1"});

    Executar(*escritorio, "update Pedi01 set OBS='mexido'");
    ASSERT_TRUE(Enviar({tmVenda}));
    EXPECT_EQ(Linhas(*escritorio, "select OBS from Pedi01"), Lista{"mexido"});
  }
}

// A value the office refuses inside the one-statement order: the refusal reaches the log once,
// from the step that met it, the orders before stay whole and the failing one leaves nothing.
TEST_F(BlocoPedidoBanco, RecusaNoBlocoRelatadaUmaVezPeloPasso) {
  Grade(*loja, "PROD1");
  Grade(*escritorio, "PROD1");
  for (const char* p : {"P1", "P2"}) {
    Pedido(*loja, p, "1");
    for (int i = 1; i <= 3; ++i) Item(*loja, p, i);
  }
  RecusarNoEscritorio("Movi01", "PEDNOVO");
  Executar(*loja, "update Movi01 set PEDNOVO='RUIM' where Pedido='P2' and NroItem=2");

  ASSERT_TRUE(Enviar({tmVenda}));
  // The database's message once; the line naming the order that did not go repeats it.
  EXPECT_EQ(std::count_if(janela->logs.begin(), janela->logs.end(),
                          [](const std::string& l) {
                            return l.find("linha recusada") != std::string::npos && l.rfind("Pedido ", 0) != 0;
                          }),
            1);
  EXPECT_TRUE(janela->LogContem("Pedido P2 não enviado: "));
  EXPECT_EQ(Linhas(*escritorio, "select Pedido, count(*) from Movi01 group by 1"), Lista{"P1|3"});
  EXPECT_EQ(Linhas(*escritorio, "select Pedido from Pedi01"), Lista{"P1"});
  EXPECT_EQ(Chaves(*escritorio, "Pedi01"), Lista{"02-P1"});
}

}  // namespace
}  // namespace quib
