// Receivables and vouchers sent as array batches: every column arrives, the keys go to both
// ledgers in bulk, nothing is sent twice, a batch is written and recorded whole or not at all,
// and order lists of any length are taken in batches.
#include "sync/movimentos/rece01.h"
#include "sync/movimentos/vales.h"

#include "financeiro_teste.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using teste::Lista;

class Rece01Banco : public teste::FinanceiroBanco {
 protected:
  void Rece(Connection& c, const std::string& pedido, const std::string& parcela, const std::string& codClie = "'000123'",
            const std::string& obs = "null", const std::string& data = "05.03.2024", const std::string& loja_ = "02") {
    Executar(c,
             "insert into Rece01 (Pedido, Parcela, Loja, CodClie, TipoDoc, Data, Dta_Venci, Vl_Devi, Vl_Desc, Pagou, "
             "Obs, Devi_Real, TefNomeAdquirente, Inclusao_Spc, Usuario_Incl) values (" +
                 TextoSQLAspas(pedido) + ", " + TextoSQLAspas(parcela) + ", " + TextoSQLAspas(loja_) + ", " + codClie +
                 ", 'DP', '" + data + " 10:30:00', '05.04.2024', 123.45, null, 'N', " + obs +
                 ", 0.125, 'CIELO', null, 7)");
  }
  void Vale(Connection& c, int cod, const std::string& obs = "null", const std::string& data = "05.03.2024") {
    Executar(c, "insert into Vales (Cod_Vale, Data, Loja, Vendedor, Valor, Obs, Operador) values (" +
                    std::to_string(cod) + ", '" + data + " 08:15:00', '02', 'V01', 10.07, " + obs + ", 3)");
  }
  Lista Rece01(Connection& c) { return Tabela(c, "Rece01", "Pedido, Parcela"); }
  // The same without CodClie (the fourth column), for rows whose code the office stores as null.
  Lista Rece01SemCliente(Connection& c) {
    Lista linhas = Rece01(c);
    for (auto& l : linhas) {
      const size_t inicio = l.find('|', l.find('|', l.find('|') + 1) + 1);
      l.erase(inicio, l.find('|', inicio + 1) - inicio);
    }
    return linhas;
  }
  Lista Vales(Connection& c) { return Tabela(c, "Vales", "Cod_Vale"); }
  Lista LedgerDe(Connection& c, const std::string& tabela) {
    return Linhas(c, "select ChaveAndValue || '|' || Operacao || '|' || ReEnviar from Ac_SincronizacaoDeDados "
                     "where Tabela=" + TextoSQLAspas(tabela) + " order by ChaveAndValue, Operacao");
  }
};

// Vouchers (kind 10): the vouchers, their receivables by the voucher orders, then the store's
// receivables by date; every column as in the store, codes kept, blank customer null.
TEST_F(Rece01Banco, ValesComSeusRecebiveisChegamInteirosENaoSeRepetem) {
  Vale(*loja, 42, "'d''agua'");
  Vale(*loja, 7);
  Vale(*loja, 8, "null", "01.03.2024");  // before the run's date
  Rece(*loja, "VALE000042", "001", "''", "'vale'");
  Rece(*loja, "VALE000042", "002", "null");
  Rece(*loja, "VALE000007", "001", "'000555'", "null", "01.01.2020");  // old, but its voucher goes now
  Rece(*loja, "R77", "001", "'   '");  // an order shorter than the column
  Rece(*loja, "0000012345", "001", "'000123'", "'x'", "05.03.2024", "03");  // another store's
  Executar(*escritorio, "insert into Rece01 (Pedido, Parcela, Obs) values ('VALE000042', '001', 'velho')");

  ASSERT_TRUE(Enviar({tmVales}));
  EXPECT_EQ(Vales(*escritorio), (Lista{Vales(*loja)[0], Vales(*loja)[2]}));
  EXPECT_EQ(Linhas(*escritorio, "select Cod_Vale, Valor, Obs from Vales order by 1"),
            (Lista{"7|10.07|<null>", "42|10.07|d'agua"}));
  Lista esperado = Rece01SemCliente(*loja);
  esperado.erase(esperado.begin());  // 0000012345 belongs to store 03
  EXPECT_EQ(Rece01SemCliente(*escritorio), esperado);
  EXPECT_EQ(Linhas(*escritorio, "select Pedido, Parcela, CodClie from Rece01 order by 1, 2"),
            (Lista{"R77|001|<null>", "VALE000007|001|000555", "VALE000042|001|<null>", "VALE000042|002|<null>"}));
  EXPECT_EQ(LedgerDe(*loja, "Vales"), (Lista{"42|E|N", "7|E|N"}));
  EXPECT_EQ(LedgerDe(*escritorio, "Vales"), (Lista{"02-42|E|N", "02-7|E|N"}));
  EXPECT_EQ(LedgerDe(*loja, "Rece01"),
            (Lista{"R77;001|E|N", "VALE000007;001|E|N", "VALE000042;001|E|N", "VALE000042;002|E|N"}));
  EXPECT_EQ(LedgerDe(*escritorio, "Rece01"),
            (Lista{"02-R77;001|E|N", "02-VALE000007;001|E|N", "02-VALE000042;001|E|N", "02-VALE000042;002|E|N"}));
  EXPECT_TRUE(janela->memo2.empty()) << janela->memo2;

  // Titles: the receivables show the action word alone; one "Importado" line, the worker's.
  EXPECT_TRUE(TemTitulo("Exportando Vales [ ABRIR ]"));
  EXPECT_TRUE(TemTitulo("Exportando  [ ABRIR ]"));
  int importados = 0;
  for (const auto& l : janela->logs) importados += l.rfind("Importado", 0) == 0;
  EXPECT_EQ(importados, 2);  // the vouchers' and the worker's

  // A second run finds everything recorded: an office edit survives, R77 is not sent again.
  Executar(*escritorio, "update Rece01 set Obs='mexido'");
  Executar(*escritorio, "update Vales set Obs='mexido'");
  ASSERT_TRUE(Enviar({tmVales}));
  EXPECT_EQ(Linhas(*escritorio, "select distinct Obs from Rece01"), Lista{"mexido"});
  EXPECT_EQ(Linhas(*escritorio, "select distinct Obs from Vales"), Lista{"mexido"});
  EXPECT_EQ(LedgerDe(*loja, "Rece01").size(), 4u);
}

// Receivables of sales and of kind 6 carry the office's customer code; a blank code becomes the
// generic customer. (A voucher's keeps its code: see the vouchers test.)
TEST_F(Rece01Banco, RecebiveisDeVendaComOCodigoDoEscritorio) {
  for (TTipoMovimento tipo : {tmContasAReceber, tmVenda}) {
    SCOPED_TRACE(DescricaoMovimento(tipo));
    for (Connection* c : {loja.get(), escritorio.get()})
      for (const char* t : {"Rece01", "Clie01", "Pedi01", "Ac_SincronizacaoDeDados"}) Executar(*c, std::string("delete from ") + t);
    Executar(*loja, "insert into Clie01 (CodClie, Nome, Cpf) values ('000123', 'Maria', '111')");
    Executar(*escritorio, "insert into Clie01 (CodClie, Nome, Cpf) values ('000777', 'Maria', '111')");
    for (const char* p : {"R1", "R2"}) Executar(*loja, std::string("insert into Pedi01 (Pedido, Loja) values ('") + p + "', '02')");
    Rece(*loja, "R1", "001");
    Rece(*loja, "R2", "001", "''");
    ASSERT_TRUE(Enviar({tipo}));
    EXPECT_EQ(Linhas(*escritorio, "select Pedido, CodClie from Rece01 order by 1"), (Lista{"R1|000777", "R2|000001"}));
    EXPECT_EQ(LedgerDe(*escritorio, "Rece01"), (Lista{"02-R1;001|E|N", "02-R2;001|E|N"}));
  }
}

// A customer that cannot be mapped fails its batch before it runs; customers already mapped stay
// at the office with the map that points to them.
TEST_F(Rece01Banco, ClienteQueNaoSeMapeiaFalhaOLoteInteiro) {
  RecusarNoEscritorio("Clie01", "Nome");
  Executar(*loja, "insert into Clie01 (CodClie, Nome, Cpf) values ('000123', 'Maria', '111')");
  Executar(*loja, "insert into Clie01 (CodClie, Nome, Cpf) values ('000124', 'RUIM', '222')");
  Rece(*loja, "R1", "001");
  Rece(*loja, "R2", "001", "'000124'");
  EXPECT_FALSE(Enviar({tmContasAReceber}));
  EXPECT_TRUE(Rece01(*escritorio).empty());
  EXPECT_TRUE(LedgerDe(*loja, "Rece01").empty());
  EXPECT_EQ(Linhas(*escritorio, "select Nome from Clie01"), Lista{"Maria"});

  AceitarNoEscritorio();
  ASSERT_TRUE(Enviar({tmContasAReceber}));
  EXPECT_EQ(Linhas(*escritorio, "select r.Pedido, c.Nome from Rece01 r join Clie01 c on c.CodClie = r.CodClie "
                                "order by 1"),
            (Lista{"R1|Maria", "R2|RUIM"}));
}

// Receiving kind 6 with "Contas a receber de funcionários" checked takes employees' receivables
// only.
TEST_F(Rece01Banco, RecebeContasAReceberSoDeFuncionariosComAOpcao) {
  Executar(*escritorio, "insert into Clie01 (CodClie, Nome, Cpf) values ('000900', 'Func', '111')");
  Executar(*escritorio, "insert into Vend01 (Vendedor, CpfVend, Situacao) values ('V09', '111', 'A')");
  Rece(*escritorio, "F1", "001", "'000900'");
  Rece(*escritorio, "C1", "001", "'000123'");
  janela->controles.cbSicronizarRece01_ApenasDeFuncionarios.checked = true;
  ASSERT_TRUE(SincronizarMovimentos(daEscritorioParaLoja, true, Tipos({tmContasAReceber}), d));
  EXPECT_EQ(Linhas(*loja, "select Pedido, CodClie from Rece01 order by 1"), Lista{"F1|000900"});
  EXPECT_EQ(LedgerDe(*loja, "Rece01"), Lista{"F1;001|I|N"});
}

// Employees' receivables (kind 7): vouchers bring only receivables with an order of that number,
// then the receivables of customers who are salesmen; a blank code stays blank.
TEST_F(Rece01Banco, FuncionariosLevamValesComPedidoESeusRecebiveis) {
  Vale(*loja, 42);
  Vale(*loja, 43);
  Executar(*loja, "insert into Pedi01 (Pedido, Loja) values ('VALE000042', '02')");
  Rece(*loja, "VALE000042", "001");
  Rece(*loja, "VALE000043", "001");  // no order of that number: left for later
  Executar(*loja, "insert into Clie01 (CodClie, Cpf) values ('000900', '111')");
  Executar(*loja, "insert into Vend01 (Vendedor, CpfVend) values ('V09', '111')");
  Rece(*loja, "F1", "001", "'000900'", "null", "01.02.2024", "05");  // any store, three months back
  Rece(*loja, "F2", "001", "'000900'", "null", "01.11.2023");        // older than three months
  Rece(*loja, "C1", "001", "'000123'");                              // not a salesman

  ASSERT_TRUE(SincronizarMovimentos(daLojaParaEcritorio, false, Tipos({tmContasAReceberDeFuncionarios}), d));
  EXPECT_EQ(Linhas(*escritorio, "select Pedido, CodClie, Loja from Rece01 order by 1"),
            (Lista{"F1|000900|05", "VALE000042|000123|02"}));
  EXPECT_EQ(LedgerDe(*escritorio, "Rece01"), (Lista{"02-F1;001|E|N", "02-VALE000042;001|E|N"}));
  EXPECT_EQ(Linhas(*escritorio, "select Cod_Vale from Vales order by 1"), (Lista{"42", "43"}));
  EXPECT_TRUE(janela->LogContem("Importado Contas a receber de funcionarios"));
  bool progressoDeLinha = false;
  for (const auto& p : janela->progresso) progressoDeLinha |= p.titulo == "Exportando " && p.progresso == 1;
  EXPECT_TRUE(progressoDeLinha);
}

// After a full load the office's employees' receivables come back to the store even though its
// ledger holds them; the ledgers gain rows of the receiving direction.
TEST_F(Rece01Banco, ReprocessarRecebeDeNovoOsRecebiveisDeFuncionarios) {
  Executar(*escritorio, "insert into Clie01 (CodClie, Cpf) values ('000900', '111')");
  Executar(*escritorio, "insert into Vend01 (Vendedor, CpfVend) values ('V09', '111')");
  Rece(*escritorio, "F1", "001", "'000900'", "'do escritorio'", "01.03.2024");
  Executar(*escritorio, "insert into Ac_SincronizacaoDeDados (Tabela, ChaveAndValue, Operacao, ReEnviar) "
                        "values ('Rece01', '02-F1;001', 'E', 'N')");
  const TTiposMovimento tipos = Tipos({tmContasAReceberDeFuncionarios});

  ASSERT_TRUE(SincronizarMovimentos(daEscritorioParaLoja, false, tipos, CodificarData(2000, 1, 1)));
  EXPECT_TRUE(Rece01(*loja).empty());  // recorded as sent: left out

  DmMaster().vReprocessar = true;
  ASSERT_TRUE(SincronizarMovimentos(daEscritorioParaLoja, false, tipos, CodificarData(2000, 1, 1)));
  // The employees' column set leaves the card columns out.
  EXPECT_EQ(Linhas(*loja, "select TefNomeAdquirente from Rece01"), Lista{"<null>"});
  Executar(*escritorio, "update Rece01 set TefNomeAdquirente=null");
  EXPECT_EQ(Rece01(*loja), Rece01(*escritorio));
  EXPECT_EQ(LedgerDe(*loja, "Rece01"), Lista{"F1;001|I|N"});
  EXPECT_EQ(LedgerDe(*escritorio, "Rece01"), (Lista{"02-F1;001|E|N", "02-F1;001|I|N"}));
  EXPECT_FALSE(DmMaster().vReprocessar);
}

// One row refused at the office: the batch goes again row by row, so the others arrive and are
// recorded; the refused one waits, and the next run sends it.
TEST_F(Rece01Banco, LoteRecusadoVaiLinhaALinhaEALinhaRecusadaEspera) {
  RecusarNoEscritorio("Rece01", "Obs");
  Rece(*loja, "A1", "001");
  Rece(*loja, "A2", "001");
  Rece(*loja, "A3", "001", "'000123'", "'RUIM'");

  EXPECT_TRUE(Enviar({tmVales}));
  EXPECT_EQ(Linhas(*escritorio, "select Pedido from Rece01 order by 1"), (Lista{"A1", "A2"}));
  EXPECT_EQ(LedgerDe(*loja, "Rece01").size(), 2u);
  EXPECT_EQ(LedgerDe(*escritorio, "Rece01").size(), 2u);
  EXPECT_TRUE(janela->LogContem("linha recusada"));
  EXPECT_NE(janela->memo2.find("update or insert into Rece01 (Pedido,Parcela,Loja,CodClie,TipoDoc,Data,"),
            std::string::npos);
  // The refused receivable alone, with its values.
  EXPECT_NE(janela->memo2.find("values ('A3','001','02','000123',"), std::string::npos) << janela->memo2;
  EXPECT_NE(janela->memo2.find("'CIELO',null,null,null,null,null,7,null )\r\nMatching (Pedido,Parcela)"),
            std::string::npos);

  AceitarNoEscritorio();
  Executar(*loja, "update Rece01 set Obs='boa' where Pedido='A3'");
  ASSERT_TRUE(Enviar({tmVales}));
  EXPECT_EQ(Rece01(*escritorio), Rece01(*loja));
  EXPECT_EQ(LedgerDe(*escritorio, "Rece01").size(), 3u);
}

// Order lists of any length are read in batches; a batch whose SELECT fails answers false after
// the batches before it were written and recorded.
TEST_F(Rece01Banco, ListaDePedidosEmLotes) {
  Executar(*loja,
           "execute block as declare i integer = 1; begin while (i <= 2500) do begin "
           "insert into Rece01 (Pedido, Parcela, Loja, CodClie, Vl_Devi, Data) values ('P' || lpad(:i, 5, '0'), "
           "'001', '02', '000123', :i, '05.03.2024'); i = i + 1; end end");
  ListaTextos pedidos;
  for (int i = 1; i <= 2500; ++i) {
    char p[8];
    std::snprintf(p, sizeof p, "P%05d", i);
    pedidos.push_back(p);
  }
  ASSERT_TRUE(Rodar(daLojaParaEcritorio, tmVales, [&](TExecucaoTipo& e) { return SincronizarRece01(e, pedidos); }));
  EXPECT_EQ(Rece01(*escritorio), Rece01(*loja));
  EXPECT_EQ(LedgerDe(*loja, "Rece01").size(), 2500u);
  EXPECT_EQ(LedgerDe(*escritorio, "Rece01").size(), 2500u);

  // A second batch that cannot be read (a malformed text in its list).
  Executar(*escritorio, "delete from Rece01");
  Executar(*loja, "delete from Ac_SincronizacaoDeDados");
  pedidos.resize(kPedidosPorLoteRece01 + 1);
  pedidos.back() = "\xff\xfe";
  EXPECT_FALSE(Rodar(daLojaParaEcritorio, tmVales, [&](TExecucaoTipo& e) { return SincronizarRece01(e, pedidos); }));
  EXPECT_EQ(Linhas(*escritorio, "select count(*) from Rece01"), Lista{std::to_string(kPedidosPorLoteRece01)});
  EXPECT_EQ(LedgerDe(*loja, "Rece01").size(), kPedidosPorLoteRece01);
  EXPECT_FALSE(janela->memo2.empty());

  // Orders with no receivables: true, nothing written.
  Executar(*escritorio, "delete from Rece01");
  EXPECT_TRUE(Rodar(daLojaParaEcritorio, tmVales, [&](TExecucaoTipo& e) { return SincronizarRece01(e, {"NADA"}); }));
  EXPECT_TRUE(Rece01(*escritorio).empty());
}

TEST(PedidoDoVale, SeisDigitos) {
  for (auto [codigo, pedido] : std::vector<std::pair<int, std::string>>{{42, "VALE000042"}, {123, "VALE000123"},
                                                                       {1234567, "VALE1234567"}})
    EXPECT_EQ(PedidoDoVale(codigo), pedido);
}

}  // namespace
}  // namespace quib
