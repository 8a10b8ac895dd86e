// Orders of each kind with their history, items, invoices, receivables and payables; the
// type-B rewrite; one order as one unit at the office.
#include "sync/movimentos/pedi01.h"

#include "pedidos_teste.h"
#include "rele_cortavel.h"
#include "plataforma/versao.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using teste::Lista;

class Pedi01Banco : public teste::PedidosBanco {
 protected:
  // What the office holds for an order before the send: stale receivables, payables, items.
  void Velhos(Connection& c, const std::string& pedido) {
    Receber(c, pedido, "009");
    Pagar(c, pedido, "009");
    Grade(c, "VELHO");
    Item(c, pedido, 9, "1", "null", "VELHO");
  }
};

TEST_F(Pedi01Banco, CadaTipoDePedidoChegaComOQueLheCabe) {
  struct Caso {
    TTipoMovimento tipo;
    std::string codigo;
    bool itens, receber, pagar, historico;
  };
  const Caso casos[] = {
      {tmFundoDeCaixa, "G", false, false, false, false},
      {tmVenda, "1", true, true, false, false},
      {tmVenda, "Z", true, true, false, true},
      {tmVenda, "W", true, true, false, true},
      {tmCompra, "2", false, false, true, false},
      {tmTransferencia, "3", true, false, false, false},
      {tmDevolucaoDeCliente, "Y", true, false, false, true},
      {tmDevolucaoParaFabrica, "6", true, false, false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    for (Connection* db : {loja.get(), escritorio.get()})
      for (const char* t : {"Pedi01", "Movi01", "Qtda01", "Rece01", "Paga01", "Nota01", "Historico_Pedi01",
                            "Ac_SincronizacaoDeDados"})
        Executar(*db, std::string("delete from ") + t);
    Pedido(*loja, "P1", c.codigo);
    Grade(*loja, "PROD1");
    Grade(*escritorio, "PROD1");
    Item(*loja, "P1", 1);
    Item(*loja, "P1", 2);
    Receber(*loja, "P1", "001");
    Pagar(*loja, "P1", "001");
    Historico(*loja, "P1");
    Nota(*loja, "P1", "N1", "55", "<nfe/>", "<dest/>");
    Velhos(*escritorio, "P1");

    ASSERT_TRUE(Enviar({c.tipo}));
    EXPECT_TRUE(janela->memo2.empty()) << janela->memo2;
    EXPECT_EQ(Pedi01(*escritorio), Pedi01(*loja));
    EXPECT_EQ(Movi01(*escritorio), c.itens ? Movi01(*loja) : Linhas(*escritorio, "select * from Movi01 where NroItem=9"));
    // Invoices also go by the invoices pass of every order kind.
    EXPECT_EQ(Linhas(*escritorio, "select Pedido, Numero, Xml, XmlDest, XmlStatus from Nota01"),
              Lista{"P1|N1|<nfe/>|<dest/>|"});
    EXPECT_EQ(Linhas(*escritorio, "select Parcela from Rece01"), c.receber ? Lista{"001"} : Lista{});
    EXPECT_EQ(Linhas(*escritorio, "select Parcela from Paga01"), c.pagar ? Lista{"001"} : Lista{});
    EXPECT_EQ(Tabela(*escritorio, "Historico_Pedi01", "Pedido"), c.historico ? Tabela(*loja, "Historico_Pedi01", "Pedido") : Lista{});
    EXPECT_EQ(Chaves(*loja, "Pedi01"), Lista{"P1"});
    EXPECT_EQ(Chaves(*escritorio, "Pedi01"), Lista{"02-P1"});
    EXPECT_EQ(Chaves(*escritorio, "Nota01"), Lista{"02-P1;N1"});
    EXPECT_EQ(Chaves(*loja, "Nota01"), Lista{"P1;N1"});
    EXPECT_TRUE(janela->LogContem("Importado " + DescricaoMovimento(c.tipo)));

    // A second run sends nothing.
    Executar(*escritorio, "update Pedi01 set OBS='mexido'");
    ASSERT_TRUE(Enviar({c.tipo}));
    EXPECT_EQ(Linhas(*escritorio, "select OBS from Pedi01"), Lista{"mexido"});
  }
}

TEST_F(Pedi01Banco, VendaTipoBViraVendaComssuaVersao) {
  Pedido(*loja, "B1", "B", ", TPVENDA, DESC2", ", 'X', 0");
  Pedido(*loja, "B2", "B", ", TPVENDA, DESC2", ", 'X', 5");  // a discount: waits a day
  Executar(*loja, "update Pedi01 set DATA='10.03.2024' where Pedido='B2'");
  Pedido(*loja, "V1", "1");
  Grade(*loja, "PROD1");
  Grade(*escritorio, "PROD1");
  Item(*loja, "B1", 1, "B");
  Item(*loja, "B1", 2, "B", "'T5'");
  Item(*loja, "B1", 3, "B", "'X9'");
  Item(*loja, "V1", 1, "B");  // a TIPO 1 sale goes as it is, items too

  ASSERT_TRUE(Enviar({tmVenda}));
  const std::string obs = "Venda=Versão Quib01" + VersaoDoPrograma();
  EXPECT_EQ(TextoObsVendaTipoB(), obs);
  EXPECT_EQ(Linhas(*escritorio, "select Pedido, Tipo, OBSP2 from Pedi01 order by 1"),
            (Lista{"B1|1|" + obs, "V1|1|<null>"}));
  EXPECT_EQ(Linhas(*escritorio, "select Pedido, NroItem, Tipo from Movi01 order by 1, 2"),
            (Lista{"B1|1|1", "B1|2|5", "B1|3|1", "V1|1|B"}));
  EXPECT_EQ(Linhas(*loja, "select distinct Tipo from Pedi01 where Pedido starting 'B'"), Lista{"B"});
  EXPECT_EQ(Chaves(*loja, "Pedi01"), (Lista{"B1", "V1"}));
}

// The third item fails: nothing of the order stays at the office and nothing is recorded; the
// orders before and after it go whole; a rerun completes the office.
TEST_F(Pedi01Banco, FalhaNoTerceiroItemNaoDeixaMeioPedido) {
  Grade(*loja, "PROD1");
  Grade(*escritorio, "PROD1");
  for (const char* p : {"P1", "P2", "P3"}) {
    Pedido(*loja, p, "3");
    for (int i = 1; i <= 4; ++i) Item(*loja, p, i);
    Nota(*loja, p, "N1", "55", "<nfe/>", "<dest/>");
  }
  Velhos(*escritorio, "P2");
  RecusarNoEscritorio("Movi01", "PEDNOVO");
  Executar(*loja, "update Movi01 set PEDNOVO='RUIM' where Pedido='P2' and NroItem=3");

  ASSERT_TRUE(Enviar({tmTransferencia}));  // an order kind never stops the run
  EXPECT_TRUE(janela->LogContem("linha recusada"));
  EXPECT_TRUE(janela->LogContem("Pedido P2 não enviado: "));
  EXPECT_EQ(Linhas(*escritorio, "select Pedido from Pedi01 order by 1"), (Lista{"P1", "P3"}));
  EXPECT_EQ(Linhas(*escritorio, "select Pedido, count(*) from Movi01 group by 1 order by 1"),
            (Lista{"P1|4", "P2|1", "P3|4"}));  // P2 keeps what it had
  EXPECT_EQ(Linhas(*escritorio, "select Pedido, Parcela from Rece01"), Lista{"P2|009"});
  EXPECT_EQ(Linhas(*escritorio, "select Pedido from Nota01 order by 1"), (Lista{"P1", "P3"}));
  EXPECT_EQ(Chaves(*loja, "Pedi01"), (Lista{"P1", "P3"}));
  EXPECT_EQ(Chaves(*escritorio, "Pedi01"), (Lista{"02-P1", "02-P3"}));

  AceitarNoEscritorio();
  ASSERT_TRUE(Enviar({tmTransferencia}));
  EXPECT_EQ(Pedi01(*escritorio), Pedi01(*loja));
  EXPECT_EQ(Movi01(*escritorio), Movi01(*loja));
  EXPECT_EQ(Linhas(*escritorio, "select Pedido, Xml from Nota01 order by 1"),
            Linhas(*loja, "select Pedido, Xml from Nota01 order by 1"));
  EXPECT_TRUE(Linhas(*escritorio, "select * from Rece01").empty());
  EXPECT_EQ(Chaves(*escritorio, "Pedi01"), (Lista{"02-P1", "02-P2", "02-P3"}));
}

TEST_F(Pedi01Banco, PedidoEmBrancoEsperaComSuaLinha) {
  Grade(*loja, "PROD1");
  Grade(*escritorio, "PROD1");
  Pedido(*loja, "P1", "1");
  Pedido(*loja, "", "1");
  Pedido(*loja, "P3", "1");
  Executar(*loja, "update Pedi01 set DATA='06.03.2024' where Pedido<>'P1'");
  for (const char* p : {"P1", "P3"}) Item(*loja, p, 1);

  ASSERT_TRUE(Enviar({tmVenda}));
  EXPECT_TRUE(janela->LogContem("Movi01 sem numero de pedido"));
  EXPECT_EQ(Linhas(*escritorio, "select Pedido from Pedi01 order by 1"), (Lista{"P1", "P3"}));
  EXPECT_EQ(Chaves(*loja, "Pedi01"), (Lista{"P1", "P3"}));
}

// A purchase sent again gets back every payable, those the ledger holds too.
TEST_F(Pedi01Banco, CompraReenviadaRecebeTodosOsPagar) {
  Pedido(*loja, "C1", "2");
  Pagar(*loja, "C1", "001");
  Pagar(*loja, "C1", "002");
  ASSERT_TRUE(Enviar({tmCompra}));
  EXPECT_EQ(Linhas(*escritorio, "select Parcela from Paga01 order by 1"), (Lista{"001", "002"}));
  EXPECT_EQ(Chaves(*loja, "Paga01"), (Lista{"C1;001;02", "C1;002;02"}));

  Executar(*loja, "update Ac_SincronizacaoDeDados set ReEnviar='S' where Tabela='Pedi01'");
  ASSERT_TRUE(Enviar({tmCompra}));
  EXPECT_EQ(Linhas(*escritorio, "select Parcela from Paga01 order by 1"), (Lista{"001", "002"}));
  EXPECT_EQ(Linhas(*loja, "select ReEnviar from Ac_SincronizacaoDeDados where Tabela='Pedi01'"), Lista{"N"});
}

TEST_F(Pedi01Banco, ReceberVendaDoEscritorioMarcaOperacaoI) {
  Grade(*escritorio, "PROD1");
  Grade(*loja, "PROD1");
  Pedido(*escritorio, "E1", "1");
  Item(*escritorio, "E1", 1);
  ASSERT_TRUE(SincronizarMovimentos(daEscritorioParaLoja, true, Tipos({tmVenda}), d));
  EXPECT_EQ(Pedi01(*loja), Pedi01(*escritorio));
  EXPECT_EQ(Movi01(*loja), Movi01(*escritorio));
  EXPECT_EQ(Ledger(*loja), Lista{"Pedi01|E1|I|N"});
  EXPECT_EQ(Ledger(*escritorio), Lista{"Pedi01|02-E1|I|N"});
}

// More sales than one receivables batch takes: every sale gets its receivables back and its
// record, a thousand at a time.
TEST_F(Pedi01Banco, DuasMilEQuinhentasVendasRecebemTodosOsReceber) {
  Executar(*loja, "execute block as declare i integer = 1; declare p varchar(10); begin while (i <= 2500) do begin "
                  "p = lpad(i, 10, '0'); "
                  "insert into Pedi01 (Pedido, Tipo, Data, Loja, CodForn) values (:p, '1', '05.03.2024', '02', '000001'); "
                  "insert into Rece01 (Pedido, Parcela, Loja, CodClie, Data, Vl_Devi) values (:p, '001', '02', "
                  "'000001', '05.03.2024', 10); i = i + 1; end end");
  ASSERT_TRUE(Enviar({tmVenda}));
  EXPECT_EQ(Linhas(*escritorio, "select count(*) from Rece01"), Lista{"2500"});
  EXPECT_EQ(Linhas(*escritorio, "select count(*) from Pedi01"), Lista{"2500"});
  EXPECT_EQ(Linhas(*loja, "select Tabela, count(*) from Ac_SincronizacaoDeDados group by 1 order by 1"),
            (Lista{"Pedi01|2500", "Rece01|2500"}));
  EXPECT_EQ(Linhas(*escritorio, "select count(*) from Ac_SincronizacaoDeDados where Tabela='Pedi01' and "
                                "ChaveAndValue starting '02-'"),
            Lista{"2500"});
}

// Drops the office link (through a relay) when a progress title holding a given text first shows.
class JanelaQueCortaOEscritorio : public teste::JanelaGravadora {
 public:
  void InicializarBarrasdePrograsso(bool h, const std::string& t, int p, int m) override {
    JanelaGravadora::InicializarBarrasdePrograsso(h, t, p, m);
    if (rele && t.find(trecho) != std::string::npos) {
      rele->Cortar();
      rele->Religar();  // the links open now drop; later connects go through
      rele = nullptr;
    }
  }
  teste::ReleCortavel* rele = nullptr;
  std::string trecho;
};

// The office link drops while the second sale's items go: the office keeps what it had for that
// sale, neither ledger records the sale, and the next run sends every sale once.
TEST_F(Pedi01Banco, LigacaoComOEscritorioCaiNoMeioDoPedido) {
  auto j = std::make_shared<JanelaQueCortaOEscritorio>();
  DefinirJanela(j);
  janela = j;
  Grade(*loja, "PROD1");
  Grade(*escritorio, "PROD1");
  for (const char* p : {"P1", "P2", "P3"}) {
    Pedido(*loja, p, "1");
    Item(*loja, p, 1);
    Item(*loja, p, 2);
    Receber(*loja, p, "001");
  }
  Velhos(*escritorio, "P2");
  teste::ReleCortavel rele(teste::HostDeTeste(), teste::PortaDeTeste());
  DmEscritorio().FDConnection1.Close();
  DmEscritorio().FDConnection1.Server = rele.Servidor();

  j->rele = &rele;
  j->trecho = "[Movi01=P2]";
  EXPECT_TRUE(Enviar({tmVenda}));  // an order kind never stops the run, as a refused item does not
  EXPECT_EQ(j->rele, nullptr);     // the link dropped
  EXPECT_FALSE(janela->logs.empty());
  EXPECT_EQ(Linhas(*escritorio, "select Pedido from Pedi01 order by 1"), Lista{"P1"});
  EXPECT_EQ(Linhas(*escritorio, "select Pedido, NroItem, CodProd from Movi01 order by 1, 2"),
            (Lista{"P1|1|PROD1", "P1|2|PROD1", "P2|9|VELHO"}));
  // The order's deletes went back with it; the receivables pass of the kind sent P2's own
  // receivable after the stop, on its own.
  EXPECT_EQ(Linhas(*escritorio, "select Pedido, Parcela from Rece01 where Pedido='P2' order by 2"),
            (Lista{"P2|001", "P2|009"}));
  EXPECT_EQ(Linhas(*escritorio, "select Pedido, Parcela from Paga01 where Pedido='P2'"), Lista{"P2|009"});
  for (Connection* c : {loja.get(), escritorio.get()})
    EXPECT_EQ(Linhas(*c, "select ChaveAndValue from Ac_SincronizacaoDeDados where Tabela in ('Pedi01', 'Movi01', "
                         "'Nota01') and ChaveAndValue containing 'P2'"),
              Lista{});

  ASSERT_TRUE(Enviar({tmVenda}));
  EXPECT_EQ(Pedi01(*escritorio), Pedi01(*loja));
  EXPECT_EQ(Movi01(*escritorio), Movi01(*loja));
  EXPECT_EQ(Linhas(*escritorio, "select Pedido, Parcela from Rece01 order by 1, 2"),
            (Lista{"P1|001", "P2|001", "P3|001"}));
  EXPECT_EQ(Linhas(*loja, "select Tabela || '|' || ChaveAndValue from Ac_SincronizacaoDeDados order by 1"),
            (Lista{"Pedi01|P1", "Pedi01|P2", "Pedi01|P3", "Rece01|P1;001", "Rece01|P2;001", "Rece01|P3;001"}));
  EXPECT_EQ(Linhas(*escritorio, "select Tabela || '|' || ChaveAndValue from Ac_SincronizacaoDeDados order by 1"),
            (Lista{"Pedi01|02-P1", "Pedi01|02-P2", "Pedi01|02-P3", "Rece01|02-P1;001", "Rece01|02-P2;001",
                   "Rece01|02-P3;001"}));
}

// The office's code of the customer, found by CPF or given to a customer new at the office, lands
// on the order and on its history.
TEST_F(Pedi01Banco, ClienteMapeadoNoPedidoENoHistorico) {
  Executar(*loja, "insert into Clie01 (CodClie, Nome, Cpf) values ('000123', 'Maria', '111')");
  Executar(*loja, "insert into Clie01 (CodClie, Nome, Cpf) values ('000124', 'Joana', '222')");
  Executar(*escritorio, "insert into Clie01 (CodClie, Nome, Cpf) values ('000777', 'Maria', '111')");
  Grade(*loja, "PROD1");
  Grade(*escritorio, "PROD1");
  for (const auto& [pedido, cliente] : {std::pair{"Z1", "000123"}, std::pair{"Z2", "000124"}}) {
    Pedido(*loja, pedido, "Z");
    Item(*loja, pedido, 1);
    Historico(*loja, pedido);
    Executar(*loja, "update Pedi01 set CodForn='" + std::string(cliente) + "' where Pedido='" + pedido + "'");
    Executar(*loja, "update Historico_Pedi01 set CodClie='" + std::string(cliente) + "' where Pedido='" + pedido + "'");
  }

  ASSERT_TRUE(Enviar({tmVenda}));
  const std::string joana = Linhas(*escritorio, "select CodClie from Clie01 where Cpf='222'").at(0);
  EXPECT_NE(joana, "000124");  // new at the office: an office code
  EXPECT_EQ(Linhas(*escritorio, "select Pedido, CodForn from Pedi01 order by 1"),
            (Lista{"Z1|000777", "Z2|" + joana}));
  EXPECT_EQ(Linhas(*escritorio, "select Pedido, CodClie from Historico_Pedi01 order by 1"),
            (Lista{"Z1|000777", "Z2|" + joana}));
  EXPECT_EQ(Linhas(*loja, "select Pedido, CodForn from Pedi01 order by 1"), (Lista{"Z1|000123", "Z2|000124"}));
}

}  // namespace
}  // namespace quib
