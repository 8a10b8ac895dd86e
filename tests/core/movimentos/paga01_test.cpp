// Payables, store expenses and deleted payables: row by row under the payable's ledger key;
// the kinds split by AMREFE L with TIPO D; a deleted payable replaces the office's payable by
// its history row, once its order has no payable left.
#include "sync/movimentos/paga01.h"

#include "financeiro_teste.h"
#include "sync/movimentos/convencoes_transferencia.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using teste::Lista;

// Fixture for the payables tests, adding helpers that write payable and history rows and read back
// Paga01 and its ledger keys.
class Paga01Banco : public teste::FinanceiroBanco {
 protected:
  // Inserts one payable. obs, amrefe and tipo are pasted into the SQL as they are, so callers pass
  // quoted literals such as "'C'" or the word null. The store defaults to "02", the code SetUp
  // gives the store.
  void Paga(Connection& c, const std::string& pedido, const std::string& parcela, const std::string& amrefe,
            const std::string& tipo, const std::string& obs = "null", const std::string& loja_ = "02") {
    Executar(c, "insert into Paga01 (Pedido, Parcela, Loja, DATA, DTA_VENCI, VL_DEVI, TIPODOC, CODFORN, PLANOCONTA, "
                "OBS, AMREFE, TIPO, DESPESA, USUARIO_INCL, DTA_AUTORIZA) values (" +
                    TextoSQLAspas(pedido) + ", " + TextoSQLAspas(parcela) + ", " + TextoSQLAspas(loja_) +
                    ", '05.03.2024', '05.04.2024', 99.9, 'BOL', 'F01', 3, " + obs + ", " + amrefe + ", " + tipo +
                    ", 'luz', 4, null)");
  }
  // Inserts a deleted-payable history row for the given order, parcel and store; these rows drive
  // the deletions sent to the office.
  void Historico(Connection& c, const std::string& pedido, const std::string& parcela, const std::string& loja_) {
    Executar(c, "insert into Historico_Paga01 (Pedido, Parcela, Loja, DATA, DTA_VENCI, VL_DEVI, CODFORN, "
                "USUARIO_EXCLUSAO, DATA_EXCLUSAO, HORA_EXCLUSAO) values (" +
                    TextoSQLAspas(pedido) + ", " + TextoSQLAspas(parcela) + ", " + TextoSQLAspas(loja_) +
                    ", '05.03.2024', '05.04.2024', 99.9, 'F01', 8, '06.03.2024', '10:11:12')");
  }
  Lista Paga01(Connection& c) { return Tabela(c, "Paga01", "Pedido, Parcela, Loja"); }
  // Only Paga01's ledger keys, sorted. The store writes "Pedido;Parcela;Loja" and the office the
  // same key with "02-" in front, as the expected lists show.
  Lista Chaves(Connection& c) {
    return Linhas(c, "select ChaveAndValue from Ac_SincronizacaoDeDados where Tabela='Paga01' order by 1");
  }
};

TEST_F(Paga01Banco, ContasAPagarEDespesasDaLojaSeparadasPorAmrefeETipo) {
  // The doubled quote tests that an apostrophe in OBS survives the send.
  Paga(*loja, "P1", "001", "null", "'C'", "'d''agua'");
  Paga(*loja, "P2", "001", "'L'", "'D'");   // store expense
  Paga(*loja, "P3", "001", "'L'", "'C'");   // AMREFE L without TIPO D: taken by neither kind
  Paga(*loja, "P4", "001", "'X'", "'D'");   // TIPO D without AMREFE L: a payable
  // P5 belongs to store 03, so neither kind sends it.
  Paga(*loja, "P5", "001", "null", "'C'", "null", "03");  // another store's
  struct Caso {
    TTipoMovimento tipo;
    Lista pedidos, chavesLoja, chavesEscritorio;
    std::string titulo;
  };
  const Caso casos[] = {
      {tmContasAPagar, {"P1", "P4"}, {"P1;001;02", "P4;001;02"}, {"02-P1;001;02", "02-P4;001;02"},
       "Exportando Contas a pagar [ ABRIR ]"},
      {tmDespesasDaLoja, {"P2"}, {"P2;001;02"}, {"02-P2;001;02"}, "Exportando Despesas da loja [ ABRIR ]"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(DescricaoMovimento(c.tipo));
    // Each case starts from an empty office table and empty ledgers; otherwise the keys recorded
    // by the first kind would show up in the second case's expectations.
    Executar(*escritorio, "delete from Paga01");
    Executar(*loja, "delete from Ac_SincronizacaoDeDados");
    Executar(*escritorio, "delete from Ac_SincronizacaoDeDados");
    janela->progresso.clear();
    ASSERT_TRUE(Enviar({c.tipo}));
    EXPECT_EQ(Linhas(*escritorio, "select Pedido from Paga01 order by 1"), c.pedidos);
    // Keeps the store rows whose text starts with an expected order and "|", so "P1|" matches P1
    // but not a P10. The office rows must then equal these field for field.
    Lista daLoja;
    for (const auto& l : Paga01(*loja))
      for (const auto& p : c.pedidos)
        if (l.rfind(p + "|", 0) == 0) daLoja.push_back(l);
    EXPECT_EQ(Paga01(*escritorio), daLoja);
    EXPECT_EQ(Chaves(*loja), c.chavesLoja);
    EXPECT_EQ(Chaves(*escritorio), c.chavesEscritorio);
    EXPECT_TRUE(TemTitulo(c.titulo));
    EXPECT_TRUE(TemTitulo("Exportando " + DescricaoMovimento(c.tipo) + " apagadas [ ABRIR ]"));
    EXPECT_TRUE(janela->LogContem("Importado " + DescricaoMovimento(c.tipo)));
    // Nothing goes twice.
    Executar(*escritorio, "update Paga01 set OBS='mexido'");
    ASSERT_TRUE(Enviar({c.tipo}));
    EXPECT_EQ(Linhas(*escritorio, "select distinct OBS from Paga01"), Lista{"mexido"});
  }
}

TEST_F(Paga01Banco, PagarApagadaTiraOPagarDoEscritorioQuandoOPedidoNaoTemMais) {
  // The office holds the payables as sent ("1" and "2" are the same numbers as "001" and "02").
  Executar(*escritorio, "insert into Paga01 (Pedido, Parcela, Loja) values ('P1', '1', '2')");
  Executar(*escritorio, "insert into Paga01 (Pedido, Parcela, Loja) values ('P1', '002', '02')");
  Executar(*escritorio, "insert into Paga01 (Pedido, Parcela, Loja) values ('P2', '001', '02')");
  Historico(*loja, "P1", "001", "02");
  Historico(*loja, "P2", "001", "02");
  Paga(*loja, "P2", "002", "null", "'C'");  // P2 still has a payable: its deletion waits

  ASSERT_TRUE(Enviar({tmContasAPagar}));
  EXPECT_EQ(Linhas(*escritorio, "select Pedido, Parcela, Loja from Paga01 order by 1, 2"),
            (Lista{"P1|002|02", "P2|001|02", "P2|002|02"}));
  // Only P1's history arrives; P1 sorts first among the store's history rows.
  EXPECT_EQ(Tabela(*escritorio, "Historico_Paga01", "Pedido"), Lista{Tabela(*loja, "Historico_Paga01", "Pedido").front()});
  // P1;001;02 is recorded by P1's deletion and P2;002;02 by the payable sent, while P2's deletion
  // is still held back.
  EXPECT_EQ(Chaves(*loja), (Lista{"P1;001;02", "P2;002;02"}));
  EXPECT_EQ(Chaves(*escritorio), (Lista{"02-P1;001;02", "02-P2;002;02"}));
  EXPECT_TRUE(janela->memo2.empty()) << janela->memo2;

  // Once P2 has no payable left, its deletion goes.
  Executar(*loja, "delete from Paga01");
  ASSERT_TRUE(Enviar({tmContasAPagar}));
  // P2's deletion now removes the office's P2|001, and the P2|002 sent in the first run stays.
  EXPECT_EQ(Linhas(*escritorio, "select Pedido, Parcela from Paga01 order by 1, 2"), (Lista{"P1|002", "P2|002"}));
  EXPECT_EQ(Tabela(*escritorio, "Historico_Paga01", "Pedido"), Tabela(*loja, "Historico_Paga01", "Pedido"));
}

TEST_F(Paga01Banco, LinhaRecusadaEsperaSemRegistrarEDepoisRetoma) {
  // P2's OBS 'RUIM' is the value this refusal targets, while P1 and P3 carry a null OBS.
  RecusarNoEscritorio("Paga01", "OBS");
  Paga(*loja, "P1", "001", "null", "'C'");
  Paga(*loja, "P2", "001", "null", "'C'", "'RUIM'");
  Paga(*loja, "P3", "001", "null", "'C'");
  // A refused row does not fail the run. It is neither written nor recorded, so it is sent again
  // next time.
  EXPECT_TRUE(Enviar({tmContasAPagar}));
  EXPECT_EQ(Linhas(*escritorio, "select Pedido from Paga01 order by 1"), (Lista{"P1", "P3"}));
  EXPECT_EQ(Chaves(*loja), (Lista{"P1;001;02", "P3;001;02"}));
  EXPECT_TRUE(janela->LogContem("linha recusada"));
  AceitarNoEscritorio();
  ASSERT_TRUE(Enviar({tmContasAPagar}));
  EXPECT_EQ(Paga01(*escritorio), Paga01(*loja));
}

// One order's payables join the caller's unit: nothing committed or recorded until it says so.
TEST_F(Paga01Banco, PagarDeUmPedidoFicaNaUnidadeDeQuemChama) {
  Paga(*loja, "C1", "001", "null", "'C'");
  // Both C1 parcels belong to the one order, even though they come from different stores.
  Paga(*loja, "C1", "002", "null", "'C'", "null", "05");  // one order: any store
  Paga(*loja, "C2", "001", "null", "'C'");
  ChavesPaga01 escritas;
  ASSERT_TRUE(Rodar(daLojaParaEcritorio, tmCompra, [&](TExecucaoTipo& e) {
    // The padded " C1 " still selects C1's two rows, since escritas ends with 2 keys.
    if (!SincronizarPaga01(e, " C1 ", false, &escritas)) return false;
    // Rolling back the caller's unit leaves the office empty and the ledgers without keys, and
    // nothing is logged as imported.
    DesfazerEscrita(e);  // the caller's unit failed
    return true;
  }));
  EXPECT_TRUE(Paga01(*escritorio).empty());
  ASSERT_EQ(escritas.size(), 2u);
  EXPECT_TRUE(TemTitulo("Exportando Compra[Pag=C1] [ ABRIR ]"));
  EXPECT_FALSE(janela->LogContem("Importado"));

  escritas.clear();
  ASSERT_TRUE(Rodar(daLojaParaEcritorio, tmCompra, [&](TExecucaoTipo& e) {
    if (!SincronizarPaga01(e, "C1", false, &escritas)) return false;
    // Keys are recorded only by RegistrarPaga01, after ConfirmarEscrita. Recording them before the
    // commit could mark rows as sent that a rollback then undoes.
    EXPECT_TRUE(Chaves(*loja).empty());
    ConfirmarEscrita(e);
    return RegistrarPaga01(e, escritas);
  }));
  EXPECT_EQ(Linhas(*escritorio, "select Pedido, Parcela, Loja from Paga01 order by 2"),
            (Lista{"C1|001|02", "C1|002|05"}));
  EXPECT_EQ(Chaves(*loja), (Lista{"C1;001;02", "C1;002;05"}));
  EXPECT_EQ(Chaves(*escritorio), (Lista{"02-C1;001;02", "02-C1;002;05"}));
}

}  // namespace
}  // namespace quib
