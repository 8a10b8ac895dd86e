// The pending-send counts per date and table, the release of a sent date, and "Confimar" with
// the real driver, on a store and an office database.
#include "sync/movimentos/pendentes.h"

#include "pedidos_teste.h"
#include "sync/movimentos/pendentes_problemas.h"
#include "sync/comandos.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using teste::Lista;

class PendentesBanco : public teste::PedidosBanco {
 protected:
  void SetUp() override {
    PedidosBanco::SetUp();
    janela->controles = Controles::DoLayout();
  }
  // An order of a store on a date.
  void PedidoEm(const std::string& pedido, const std::string& tipo, const std::string& data,
                const std::string& loja_ = "02") {
    Executar(*loja, "insert into Pedi01 (Pedido, Tipo, Data, Loja) values (" + TextoSQLAspas(pedido) + ", " +
                        TextoSQLAspas(tipo) + ", '" + data + "', " + TextoSQLAspas(loja_) + ")");
  }
  void Ledger(Connection& c, const std::string& tabela, const std::string& chave, const std::string& operacao,
              const std::string& reenviar) {
    Executar(c, "insert into Ac_SincronizacaoDeDados (Tabela, ChaveAndValue, Operacao, ReEnviar) values (" +
                    TextoSQLAspas(tabela) + ", " + TextoSQLAspas(chave) + ", " + TextoSQLAspas(operacao) + ", " +
                    TextoSQLAspas(reenviar) + ")");
  }
  using MovimentosBanco::Ledger;
  // One line per pending date, oldest first: the date, then each count that has a value.
  Lista Conteudo(TDestinoAtualizacao destino = daLojaParaEcritorio) {
    MemTable& t = TabelaPendentes(destino);
    Lista linhas;
    for (t.First(); !t.Eof(); t.Next()) {
      std::string linha = FormatarData(t.FieldByName("Data").AsDateTime());
      for (const auto& campo : CamposPendentes(destino))
        if (!t.FieldByName(campo).IsNull()) linha += " " + campo + "=" + t.FieldByName(campo).AsString();
      linhas.push_back(linha);
    }
    return linhas;
  }
  // A row of every counted table, each on a date of its own where it can be told apart.
  void UmDeCada() {
    PedidoEm("G1", "G", "01.03.2024");
    PedidoEm("V1", "1", "01.03.2024");
    PedidoEm("V2", "1", "01.03.2024");  // sent: left out
    PedidoEm("V3", "1", "01.03.2024");  // sent and released: counted
    PedidoEm("X1", "1", "01.03.2024", "03");  // another store
    Ledger(*loja, "Pedi01", "V2", "E", "N");
    Ledger(*loja, "Pedi01", "V3", "E", "S");
    PedidoEm("C1", "2", "02.03.2024");
    PedidoEm("T1", "3", "02.03.2024");
    PedidoEm("D1", "5", "03.03.2024");
    PedidoEm("F1", "6", "03.03.2024");
    // Receivables carry the time of day: both fall on one date.
    Executar(*loja, "insert into Rece01 (Pedido, Parcela, Loja, Data) values ('R1', '001', '02', '04.03.2024 14:30')");
    Executar(*loja, "insert into Rece01 (Pedido, Parcela, Loja, Data) values ('R1', '002', '02', '04.03.2024')");
    Executar(*loja, "insert into Paga01 (Pedido, Parcela, Loja, Data) values ('A1', '001', '02', '04.03.2024')");
    Executar(*loja, "insert into Paga01 (Pedido, Parcela, Loja, Data, AMREFE, Tipo) values ('A2', '001', '02', "
                    "'04.03.2024', 'L', 'D')");
    Executar(*loja, "insert into Historico_Paga01 (Pedido, Parcela, Loja, Data) values ('H1', '001', '02', '05.03.2024')");
    Executar(*loja, "insert into Mov_Contas (Pedido, Parcela, Loja, Data) values ('M1', '001', '02', '06.03.2024')");
    Executar(*loja, "insert into Vales (Cod_Vale, Loja, Data) values (1, '02', '07.03.2024 10:15')");
    Executar(*loja, "insert into Cheq01 (Loja, Vendedor, Data, Tipo) values ('02', 'V01', '07.03.2024', 'DI')");
    Executar(*loja, "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes) values ('02', '08.03.2024', 'V01', 1)");
    // Only an invoice on this date; one without its XMLs is not counted.
    Nota(*loja, "N1", "1", "55", "<nfe/>", "<dest/>");
    Executar(*loja, "update Nota01 set Data='09.03.2024'");
    Executar(*loja, "insert into Nota01 (Pedido, Numero, Data) values ('N2', '1', '09.03.2024')");
  }
};

TEST_F(PendentesBanco, ContaPorDataECampoConformeAsCaixasHabilitadas) {
  UmDeCada();
  struct Caso {
    const char* nome;
    bool todasHabilitadas;
    Lista esperado;
  };
  const Caso casos[] = {
      {"todas as caixas habilitadas", true,
       {"01.03.2024 Pedi01_TipoG=1 Pedi01_Tipo1=2", "02.03.2024 Pedi01_Tipo2=1 Pedi01_Tipo3=1",
        "03.03.2024 Pedi01_Tipo5=1 Pedi01_Tipo6=1", "04.03.2024 Rece01=2 Paga01=2",
        "05.03.2024 Historico_Paga01=1", "06.03.2024 MovContas=1", "07.03.2024 Vales=1 Cheq01=1",
        "08.03.2024 Clie01Circula=1", "09.03.2024 Nota01=1"}},
      // The window's layout: purchases, transfers, factory returns, receivables, payables and
      // vouchers are not counted; store expenses are.
      {"caixas da janela", false,
       {"01.03.2024 Pedi01_TipoG=1 Pedi01_Tipo1=2", "03.03.2024 Pedi01_Tipo5=1", "04.03.2024 Paga01=1",
        "05.03.2024 Historico_Paga01=1", "06.03.2024 MovContas=1", "07.03.2024 Cheq01=1",
        "08.03.2024 Clie01Circula=1", "09.03.2024 Nota01=1"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    janela->controles = Controles::DoLayout();
    if (caso.todasHabilitadas)
      for (int t = 0; t < kQuantidadeTiposMovimento; ++t) CaixaDoTipo(janela->controles, t).enabled = true;
    ASSERT_TRUE(AtualizarPendentes(daLojaParaEcritorio));
    EXPECT_EQ(Conteudo(), caso.esperado);
    MemTable& t = TabelaPendentes(daLojaParaEcritorio);
    EXPECT_EQ(t.RecNo(), t.RecordCount());  // on the latest date
    EXPECT_TRUE(janela->controles.PnlExportDados_Dados.visible);
    EXPECT_TRUE(janela->memo2.empty()) << janela->memo2;
  }
  // Nothing pending: an empty list and the counts panel hidden.
  for (const char* tabela : {"Pedi01", "Rece01", "Paga01", "Historico_Paga01", "Mov_Contas", "Vales", "Cheq01",
                             "Clie01_Circula", "Nota01"})
    Executar(*loja, std::string("delete from ") + tabela);
  ASSERT_TRUE(AtualizarPendentes(daLojaParaEcritorio));
  EXPECT_EQ(Conteudo(), Lista{});
  EXPECT_FALSE(janela->controles.PnlExportDados_Dados.visible);
}

TEST_F(PendentesBanco, RecebimentoContaOQueOEscritorioGuardaParaALoja) {
  Executar(*escritorio, "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes) values ('02', '08.03.2024', 'V01', 1)");
  Executar(*escritorio, "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes) values ('02', '08.03.2024', 'V02', 1)");
  Executar(*escritorio, "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes) values ('03', '08.03.2024', 'V01', 1)");
  Executar(*escritorio, "insert into Mov_Contas (Pedido, Parcela, Loja, Data) values ('M1', '001', '02', '08.03.2024')");
  Ledger(*escritorio, "Clie01_Circula", "02-02;V02;08.03.2024", "I", "N");  // already received
  ASSERT_TRUE(AtualizarPendentes(daEscritorioParaLoja));
  EXPECT_EQ(Conteudo(daEscritorioParaLoja), Lista{"08.03.2024 MovContas=1 Clie01Circula=1"});
  EXPECT_EQ(Conteudo(daLojaParaEcritorio), Lista{});
}

TEST_F(PendentesBanco, ContagemQueFalhaEhMostradaEAsOutrasSeguem) {
  UmDeCada();
  ComModulosDesconectados([&] { Executar(*loja, "drop table Cheq01"); });
  ASSERT_TRUE(AtualizarPendentes(daLojaParaEcritorio));
  EXPECT_NE(janela->memo2.find("from cheq01 c"), std::string::npos) << janela->memo2;
  EXPECT_FALSE(janela->logs.empty());
  const Lista conteudo = Conteudo();
  EXPECT_EQ(conteudo.front(), "01.03.2024 Pedi01_TipoG=1 Pedi01_Tipo1=2");
  EXPECT_EQ(conteudo.back(), "09.03.2024 Nota01=1");
  EXPECT_EQ(conteudo.size(), 7u);  // the vouchers' and cash closings' date is gone with the table
}

TEST_F(PendentesBanco, EscritorioForaDeAlcanceLevantaErro) {
  UmDeCada();
  ASSERT_TRUE(AtualizarPendentes(daLojaParaEcritorio));
  const Lista antes = Conteudo();
  Connection& escritorio_ = DmEscritorio().FDConnection1;
  escritorio_.Close();
  escritorio_.Database = "/nao/existe/escritorio.fdb";
  EXPECT_ANY_THROW(AtualizarPendentes(daLojaParaEcritorio));
  EXPECT_EQ(Conteudo(), antes);  // left as it was
}

TEST_F(PendentesBanco, LiberarReenvioSoDosPedidosERecebiveisEnviadosDaData) {
  PedidoEm("P1", "1", "05.03.2024");
  PedidoEm("P2", "1", "05.03.2024");
  PedidoEm("P9", "1", "04.03.2024");
  Executar(*loja, "insert into Rece01 (Pedido, Parcela, Loja, Data) values ('P1', '001', '02', '05.03.2024 14:30')");
  Executar(*loja, "insert into Rece01 (Pedido, Parcela, Loja, Data) values ('P1', '002', '02', '05.03.2024')");
  Executar(*loja, "insert into Rece01 (Pedido, Parcela, Loja, Data) values ('P9', '001', '02', '04.03.2024 23:59')");
  Ledger(*loja, "Pedi01", "P1", "E", "N");
  Ledger(*loja, "Pedi01", "P2", "I", "N");   // received, not sent
  Ledger(*loja, "Pedi01", "P9", "E", "N");   // another date
  Ledger(*loja, "Rece01", "P1;001", "E", "N");
  Ledger(*loja, "Rece01", "P1;002", "E", "N");
  Ledger(*loja, "Rece01", "P9;001", "E", "N");
  Ledger(*loja, "Nota01", "P1;1", "E", "N");  // other tables stay
  Ledger(*escritorio, "Pedi01", "02-P1", "E", "N");

  const Lista esperado = {"Nota01|P1;1|E|N",   "Pedi01|P1|E|S",      "Pedi01|P2|I|N",     "Pedi01|P9|E|N",
                          "Rece01|P1;001|E|S", "Rece01|P1;002|E|S", "Rece01|P9;001|E|N"};
  ASSERT_TRUE(LiberarReenvio(CodificarData(2024, 3, 5)));
  EXPECT_EQ(Ledger(*loja), esperado);
  EXPECT_EQ(Ledger(*escritorio), Lista{"Pedi01|02-P1|E|N"});
  // A second release finds nothing marked 'N' left to change.
  ASSERT_TRUE(LiberarReenvio(CodificarData(2024, 3, 5)));
  EXPECT_EQ(Ledger(*loja), esperado);
}

// The day of a receivable is a range on its stamped column: the whole day, not one more instant,
// read through the column's index (the release never reads the table whole).
TEST_F(PendentesBanco, LiberarReenvioTomaODiaDosRecebiveisPeloIndice) {
  const struct {
    const char* pedido;
    const char* data;
    bool liberado;
  } casos[] = {
      {"ANTES", "04.03.2024 23:59:59.9999", false},
      {"INICIO", "05.03.2024 00:00", true},
      {"TARDE", "05.03.2024 14:30", true},
      {"FIM", "05.03.2024 23:59:59.9999", true},
      {"DEPOIS", "06.03.2024 00:00", false},
  };
  for (const auto& c : casos) {
    Executar(*loja, std::string("insert into Rece01 (Pedido, Parcela, Loja, Data) values ('") + c.pedido +
                        "', '001', '02', '" + c.data + "')");
    Ledger(*loja, "Rece01", std::string(c.pedido) + ";001", "E", "N");
  }
  DmLoja().FDConnection1.Close();  // a fresh attachment: its read counters start at zero
  ASSERT_TRUE(LiberarReenvio(CodificarData(2024, 3, 5) + 0.75));  // the time of day of the field plays no part
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pedido);
    EXPECT_EQ(Linhas(*loja, std::string("select ReEnviar from Ac_SincronizacaoDeDados where ChaveAndValue='") +
                                c.pedido + ";001'"),
              Lista{c.liberado ? "S" : "N"});
  }
  const Lista leituras = Linhas(DmLoja().FDConnection1,
                                "select r.MON$RECORD_SEQ_READS, r.MON$RECORD_IDX_READS from MON$TABLE_STATS t\r\n"
                                "  join MON$RECORD_STATS r on r.MON$STAT_ID=t.MON$RECORD_STAT_ID\r\n"
                                "  join MON$ATTACHMENTS a on a.MON$STAT_ID=t.MON$STAT_ID\r\n"
                                "where a.MON$ATTACHMENT_ID=current_connection and t.MON$TABLE_NAME='RECE01'");
  ASSERT_EQ(leituras.size(), 1u);
  EXPECT_EQ(leituras.front().substr(0, leituras.front().find('|')), "0") << "sequential|indexed: " << leituras.front();
}

// A row without Data has no date to be sent on, an order without Loja no store's selection:
// neither is counted on a date (no 30.12.1899); both are data problems named by their keys,
// logged once per run.
TEST_F(PendentesBanco, SemDataOuSemLojaSaoProblemaDeDadosLogadoUmaVez) {
  for (int t = 0; t < kQuantidadeTiposMovimento; ++t) CaixaDoTipo(janela->controles, t).enabled = true;
  PedidoEm("V1", "1", "05.03.2024");
  Executar(*loja, "insert into Pedi01 (Pedido, Tipo, Data, Loja) values ('N2', 'G', null, '02')");
  Executar(*loja, "insert into Pedi01 (Pedido, Tipo, Data, Loja) values ('N1', '1', null, '02')");
  Executar(*loja, "insert into Pedi01 (Pedido, Tipo, Data, Loja) values ('L1', '1', '05.03.2024', null)");
  Executar(*loja, "insert into Pedi01 (Pedido, Tipo, Data, Loja) values ('L2', '1', '05.03.2024', null)");
  Ledger(*loja, "Pedi01", "L2", "E", "N");  // sent once, before its store was lost: nothing to do
  Executar(*loja, "insert into Rece01 (Pedido, Parcela, Loja, Data) values ('R1', '001', '02', null)");

  const auto problemas = [] {
    Lista l;
    for (const auto& p : ProblemasPendentes(daLojaParaEcritorio)) l.push_back(TextoProblemaPendente(p));
    return l;
  };
  const Lista esperado = {"Dados com problema - Pedi01 sem Data: N1, N2", "Dados com problema - Rece01 sem Data: R1;001",
                          "Dados com problema - Pedi01 sem Loja: L1"};
  const auto logados = [&] {
    Lista l;
    for (const auto& linha : janela->logs)
      if (linha.find("Dados com problema") != std::string::npos) l.push_back(linha);
    return l;
  };
  ASSERT_TRUE(AtualizarPendentes(daLojaParaEcritorio));
  EXPECT_EQ(Conteudo(), Lista{"05.03.2024 Pedi01_Tipo1=1"});
  EXPECT_EQ(problemas(), esperado);
  EXPECT_EQ(logados(), esperado);
  // Once per run: the next refresh logs only what is new.
  Executar(*loja, "insert into Pedi01 (Pedido, Tipo, Data, Loja) values ('N3', '5', null, '02')");
  ASSERT_TRUE(AtualizarPendentes(daLojaParaEcritorio));
  EXPECT_EQ(problemas().front(), "Dados com problema - Pedi01 sem Data: N1, N2, N3");
  Lista depois = esperado;
  depois.push_back("Dados com problema - Pedi01 sem Data: N3");
  EXPECT_EQ(logados(), depois);
  // Mended rows are counted on their date and the problems are gone.
  Executar(*loja, "update Pedi01 set Data='06.03.2024' where Data is null");
  Executar(*loja, "update Pedi01 set Loja='02' where Loja is null");
  Executar(*loja, "update Rece01 set Data='06.03.2024'");
  ASSERT_TRUE(AtualizarPendentes(daLojaParaEcritorio));
  EXPECT_EQ(Conteudo(), (Lista{"05.03.2024 Pedi01_Tipo1=2", "06.03.2024 Pedi01_TipoG=1 Pedi01_Tipo1=1 Pedi01_Tipo5=1 Rece01=1"}));
  EXPECT_EQ(problemas(), Lista{});
}

TEST_F(PendentesBanco, LiberarReenvioParaNaPrimeiraInstrucaoQueFalha) {
  PedidoEm("P1", "1", "05.03.2024");
  Executar(*loja, "insert into Rece01 (Pedido, Parcela, Loja, Data) values ('P1', '001', '02', '05.03.2024')");
  Ledger(*loja, "Pedi01", "P1", "E", "N");
  Ledger(*loja, "Rece01", "P1;001", "E", "N");
  // The receivables cannot be read: the orders are released already and stay so.
  ComModulosDesconectados([&] { Executar(*loja, "alter table Rece01 alter column Data to DataX"); });
  EXPECT_FALSE(LiberarReenvio(CodificarData(2024, 3, 5)));
  EXPECT_EQ(janela->memo2, SqlLiberarReenvio(CodificarData(2024, 3, 5))[1]);
  EXPECT_EQ(Ledger(*loja), (Lista{"Pedi01|P1|E|S", "Rece01|P1;001|E|N"}));
  // The orders cannot be read: nothing changes.
  Executar(*loja, "update Ac_SincronizacaoDeDados set ReEnviar='N'");
  ComModulosDesconectados([&] { Executar(*loja, "alter table Pedi01 alter column Data to DataX"); });
  EXPECT_FALSE(LiberarReenvio(CodificarData(2024, 3, 5)));
  EXPECT_EQ(janela->memo2, SqlLiberarReenvio(CodificarData(2024, 3, 5))[0]);
  EXPECT_EQ(Ledger(*loja), (Lista{"Pedi01|P1|E|N", "Rece01|P1;001|E|N"}));
}

// "Confimar" with the real driver: the sent date comes back into the list, goes again, and
// leaves the list once the send has marked it.
TEST_F(PendentesBanco, ConfirmarLiberaEnviaEADataSaiDaLista) {
  Pedido(*loja, "P1", "G");  // cash float of 05.03.2024
  Executar(*loja, "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes) values ('02', '08.03.2024', 'V01', 1)");
  ASSERT_TRUE(EnviarMovimentosDaData(d));
  ASSERT_TRUE(AtualizarPendentes(daLojaParaEcritorio));
  ASSERT_EQ(Conteudo(), Lista{});
  Executar(*escritorio, "update Pedi01 set Obs='mexido'");

  janela->controles.edtMoviReenvioData.valor = d;
  for (bool todas : {true, false}) {
    SCOPED_TRACE(todas ? "Todas marcada" : "Todas desmarcada");
    janela->controles.cbMovimentoExportarAll.checked = todas;
    const TResultadoReenvio r = ConfirmarReenvio();
    EXPECT_TRUE(r.liberado);
    EXPECT_TRUE(r.concluido);
    EXPECT_EQ(janela->controles.cbMovimentoExportarAll.checked, todas);
    EXPECT_EQ(Conteudo(), Lista{});
    EXPECT_EQ(Chaves(*loja, "Pedi01"), Lista{"P1"});
    EXPECT_EQ(Linhas(*loja, "select ReEnviar from Ac_SincronizacaoDeDados where Tabela='Pedi01'"), Lista{"N"});
    EXPECT_TRUE(r.pendente);
    EXPECT_EQ(Linhas(*escritorio, "select Obs from Pedi01"), Lista{"d'agua"});
    Executar(*escritorio, "update Pedi01 set Obs='mexido'");
  }
  // A date with nothing to release: the counts are refreshed and nothing goes.
  janela->controles.edtMoviReenvioData.valor = CodificarData(2024, 3, 1);
  const TResultadoReenvio r = ConfirmarReenvio();
  EXPECT_TRUE(r.liberado && r.concluido);
  EXPECT_FALSE(r.pendente);
  EXPECT_EQ(Conteudo(), Lista{});
  EXPECT_EQ(Linhas(*escritorio, "select Obs from Pedi01"), Lista{"mexido"});
  EXPECT_FALSE(TOcupado::Ocupado());
}

}  // namespace
}  // namespace quib
