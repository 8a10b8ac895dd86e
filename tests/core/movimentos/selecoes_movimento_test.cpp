// Source selections: their exact texts, what they select on a real database, and that each one
// still runs wrapped as a derived table (the pending counts do that).
#include "sync/movimentos/selecoes_movimento.h"

#include <gtest/gtest.h>

#include "movimentos_teste.h"

namespace quib {
namespace {

// Date key expression used in the selections: day, month and year are each left-padded with '0'
// and joined by dots, so a row dated 5 March 2024 yields the text '05.03.2024'. This matches the
// key texts the ledger holds for Cheq01 and Clie01_Circula.
const std::string kData =
    "lpad(extract(day   from Data),2,0)||'.'||lpad(extract(month from Data),2,0)||'.'||lpad(extract(year  from "
    "Data),4,0)";

// The ledger condition over table t with key expression k, as the selections append it.
std::string F(const std::string& t, const std::string& k) {
  // The selections append this clause after their filters. It leaves out a row when the ledger
  // holds an entry for the same table and key with ReEnviar='N'. An entry with 'S' does not match,
  // so that row is selected again. Every space and \r\n has to match byte for byte, because the
  // cases compare whole texts.
  return "  and not exists(select *\r\n                 from Ac_SincronizacaoDeDados ad\r\n"
         "                 where (ad.tabela='" +
         t + "')\r\n                   and (ad.ChaveAndValue=" + k +
         ")\r\n                   and (ad.ReEnviar='N') )\r\n";
}

// The same for a table replaced in groups, with the group's row count n: a group recorded as
// sent is still left out only while no count recorded for it differs from its rows now.
std::string FG(const std::string& t, const std::string& k, const std::string& n) {
  // The inner not exists looks for a '<table>#Linhas' entry that starts with the group key but
  // does not end in the group's current count. Example: the group key is X, a count entry 'X#2' is
  // recorded, and X now has 3 rows. 'X#2' differs from 'X#3', so the inner exists holds, the outer
  // match fails, and group X is selected again.
  return "  and not exists(select *\r\n                 from Ac_SincronizacaoDeDados ad\r\n"
         "                 where (ad.tabela='" +
         t + "')\r\n                   and (ad.ChaveAndValue=" + k +
         ")\r\n                   and (ad.ReEnviar='N')\r\n"
         "                   and not exists(select *\r\n"
         "                                  from Ac_SincronizacaoDeDados aq\r\n"
         "                                  where (aq.Tabela='" +
         t + "#Linhas')\r\n                                    and (aq.ChaveAndValue starting with " + k +
         "||'#')\r\n                                    and (aq.ChaveAndValue<>" + k + "||'#'||" + n + ") ) )\r\n";
}

class SelecoesTexto : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only a master module is given. The first two module slots stay null for these text checks.
    InstalarModulos(nullptr, nullptr, std::make_unique<TDmMaster>());
    DefinirCodigoLoja("02");
    // The sale condition's "p.Data<'10.03.2024'" comes from this clock's day, not from the run
    // date d.
    DefinirRelogio([] { return CodificarData(2024, 3, 10) + 0.25; });
  }
  void TearDown() override {
    LiberarModulos();
    DefinirRelogio({});
    DefinirCodigoLoja("");
  }
  // The run's date, 05.03.2024. It appears as '05.03.2024' in every filter that goes by date.
  const TDateTime d = CodificarData(2024, 3, 5);
  const TDestinoAtualizacao E = daLojaParaEcritorio, I = daEscritorioParaLoja;
};

// Each case pairs the text a selection builds with the exact text expected. Its name goes into the
// failure message.
TEST_F(SelecoesTexto, TextosExatos) {
  struct Caso {
    const char* nome;
    std::string obtido, esperado;
  };
  // Pedi01's head has no space after 'select *', but Paga01's head below has one. The exact texts
  // keep that difference.
  const std::string pedi01 = "select *\r\nfrom Pedi01 p\r\n where (1=1)\r\n";
  const std::string ordemPedi01 = " order by p.data, p.operador, p.pedido \r\n";
  const std::string ordemRece01 = " order by r.data, r.pedido \r\n";
  const std::string ordemPaga01 = " order by p.data, p.pedido \r\n";
  const std::string paga01 = "select * \r\nfrom Paga01 p\r\n where (1=1)\r\n";
  const std::string chavePaga01 = "p.Pedido||';'||p.Parcela ||';'||p.Loja";
  // Patterns the cases pin down: porData adds '>= d', except Nota01, which uses '= d'. When
  // receiving (I), the ledger key gets a prefix of the store code and '-', as in '02-'||p.Pedido.
  // An order list or a single order replaces the store filter and drops the ledger clause. The
  // list quotes each item with doubled quotes ('00''2'), and a single order is trimmed ('
  // 0000000009 ' becomes '0000000009'). Mov_Contas and Cheq01 use the group clause, with the
  // group's row count as n.
  const Caso casos[] = {
      {"C1 fundo de caixa, envio, por data", SqlSelectPedi01(E, true, tmFundoDeCaixa, d),
       pedi01 + "   and (p.loja = '02') \r\n   and (p.data >= '05.03.2024')\r\n"
                "   and (p.tipo in ('G', '+', '-')) \r\n" +
           F("Pedi01", "p.Pedido") + ordemPedi01},
      {"C1 transferencia, recebimento, todas as datas", SqlSelectPedi01(I, false, tmTransferencia, d),
       pedi01 + "   and ( (p.loja='02') or (p.Condicao='02') ) \r\n   and (p.tipo in ('3', 'R')) \r\n" +
           F("Pedi01", "'02-'||p.Pedido") + ordemPedi01},
      {"C1 venda", SqlSelectPedi01(E, false, tmVenda, d),
       pedi01 +
           "   and (p.loja = '02') \r\n   and ( (p.tipo in ('1', '7', 'Z', 'W')) or (p.tipo in ('B') and "
           "p.tpvenda='X') and ( (coalesce(p.Desc2,0)=0) or (p.Data<'10.03.2024') ) ) \r\n" +
           F("Pedi01", "p.Pedido") + ordemPedi01},
      {"C2 por data e loja", SqlSelectRece01(E, true, tmContasAReceber, {}, d, true),
       "select *\r\nfrom Rece01 r\r\n where (1=1)\r\n   and (r.data >= '05.03.2024')\r\n   and (r.loja = '02') \r\n" +
           F("Rece01", "r.Pedido||';'||r.Parcela") + "\r\n" + ordemRece01},
      {"C2 funcionarios ao receber", SqlSelectRece01(I, false, tmContasAReceberDeFuncionarios, {}, d, true),
       "select r.*\r\nfrom Rece01 r\r\n     inner join Clie01 c on (c.CodClie=r.Codclie) inner join Vend01 v on "
       "(v.CpfVend=c.Cpf)\r\n where (1=1)\r\n   and (r.loja = '02') \r\n and exists(select * from pedi01 p where "
       "p.Pedido=r.pedido)\r\n" +
           F("Rece01", "'02-'||r.Pedido||';'||r.Parcela") + "\r\n" + ordemRece01},
      {"C2 opcao sem efeito ao receber sem ela", SqlSelectRece01(I, false, tmContasAReceber, {}, d, false),
       "select *\r\nfrom Rece01 r\r\n where (1=1)\r\n   and (r.loja = '02') \r\n" +
           F("Rece01", "'02-'||r.Pedido||';'||r.Parcela") + "\r\n" + ordemRece01},
      {"C2 lista de pedidos", SqlSelectRece01(E, true, tmVenda, {"0000000001", "00'2"}, d, true),
       "select *\r\nfrom Rece01 r\r\n where (1=1)\r\n   and (r.Pedido in ('0000000001', '00''2') )\r\n and "
       "exists(select * from pedi01 p where p.Pedido=r.pedido)\r\n" +
           ordemRece01},
      {"C3 por data", SqlSelectRece01Funcionarios(E, true, d),
       "select r.*\r\nfrom Rece01 r\r\n  inner join Clie01 c on (c.CodClie=r.Codclie)\r\n  inner join Vend01 v on "
       "(v.CpfVend=c.Cpf)\r\n where (1=1)\r\n   and (r.data >= '05.03.2024')\r\n" +
           F("Rece01", "r.Pedido||';'||r.Parcela") + "\r\n" + ordemRece01},
      {"C4 contas a pagar da loja", SqlSelectPaga01(E, true, "", false, d),
       paga01 + "   and (p.data >= '05.03.2024')\r\n   and (p.loja = '02') \r\n and (AMREFE is     null  or "
                "AMREFE<>'L')\r\n" +
           F("Paga01", chavePaga01) + ordemPaga01},
      {"C4 despesas de um pedido", SqlSelectPaga01(E, true, "  0000000009 ", true, d),
       paga01 + "   and (p.Pedido = '0000000009') \r\n and ( (p.AMREFE is not null and p.AMREFE='L') and "
                "(p.tipo='D') )\r\n" +
           ordemPaga01},
      {"C5 de um pedido", SqlSelectMovi01(" 0000000009"),
       "select *\r\nfrom Movi01 m\r\n where (1=1)\r\n   and (m.Pedido = '0000000009') \r\n order by m.dta_ped, "
       "m.pedido\r\n"},
      {"C5 sem pedido", SqlSelectMovi01(""), "select *\r\nfrom Movi01 m\r\n where (1=1)\r\n order by m.dta_ped, m.pedido\r\n"},
      {"C6 da data exata", SqlSelectNota01(E, true, "", d),
       "select *\r\nfrom Nota01 N\r\n where (1=1)\r\n   and (n.data = '05.03.2024')\r\n and (n.Xml is not null) and "
       "(n.XmlDest is not null)\r\n" +
           F("Nota01", "n.Pedido||';'||n.Numero") + " order by n.data, n.pedido \r\n"},
      {"C6 de um pedido", SqlSelectNota01(E, true, "0000000009", d),
       "select *\r\nfrom Nota01 N\r\n where (1=1)\r\n   and (n.Pedido = '0000000009') \r\n and (n.Xml is not null) "
       "and (n.XmlDest is not null)\r\n" +
           F("Nota01", "n.Pedido||';'||n.Numero") + " order by n.data, n.pedido \r\n"},
      {"C7", SqlSelectMovContas(E, true, d),
       "select mc.*\r\nfrom Mov_Contas mc\r\nwhere (1=1)\r\n   and (mc.data >= '05.03.2024')\r\n   and (mc.loja = "
       "'02') \r\n" +
           FG("Mov_Contas", "mc.Pedido", "(select count(*) from Mov_Contas g where g.Pedido=mc.Pedido)") +
           "order by mc.Pedido, mc.Parcela\r\n"},
      {"C8", SqlSelectVales(E, false, d),
       "select vl.*\r\nfrom Vales vl\r\nwhere (1=1)\r\n   and (vl.loja = '02') \r\n" + F("Vales", "vl.Cod_Vale") +
           "order by vl.data, vl.Loja, vl.cod_vale\r\n"},
      {"C9", SqlSelectCheq01(E, true, d),
       "select *\r\nfrom cheq01 c\r\nwhere (1=1)\r\n   and (c.data >= '05.03.2024')\r\n   and (c.loja = '02') \r\n" +
           FG("Cheq01", "c.Loja  ||';'||c.Vendedor||';'||" + kData,
              "(select count(*) from Cheq01 g where g.Loja=c.Loja and g.Vendedor=c.Vendedor and g.Data=c.Data)") +
           "order by c.Loja, c.Vendedor, c.data\r\n"},
      {"C10 ao receber", SqlSelectClie01Circula(I, true, d),
       "select cc.*\r\nfrom Clie01_Circula cc\r\nwhere (1=1)\r\n   and (cc.data >= '05.03.2024')\r\n   and (cc.loja = "
       "'02') \r\n" +
           F("Clie01_Circula", "'02-'||cc.Loja  ||';'||cc.Vendedor||';'||" + kData) +
           "order by cc.Loja, cc.Vendedor, cc.data\r\n"},
      {"C11 ao receber, todas as datas", SqlSelectHistoricoPaga01(I, false, d),
       "select hp.*\r\nfrom historico_paga01 hp\r\nwhere (1=1)    and (hp.loja = '02') \r\n" +
           F("Paga01", "'02-'||hp.Pedido||';'||hp.Parcela ||';'||hp.Loja") +
           "  and not exists (select * from Paga01 p\r\n                  where (1=1) and (hp.Pedido=P.Pedido) )\r\n"
           " order by hp.data, hp.pedido \r\n"},
  };
  // The case name is streamed into the message, so a failure says which selection differed.
  for (const auto& c : casos) EXPECT_EQ(c.obtido, c.esperado) << c.nome;
}

// For each order kind, the selection must hold that kind's list of tipo codes. Transfer also
// matches on Condicao, so it can catch orders sent to this store. Every other kind filters only on
// p.loja.
TEST_F(SelecoesTexto, CondicoesDosTiposDePedido) {
  const std::pair<TTipoMovimento, const char*> casos[] = {
      {tmFundoDeCaixa, "   and (p.tipo in ('G', '+', '-')) \r\n"}, {tmCompra, "   and (p.tipo in ('2', 'P')) \r\n"},
      {tmTransferencia, "   and (p.tipo in ('3', 'R')) \r\n"},     {tmDevolucaoDeCliente, "   and (p.tipo in ('5', 'Y')) \r\n"},
      {tmDevolucaoParaFabrica, "   and (p.tipo in ('6', 'Q')) \r\n"},
  };
  // porData is false here, so the only parts that change between cases are the type and store
  // conditions.
  for (const auto& [tipo, condicao] : casos) {
    const std::string sql = SqlSelectPedi01(E, false, tipo, d);
    EXPECT_NE(sql.find(condicao), std::string::npos) << tipo;
    EXPECT_NE(sql.find(tipo == tmTransferencia ? "(p.Condicao='02')" : "   and (p.loja = '02') \r\n"), std::string::npos);
  }
}

// Even without the date filter, employee receivables are limited to three months before today. The
// day is cut to the end of a shorter month. 31.05.2024 gives 29.02.2024, because 2024 is a leap
// year. 31.05.2023 gives 28.02.2023. 15.01.2024 crosses the year and gives 15.10.2023.
TEST_F(SelecoesTexto, ReceberDeFuncionariosNuncaAlemDeTresMeses) {
  struct Caso {
    TDateTime hoje;
    const char* desde;
  };
  const Caso casos[] = {
      {CodificarData(2024, 5, 31), "'29.02.2024'"},
      {CodificarData(2023, 5, 31), "'28.02.2023'"},
      {CodificarData(2024, 1, 15), "'15.10.2023'"},
  };
  for (const auto& c : casos) {
    // Each case resets the clock to its own day plus 0.9, so the time of day must not shift the
    // computed date. The lambda captures c by reference, and c lives for the whole iteration.
    DefinirRelogio([&] { return c.hoje + 0.9; });
    EXPECT_NE(SqlSelectRece01Funcionarios(E, false, d).find(std::string("(r.data >= ") + c.desde + ")"),
              std::string::npos)
        << c.desde;
  }
}

// With vReprocessar set, Rece01 and the employee selection leave out the ledger clause, but Pedi01
// keeps it. The "\r\n" that follows the clause is still written, hence the doubled "\r\n\r\n"
// before the order by.
TEST_F(SelecoesTexto, ReprocessarTiraOLedgerDosRecebiveis) {
  DmMaster().vReprocessar = true;
  EXPECT_EQ(SqlSelectRece01(E, false, tmVales, {}, d, false),
            "select *\r\nfrom Rece01 r\r\n where (1=1)\r\n   and (r.loja = '02') \r\n\r\n order by r.data, r.pedido \r\n");
  EXPECT_EQ(SqlSelectRece01Funcionarios(I, true, d).find("Ac_SincronizacaoDeDados"), std::string::npos);
  EXPECT_NE(SqlSelectPedi01(E, true, tmVenda, d).find("Ac_SincronizacaoDeDados"), std::string::npos);
}

// A store code holding a quote must come out doubled everywhere it is inlined: the store filter,
// the ledger key prefix, the transfer's Condicao, and a single order number.
TEST_F(SelecoesTexto, AspasNaLojaENoPedidoSaoDobradas) {
  DefinirCodigoLoja("0'");
  EXPECT_NE(SqlSelectClie01Circula(I, false, d).find("(cc.loja = '0''') "), std::string::npos);
  EXPECT_NE(SqlSelectClie01Circula(I, false, d).find("(ad.ChaveAndValue='0''-'||cc.Loja"), std::string::npos);
  EXPECT_NE(SqlSelectPedi01(E, false, tmTransferencia, d).find("(p.Condicao='0''')"), std::string::npos);
  EXPECT_NE(SqlSelectPaga01(E, false, "A'B", false, d).find("(p.Pedido = 'A''B')"), std::string::npos);
}

// Against a real store database.
class SelecoesBanco : public teste::MovimentosBanco {
 protected:
  // Wraps the selection as a derived table and orders by Pedido, so results compare no matter what
  // order the selection itself uses.
  std::vector<std::string> Pedidos(const std::string& sql) {
    std::vector<std::string> r;
    for (const auto& l : teste::Linhas(*loja, "select Pedido from (" + sql + ") order by Pedido")) r.push_back(l);
    return r;
  }
  // Inserts one order. extra supplies TpVenda, Desc2 and Condicao, in that order, as raw SQL; all
  // three default to null.
  void Pedido(const char* pedido, const char* tipo, const char* data, const char* loja_ = "02",
              const char* extra = "null, null, null") {
    teste::Executar(*loja, std::string("insert into Pedi01 (Pedido, Tipo, Data, Loja, TpVenda, Desc2, Condicao) values ('") +
                               pedido + "', '" + tipo + "', '" + data + "', '" + loja_ + "', " + extra + ")");
  }
  // The run date is 01.03.2024, so an order dated 01.03 passes '>=' and one dated 29.02 does not.
  const TDateTime d = CodificarData(2024, 3, 1);
};

// Gathers every variant. Each direction and porData pair adds 34 selections: 6 Pedi01, 16 Rece01,
// 1 employee, 4 Paga01, 2 Nota01 and 5 others. That gives 136, and Movi01 makes 137. Each one must
// run when wrapped the way the pending counts wrap it.
TEST_F(SelecoesBanco, CadaSelecaoRodaComoTabelaDerivada) {
  std::vector<std::string> fontes;
  for (auto destino : {daLojaParaEcritorio, daEscritorioParaLoja}) {
    for (bool porData : {true, false}) {
      // Casts the numbers 0 to 5 to the first six order kinds by value.
      for (int t = 0; t <= 5; ++t) fontes.push_back(SqlSelectPedi01(destino, porData, static_cast<TTipoMovimento>(t), d));
      for (bool funcionarios : {true, false})
        for (auto t : {tmVenda, tmContasAReceber, tmContasAReceberDeFuncionarios, tmVales}) {
          fontes.push_back(SqlSelectRece01(destino, porData, t, {}, d, funcionarios));
          fontes.push_back(SqlSelectRece01(destino, porData, t, {"0000000001", "X'Y"}, d, funcionarios));
        }
      fontes.push_back(SqlSelectRece01Funcionarios(destino, porData, d));
      for (bool despesas : {true, false}) {
        fontes.push_back(SqlSelectPaga01(destino, porData, "", despesas, d));
        fontes.push_back(SqlSelectPaga01(destino, porData, "0000000001", despesas, d));
      }
      fontes.push_back(SqlSelectNota01(destino, porData, "", d));
      fontes.push_back(SqlSelectNota01(destino, porData, "0000000001", d));
      fontes.push_back(SqlSelectMovContas(destino, porData, d));
      fontes.push_back(SqlSelectVales(destino, porData, d));
      fontes.push_back(SqlSelectCheq01(destino, porData, d));
      fontes.push_back(SqlSelectClie01Circula(destino, porData, d));
      fontes.push_back(SqlSelectHistoricoPaga01(destino, porData, d));
    }
  }
  // One order and one receivable of store 02, so several selections return rows and not only empty
  // sets.
  Pedido("0000000001", "1", "05.03.2024");
  teste::Executar(*loja, "insert into Rece01 (Pedido, Parcela, Loja, Data) values ('0000000001', '001', '02', '05.03.2024')");
  auto q = CriarQuery(*loja);
  fontes.push_back(SqlSelectMovi01("0000000001"));
  for (const auto& s : fontes) {
    // The Movi01 selection is only counted, because its date column is dta_ped. Every other
    // selection is grouped by Data, which forces the engine to resolve that column through the
    // derived table.
    const bool temData = s.find("Movi01") == std::string::npos;
    AbrirSQL(*q, temData ? "select Data, Count(*) as Qt from (" + s + ") Group by Data" : "select count(*) from (" + s + ")",
             true);
    // memo2 receives the error text of a failed query, so empty means the wrapped selection ran.
    // It is cleared so that one failure does not show up again under the next selection.
    EXPECT_EQ(janela->memo2, "") << s;
    janela->memo2.clear();
  }
}

// With d = 01.03.2024, only order 9 (29.02) is kept out by the date. Orders 3, 6, 7 and 8 are kept
// out by discount-today, TpVenda Y, tipo 2 and store 03. Order 5's null Desc2 counts as 0 through
// coalesce.
TEST_F(SelecoesBanco, VendasTiposEDescontoDoDia) {
  // Today is 10.03.2024.
  Pedido("0000000001", "1", "10.03.2024");
  // Tipo Z counts as a sale. Its date equals d, so it passes the '>=' filter.
  Pedido("0000000002", "Z", "01.03.2024");
  Pedido("0000000003", "B", "10.03.2024", "02", "'X', 5, null");   // discount, today: waits
  Pedido("0000000004", "B", "09.03.2024", "02", "'X', 5, null");   // discount, yesterday
  Pedido("0000000005", "B", "10.03.2024", "02", "'X', null, null");
  Pedido("0000000006", "B", "10.03.2024", "02", "'Y', 0, null");   // not TPVENDA X
  Pedido("0000000007", "2", "10.03.2024");
  Pedido("0000000008", "1", "10.03.2024", "03");                    // another store
  Pedido("0000000009", "1", "29.02.2024");                          // before the date
  // By date: 9 is before 01.03. Order 4 passes because its discount is not dated today.
  EXPECT_EQ(Pedidos(SqlSelectPedi01(daLojaParaEcritorio, true, tmVenda, d)),
            (std::vector<std::string>{"0000000001", "0000000002", "0000000004", "0000000005"}));
  // Without the date filter, order 9 joins the others.
  EXPECT_EQ(Pedidos(SqlSelectPedi01(daLojaParaEcritorio, false, tmVenda, d)),
            (std::vector<std::string>{"0000000001", "0000000002", "0000000004", "0000000005", "0000000009"}));
}

// Order 1 leaves from the store and order 2 arrives at it through Condicao. Order 3 touches
// neither, so it never appears. Order 1's ledger entry is 'N' and order 2's is 'S'.
TEST_F(SelecoesBanco, TransferenciasDeOuParaALojaEOLedgerDoLado) {
  Pedido("0000000001", "3", "05.03.2024", "02", "null, null, '03'");  // from this store
  Pedido("0000000002", "R", "05.03.2024", "03", "null, null, '02'");  // to this store
  Pedido("0000000003", "3", "05.03.2024", "03", "null, null, '04'");  // neither
  teste::Executar(*loja, "insert into Ac_SincronizacaoDeDados (Tabela, ChaveAndValue, Operacao, ReEnviar) "
                         "values ('Pedi01', '0000000001', 'E', 'N')");
  teste::Executar(*loja, "insert into Ac_SincronizacaoDeDados (Tabela, ChaveAndValue, Operacao, ReEnviar) "
                         "values ('Pedi01', '0000000002', 'E', 'S')");
  // Sending: 1 is held back by its 'N' entry, while 2 is let through by its 'S' entry.
  EXPECT_EQ(Pedidos(SqlSelectPedi01(daLojaParaEcritorio, true, tmTransferencia, d)),
            (std::vector<std::string>{"0000000002"}));
  // Read as the office's source, keys need the store prefix: the bare ones do not match.
  EXPECT_EQ(Pedidos(SqlSelectPedi01(daEscritorioParaLoja, true, tmTransferencia, d)),
            (std::vector<std::string>{"0000000001", "0000000002"}));
}

}  // namespace
}  // namespace quib
