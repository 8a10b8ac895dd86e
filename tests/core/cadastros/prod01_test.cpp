// Products received from a real office database into a real store database, with their grid,
// barcodes, own-store prices and audit rows: selections, batches, clean-ups and failures.
#include "sync/cadastros/prod01.h"

#include <gtest/gtest.h>

#include "cadastros_teste.h"
#include "dois_bancos_teste.h"
#include "db/loja_atual.h"
#include "plataforma/abortar.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {
namespace {

using teste::cadastros::Contar;
using teste::cadastros::Executar;
using teste::cadastros::Gerar;
using teste::cadastros::Valor;

// A fixed "today" handed to every import, so the audit window is computed from a known day. Office
// audit rows from 07.03.2024 are received and rows from 06.03.2024 23:59:59 are not, which matches
// a window of kHoje minus five days.
const TDateTime kHoje = CodificarData(2024, 3, 12);

// Each test gets an office database (escritorio_) and a store database (loja_), plus a janela_
// that records log lines, progress phases and the error memo the import writes, so the tests can
// check both databases and the window.
class Prod01Teste : public teste::cadastros::DoisBancosTeste {
 protected:
  Prod01Teste() : DoisBancosTeste("prod01") {}
  // The store code "01" and the stores 01 and 05 are what make the own-store price filter
  // Loja='01' and the stock columns Loja1 and Loja5 appear in the selections.
  void SetUp() override {
    DoisBancosTeste::SetUp();
    DefinirCodigoLoja("01");
    Lojas({"01", "05"});
  }

  // The store's Loja01 and the store list read from it.
  void Lojas(std::initializer_list<std::string> codigos) {
    // The table is rewritten and then read back through Loja01_RetornaLista, so the next import
    // sees exactly these codes; an empty list leaves no store at all.
    Executar(*loja_, {"delete from Loja01"});
    for (const auto& c : codigos) Executar(*loja_, {"insert into Loja01 (CodLoja) values ('" + c + "')"});
    DmLoja().Loja01_RetornaLista();
  }
  // Only the direction, the date and the barcode-removal flag vary between tests; the other flags
  // stay as given for every call.
  bool Importar(bool apagarCodBarras = false) {
    return ImportarProd01(daEscritorioParaLoja, false, true, kHoje, false, apagarCodBarras);
  }
  // Joins the ordered values of one expression with single spaces, e.g. rows P1 and P2 give "P1
  // P2". The tests compare a whole table in one string this way.
  std::string Lista(Connection& c, const std::string& expressao, const std::string& tabela,
                    const std::string& ordem) {
    return Valor(c, "select list(x, ' ') from (select " + expressao + " as x from " + tabela + " order by " + ordem +
                        ")");
  }
  // Compares whole log lines exactly, so a line that only starts with the text does not count.
  bool Logou(const std::string& linha) const {
    return std::find(janela_->logs.begin(), janela_->logs.end(), linha) != janela_->logs.end();
  }
};

// Builds the selection texts without reading any database, checking the global store list and
// store code that shape them.
TEST(Prod01Selecoes, TextosDasSelecoesDependentes) {
  InicializarSqlOrigem();
  DefinirCodigoLoja("01");
  // The group-by always names q.loja1 to q.loja60, whatever stores are registered, so all three
  // cases share this tail.
  const std::string grupo =
      "group by q.CodProd, q.Numero, q.CodBarra, q.loja1,  q.loja2,  q.loja3,  q.loja4,  q.loja5,  q.loja6,  q.loja7,  "
      "q.loja8,  q.loja9,  q.loja10, \r\n     q.loja11, q.loja12, q.loja13, q.loja14, q.loja15, q.loja16, q.loja17, "
      "q.loja18, q.loja19, q.loja20, q.loja21, q.loja22, q.loja23, q.loja24, q.loja25, q.loja26, q.loja27, q.loja28, "
      "q.loja29, q.loja30, \r\n     q.loja31, q.loja32, q.loja33, q.loja34, q.loja35, q.loja36, q.loja37, q.loja38, "
      "q.loja39, q.loja40, q.loja41, q.loja42, q.loja43, q.loja44, q.loja45, q.loja46, q.loja47, q.loja48, q.loja49, "
      "q.loja50, \r\n     q.loja51, q.loja52, q.loja53, q.loja54, q.loja55, q.loja56, q.loja57, q.loja58, q.loja59, "
      "q.loja60  \r\norder by q.CodProd, q.Numero";
  const std::string juncao =
      "from Qtda01 q\r\n     left join Devi01 d on (d.CodProd=q.CodProd) and (d.codclie=q.numero)\r\nwhere ";
  struct Caso {
    ListaTextos lojas, codigos;
    std::string esperado;
  };
  // Stores 01 and 05 add loja1 and loja5, and no stores add no stock column. Codes 00 and 61 fall
  // outside 1 to 60 and are dropped, leaving loja12. An empty code list becomes (1<>1), which
  // matches no row. The quote in P'02 is doubled to P''02.
  const Caso casos[] = {
      {{"01", "05"},
       {"P1", "P'02"},
       "select\r\n     q.CodProd, q.Numero, q.CodBarra\r\n     , q.loja1, q.loja5\r\n" + juncao +
           " (q.CodProd in ('P1', 'P''02')) \r\n" + grupo},
      {{}, {"P1"}, "select\r\n     q.CodProd, q.Numero, q.CodBarra\r\n" + juncao + " (q.CodProd in ('P1')) \r\n" + grupo},
      {{"00", "61", "12"}, {}, "select\r\n     q.CodProd, q.Numero, q.CodBarra\r\n     , q.loja12\r\n" + juncao +
                                   "(1<>1)\r\n" + grupo},
  };
  for (const auto& c : casos) {
    // LojasCadastradas is global and read by SqlSelectQtda01, so each case sets it and it is
    // cleared afterwards.
    LojasCadastradas = c.lojas;
    EXPECT_EQ(SqlSelectQtda01(c.codigos), c.esperado);
  }
  LojasCadastradas = {"01", "AB"};
  // "AB" is not a number and so cannot become a lojaN column; the builder throws instead of
  // dropping it.
  EXPECT_THROW(SqlSelectQtda01({"P1"}), ErroConversao);
  LojasCadastradas.clear();

  EXPECT_EQ(SqlSelectDevi01({"P1", "P'02"}),
            "select d.CodProd, d.CodClie, d.Defeito\r\nfrom Devi01 d\r\nwhere  (d.CodProd in ('P1', 'P''02')) "
            "\r\norder by d.CodProd, d.CodClie");
  EXPECT_EQ(SqlSelectDevi01({}),
            "select d.CodProd, d.CodClie, d.Defeito\r\nfrom Devi01 d\r\nwhere (1<>1)\r\norder by d.CodProd, d.CodClie");
  // The Loja filter comes from the store code set at the start of this test.
  EXPECT_EQ(SqlSelectProd01LojaPreco({"P1"}),
            "select Plp.*  \r\nfrom Prod01_LojaPreco Plp\r\nwhere  (Plp.CodProd in ('P1')) \r\n  and "
            "(Plp.Loja='01')\r\norder by Plp.CodProd, Plp.Loja");
  const std::string auditoria =
      "select agt.*\r\nfrom ad_geral_texto agt\r\nwhere (1=1)\r\n  and ( upper(agt.Nome_Tabela) in ('PROD01', "
      "'PROD01_LOJAPRECO', 'PROD01_PROMO', 'PROD01_PROMODESC') )\r\n";
  // With the true flag and a date, the text gets Data>= in dd.mm.yyyy form. With false, a zero
  // date and extra text, no date clause appears and the extra text is inserted as given.
  EXPECT_EQ(SqlSelectAdGeralTexto(daEscritorioParaLoja, true, "", CodificarData(2024, 3, 7)),
            auditoria + " and (agt.Data>='07.03.2024')\r\norder by agt.Data");
  EXPECT_EQ(SqlSelectAdGeralTexto(daLojaParaEcritorio, false, "and (agt.Cod_Usr=1)", 0),
            auditoria + " and (agt.Cod_Usr=1)\r\norder by agt.Data");
  // The store code is global and this test has no fixture to reset it.
  DefinirCodigoLoja("");
}

TEST_F(Prod01Teste, ProdutosGradeCodigosEPrecosDaPropriaLoja) {
  Executar(*escritorio_,
           {"insert into Prod01 (CodProd, Descr, Cod_Cor, Data_Cad, Venda, L13, PromoId, Pedido_Lote) values ('P1', "
            "'Camisa', 7, '05.03.2024 10:30:00', 59.9, 1.5, 3, 'L1')",
            "insert into Prod01 (CodProd, Descr, Venda) values ('P''02', 'Calça ção', null)",
            "insert into Qtda01 (CodProd, Numero, CodBarra, Loja1, Loja2, Loja5) values ('P1', '01', '789', 4, 40, 5)",
            "insert into Qtda01 (CodProd, Numero, Loja1, Loja5) values ('P''02', '38', 1, null)",
            "insert into Devi01 (CodProd, CodClie, Defeito) values ('P1', '01', '111')",
            "insert into Devi01 (CodProd, CodClie, Defeito) values ('P1', '01', '112')",
            "insert into Devi01 (CodProd, CodClie, Defeito) values ('P''02', '38', '222')",
            "insert into Prod01_LojaPreco (CodProd, Loja, Venda, PromocaoIni, Cod_Usr) values ('P1', '01', 49.9, "
            "'01.03.2024 08:00:00', 9)",
            "insert into Prod01_LojaPreco (CodProd, Loja, Venda) values ('P1', '02', 1)"});
  // The store starts with an old P1, a product and position the office lacks (LOCAL, P1/99), and
  // prices for P'02 in stores 01 and 05, so the test can show what is overwritten, kept and
  // removed.
  Executar(*loja_,
           {"insert into Prod01 (CodProd, Descr, Venda) values ('P1', 'velha', 1)",
            "insert into Prod01 (CodProd, Descr) values ('LOCAL', 'só na loja')",
            "insert into Qtda01 (CodProd, Numero, Loja1, Loja2, Loja5) values ('P1', '01', 0, 2, 0)",
            "insert into Qtda01 (CodProd, Numero, Loja1) values ('LOCAL', '01', 8)",
            "insert into Qtda01 (CodProd, Numero, Loja1) values ('P1', '99', 8)",
            "insert into Prod01_LojaPreco (CodProd, Loja, Venda) values ('P''02', '01', 5)",
            "insert into Prod01_LojaPreco (CodProd, Loja, Venda) values ('P''02', '05', 6)",
            "insert into Prod01_LojaPreco (CodProd, Loja, Venda) values ('LOCAL', '01', 7)"});

  ASSERT_TRUE(Importar());

  // Every listed column arrives from the office, including the time of Data_Cad.
  EXPECT_EQ(Valor(*loja_, "select Descr, Cod_Cor, Data_Cad, Venda, L13, PromoId, Pedido_Lote from Prod01 where "
                          "CodProd='P1'"),
            "Camisa|7|05.03.2024 10:30:00|59.9|1.5|3|L1");
  // A null office price arrives as null, and the accented text is kept.
  EXPECT_EQ(Valor(*loja_, "select Descr, Venda from Prod01 where CodProd='P''02'"), "Calça ção|<null>");
  EXPECT_EQ(Valor(*loja_, "select Descr from Prod01 where CodProd='LOCAL'"), "só na loja");
  // loja1 and loja5 read and written; the store's Loja2 is not the office's.
  EXPECT_EQ(Lista(*loja_, "CodProd || ':' || Numero || ':' || coalesce(CodBarra, '-') || ':' || coalesce(cast(Loja1 "
                          "as integer), '-') || ':' || coalesce(cast(Loja2 as integer), '-') || ':' || "
                          "coalesce(cast(Loja5 as integer), '-')",
                  "Qtda01", "CodProd, Numero"),
            "LOCAL:01:-:8:-:- P'02:38:-:1:-:- P1:01:789:4:2:5 P1:99:-:8:-:-");
  // Defeito is the barcode. Both 111 and 112 sit on P1/01, and the office's null Entrega is
  // written.
  EXPECT_EQ(Lista(*loja_, "Defeito || ':' || CodProd || ':' || CodClie || ':' || coalesce(Entrega, '-')", "Devi01",
                  "Defeito"),
            "111:P1:01:- 112:P1:01:- 222:P'02:38:-");
  // Own store only; the batch's product without an office price loses it, others stay.
  EXPECT_EQ(Lista(*loja_, "CodProd || ':' || Loja || ':' || cast(Venda as numeric(9, 2)) || ':' || coalesce(Cod_Usr, '-')",
                  "Prod01_LojaPreco", "CodProd, Loja"),
            "LOCAL:01:7.00:- P'02:05:6.00:- P1:01:49.90:9");
  EXPECT_EQ(Valor(*loja_, "select PromocaoIni from Prod01_LojaPreco where CodProd='P1'"), "01.03.2024 08:00:00");

  EXPECT_TRUE(Logou("Importado Produto"));
  EXPECT_FALSE(Logou("Importado Ad. Produto"));  // no audit rows on the office
  // Every phase of the batches shows how many of the two products the batches before it covered.
  const std::string t = "Importando Produto [...]";
  // Only phases whose title starts with the product prefix are kept. Each shows 0/2 because a
  // single batch covers both products, so no batch came before it.
  std::vector<std::string> fases;
  for (const auto& p : janela_->progresso)
    if (p.titulo.rfind(t, 0) == 0)
      fases.push_back(p.titulo + " " + std::to_string(p.progresso) + "/" + std::to_string(p.maximo));
  EXPECT_EQ(fases, (std::vector<std::string>{t + " 0/2", t + " Grade  [ ABRIR ] 0/2", t + " Grade [Estoque] 0/2",
                                             t + " Grade [Codigo de Barras] 0/2", t + " 0/2",
                                             t + " Preco por loja [ ABRIR ] 0/2", t + " Preco por loja 0/2"}));
  EXPECT_TRUE(janela_->titulosProgresso.empty());
  // With two products, a position is reported only at row 1. The next test shows the reports every
  // 22 rows.
  EXPECT_EQ(teste::cadastros::Posicoes(*janela_, "Importando Produto"), (std::vector<int>{1}));
}

TEST_F(Prod01Teste, LotesDe1111CodigosCadaUmSuaUnidade) {
  // 2,500 products with one grid position each; the store refuses the grid row of one product:
  // that row is named and passed over, whatever its batch, and the rest of the grid arrives.
  Gerar(*escritorio_, 2500,
        "insert into Prod01 (CodProd, Descr) values (lpad(:i, 5, '0'), 'Produto ' || :i); insert into Qtda01 "
        "(CodProd, Numero, Loja1) values (lpad(:i, 5, '0'), '01', :i)");
  // The exception is created once; the trigger is recreated with create or alter for each refused
  // code.
  Executar(*loja_, {"create exception E_GRADE_TESTE 'grade recusada'"});
  // 1 is the first code of batch one, 1112 (1111 + 1) the first of batch two, and 2500 the last of
  // batch three, which holds 278 codes.
  for (const int recusado : {1, 1112, 2500}) {
    SCOPED_TRACE(recusado);
    const std::string codigo = InteiroComZeros(recusado, 5);
    // Emptying the store each round makes every product new, so each round writes all 2,500
    // products again.
    Executar(*loja_, {"delete from Qtda01", "delete from Prod01"});
    Executar(*loja_, {"create or alter trigger T_GRADE_TESTE for Qtda01 before insert as begin if (new.CodProd = '" +
                      codigo + "') then exception E_GRADE_TESTE; end"});
    janela_->logs.clear();
    // The SQL error counter only grows, so the test checks the difference: exactly one error per
    // refused row.
    const int errosAntes = ErrosSQLReportados();
    EXPECT_TRUE(Importar());
    EXPECT_EQ(Contar(*loja_, "Prod01"), 2500);
    EXPECT_EQ(Contar(*loja_, "Qtda01"), 2499);
    EXPECT_EQ(Valor(*loja_, "select count(*) from Qtda01 where CodProd = '" + codigo + "'"), "0");
    EXPECT_EQ(ErrosSQLReportados() - errosAntes, 1);
    std::vector<std::string> recusadas;
    for (const auto& l : janela_->logs)
      if (l.rfind("Linha recusada", 0) == 0) recusadas.push_back(l);
    ASSERT_EQ(recusadas.size(), 1u);
    // The line starts with the table and key of the refused row, followed by the message the
    // database raised, which holds the exception text.
    EXPECT_EQ(recusadas[0].rfind("Linha recusada: tabela Qtda01, chave CodProd='" + codigo + "', Numero='01': ", 0), 0u);
    EXPECT_NE(recusadas[0].find("grade recusada"), std::string::npos);
    EXPECT_TRUE(Logou("Importado Produto"));
  }

  // A product the store refuses is named once; its grid is not tried.
  Executar(*loja_, {"drop trigger T_GRADE_TESTE", "delete from Qtda01", "delete from Prod01",
                    "create exception E_PRODUTO_TESTE 'produto recusado'",
                    "create trigger T_PRODUTO_TESTE for Prod01 before insert as begin if (new.CodProd = '01500') "
                    "then exception E_PRODUTO_TESTE; end"});
  janela_->logs.clear();
  janela_->progresso.clear();
  const int errosAntes = ErrosSQLReportados();
  // The refused product is the only error; its grid row is neither written nor counted.
  EXPECT_TRUE(Importar());
  EXPECT_EQ(Contar(*loja_, "Prod01"), 2499);
  EXPECT_EQ(Contar(*loja_, "Qtda01"), 2499);
  EXPECT_EQ(ErrosSQLReportados() - errosAntes, 1);
  EXPECT_TRUE(janela_->LogContem("Linha recusada: tabela Prod01, chave CodProd='01500': "));

  // Batches of the 2,499 products written: 1,111, 1,111 and 277; every phase of a batch shows the
  // products the batches before it covered, out of all.
  std::vector<int> grades, precos;
  for (const auto& p : janela_->progresso) {
    if (p.titulo == "Importando Produto [...] Grade  [ ABRIR ]") grades.push_back(p.progresso);
    if (p.titulo == "Importando Produto [...] Preco por loja [ ABRIR ]") precos.push_back(p.progresso);
    if (p.titulo.rfind("Importando Produto [...]", 0) == 0) {
      // The maximum is 2,499, not the 2,500 selected, because the refused product is left out of
      // the grid and price batches.
      EXPECT_EQ(p.maximo, 2499) << p.titulo;
    }
  }
  EXPECT_EQ(grades, (std::vector<int>{0, 1111, 2222}));
  EXPECT_EQ(precos, (std::vector<int>{0, 1111, 2222}));
  const auto posicoes = teste::cadastros::Posicoes(*janela_, "Importando Produto");
  // Positions every 22 rows from row 1 up to 2,487 give (2487 − 1) / 22 + 1 = 114 reports.
  ASSERT_EQ(posicoes.size(), 114u);  // rows 1, 23, 45, ... 2,487
  EXPECT_EQ(posicoes[1], 23);
  EXPECT_EQ(posicoes.back(), 2487);
}

TEST_F(Prod01Teste, CodigosDeBarrasComESemApagarOsQueOEscritorioNaoTem) {
  Executar(*escritorio_, {"insert into Prod01 (CodProd) values ('P1')", "insert into Prod01 (CodProd) values ('P2')",
                          "insert into Devi01 (CodProd, CodClie, Defeito) values ('P1', '01', '111')",
                          "insert into Devi01 (CodProd, CodClie, Defeito) values ('P2', '01', '555')"});
  struct Caso {
    bool apagar;
    bool recusa555;
    std::string devi01;
  };
  const Caso casos[] = {
      // 222 has no office position match with the option; 333 sits on a position without office
      // barcodes; 555 moves from P9 to P2.
      {true, false, "111:P1:01 333:P1:02 555:P2:01"},
      {false, false, "111:P1:01 222:P1:01 333:P1:02 555:P2:01"},
      // The store refuses 555 on P2: named and passed over, the rest of the batch goes.
      {true, true, "111:P1:01 333:P1:02 555:P9:07"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.devi01);
    // Each case starts again from the same store barcodes: 111 with an Entrega date, 222 and 333
    // that the office lacks, and 555 on a different product.
    Executar(*loja_, {"delete from Devi01", "insert into Devi01 (CodProd, CodClie, Defeito, Entrega) values ('P1', "
                                            "'01', '111', '01.01.2020')",
                      "insert into Devi01 (CodProd, CodClie, Defeito) values ('P1', '01', '222')",
                      "insert into Devi01 (CodProd, CodClie, Defeito) values ('P1', '02', '333')",
                      "insert into Devi01 (CodProd, CodClie, Defeito) values ('P9', '07', '555')"});
    if (c.recusa555) {
      DmLoja().FDConnection1.Close();  // its prepared statements would keep the old rules
      // The check accepts no row on P2, so moving 555 there is refused while its old row P9/07
      // stays.
      Executar(*loja_, {"alter table Devi01 add constraint CK_DEVI01_TESTE check (CodProd <> 'P2')"});
    }
    janela_->logs.clear();
    EXPECT_TRUE(Importar(c.apagar));
    EXPECT_EQ(Lista(*loja_, "Defeito || ':' || CodProd || ':' || CodClie", "Devi01", "Defeito"), c.devi01);
    // In every case the office row overwrites 111, and its null Entrega replaces the store's date.
    EXPECT_EQ(Valor(*loja_, "select Entrega from Devi01 where Defeito='111'"), "<null>");
    EXPECT_EQ(janela_->LogContem("Linha recusada: tabela Devi01, chave Defeito='555': "), c.recusa555);
    if (c.recusa555) {
      // The memo holds the text of the statement that failed.
      EXPECT_NE(janela_->memo2.find("Update OR Insert Into Devi01"), std::string::npos);
      // The connection is closed again before the constraint is dropped, so no later statement
      // runs under the check.
      DmLoja().FDConnection1.Close();
      Executar(*loja_, {"alter table Devi01 drop constraint CK_DEVI01_TESTE"});
    }
  }
}

TEST_F(Prod01Teste, PrecosQueNaoSeLeemOuNaoSeCopiamNadaApagam) {
  Executar(*escritorio_, {"insert into Prod01 (CodProd) values ('P1')", "insert into Prod01 (CodProd) values ('P2')",
                          "insert into Prod01_LojaPreco (CodProd, Loja, Venda) values ('P1', '01', 3)"});
  Executar(*loja_, {"insert into Prod01_LojaPreco (CodProd, Loja, Venda) values ('P2', '01', 9)"});

  // The office price table cannot be read: false, and the store keeps its prices.
  Executar(*escritorio_, {"drop table Prod01_LojaPreco"});
  // Reading the office prices fails, so the import returns false. The products, written before the
  // price step, stay at two and the store prices are untouched.
  EXPECT_FALSE(Importar());
  EXPECT_EQ(Lista(*loja_, "CodProd || ':' || cast(Venda as integer)", "Prod01_LojaPreco", "CodProd"), "P2:9");
  EXPECT_NE(janela_->memo2.find("from Prod01_LojaPreco Plp"), std::string::npos);
  EXPECT_EQ(Contar(*loja_, "Prod01"), 2);

  // A row whose value does not convert: the receive is aborted with the product's code, and the
  // batch's prices are as before.
  DmEscritorio().FDConnection1.Close();
  // Cod_Usr is made text here, so the value 'doze' is stored but cannot convert when the row is
  // copied.
  Executar(*escritorio_, {"create table Prod01_LojaPreco (CodProd varchar(15), Loja varchar(2), Venda double "
                          "precision, Promocao double precision, PromocaoIni timestamp, PromocaoFim timestamp, "
                          "Data_Cad timestamp, Cod_Usr varchar(12))",
                          "insert into Prod01_LojaPreco (CodProd, Loja, Venda, Cod_Usr) values ('P1', '01', 3, "
                          "'doze')"});
  EXPECT_THROW(Importar(), Abortar);
  EXPECT_EQ(janela_->memo2, "Erro: não importado \"Preço por loja\" para o produto de código P1");
  EXPECT_EQ(Lista(*loja_, "CodProd || ':' || cast(Venda as integer)", "Prod01_LojaPreco", "CodProd"), "P2:9");
  // end()[-2] reads the second-to-last log line and needs at least two lines.
  EXPECT_EQ(janela_->logs.end()[-2], "");
}

TEST_F(Prod01Teste, UmLoteDeProdutosQueNaoSeGravaNadaGrava) {
  // More products than one block of parameter rows; the store's table cannot take the statement.
  Gerar(*escritorio_, 1200,
        "insert into Prod01 (CodProd, Descr) values (lpad(:i, 5, '0'), 'ok'); insert into "
        "Qtda01 (CodProd, Numero) values (lpad(:i, 5, '0'), '01')");
  Executar(*loja_, {"insert into Prod01 (CodProd, Descr) values ('00001', 'antes')"});
  // Renaming Refe makes the store table lack a column named in the statement, so the whole product
  // batch fails.
  teste::cadastros::RenomearColuna(*loja_, "Prod01", "Refe", "Refe_X");
  EXPECT_FALSE(Importar());
  // The column is renamed back right away, before the checks, so the schema is restored even when
  // an expectation fails.
  teste::cadastros::RenomearColuna(*loja_, "Prod01", "Refe_X", "Refe");
  // Product 00001 keeps "antes", no grid row arrives and the finishing log line is missing:
  // nothing of the batch is written.
  EXPECT_EQ(Lista(*loja_, "CodProd || ':' || Descr", "Prod01", "CodProd"), "00001:antes");
  EXPECT_EQ(Contar(*loja_, "Qtda01"), 0);
  EXPECT_FALSE(Logou("Importado Produto"));
  EXPECT_EQ(janela_->memo2.rfind("update or insert into Prod01 (CodProd,Descr,Refe,", 0), 0u);
}

TEST_F(Prod01Teste, AuditoriaDosCincoDiasSubstituiADaLoja) {
  const std::string insert =
      "insert into Ad_Geral_Texto (End_Mac, Versao, Data, Operacao, Nome_Tabela, Nome_ChaveAndValue, Nome_Campo, "
      "Valor_Anterior, Valor_Novo, Cod_Usr) values ";
  // Store rows: a PROD01 row from 2020, a Prod01_Promo row in mixed case, and a CLIE01 row that
  // belongs to no product table.
  Executar(*loja_, {insert + "('M', 'V', '01.01.2020', 'A', 'PROD01', 'CODPROD=''P1''', 'VENDA', '1', '2', 5)",
                    insert + "('M', 'V', '11.03.2024', 'A', 'Prod01_Promo', 'ID=1', 'NOME', 'a', 'b', 5)",
                    insert + "('M', 'V', '01.01.2020', 'A', 'CLIE01', 'CODCLIE=''1''', 'NOME', 'a', 'b', 5)"});
  // None on the office: the store's rows stay. No product is selected: the audit still runs.
  ASSERT_TRUE(Importar());
  EXPECT_EQ(Contar(*loja_, "Ad_Geral_Texto"), 3);

  Executar(*escritorio_,
           {insert + "('AA:BB', '26.02.001', '07.03.2024 09:15:00', 'I', 'Prod01_LojaPreco', 'CODPROD=''P''''02''', "
                     "'VENDA', null, '9.9', 12)",
            insert + "('M', 'V', '12.03.2024', 'A', 'PROD01', 'CODPROD=''P1''', 'DESCR', 'x', 'y', 1)",
            insert + "('M', 'V', '06.03.2024 23:59:59', 'A', 'PROD01', 'CODPROD=''P1''', 'DESCR', 'v', 'x', 1)",
            insert + "('M', 'V', '12.03.2024', 'A', 'CLIE01', 'CODCLIE=''2''', 'NOME', 'a', 'b', 5)"});
  ASSERT_TRUE(Importar());
  // The result shows the store's PROD01 and Prod01_Promo rows replaced whatever their date. Office
  // rows within the window are copied field by field, the 06.03 row falls outside it, and CLIE01
  // rows on either side are not touched.
  EXPECT_EQ(Lista(*loja_,
                  "Nome_Tabela || ':' || Data || ':' || Nome_Campo || ':' || coalesce(Valor_Anterior, '-') || ':' || "
                  "Valor_Novo || ':' || End_Mac || ':' || Versao || ':' || Operacao || ':' || Nome_ChaveAndValue || "
                  "':' || Cod_Usr",
                  "Ad_Geral_Texto", "Data"),
            "CLIE01:2020-01-01 00:00:00.0000:NOME:a:b:M:V:A:CODCLIE='1':5 Prod01_LojaPreco:2024-03-07 "
            "09:15:00.0000:VENDA:-:9.9:AA:BB:26.02.001:I:CODPROD='P''02':12 PROD01:2024-03-12 00:00:00.0000:DESCR:x:y:M:V:A:"
            "CODPROD='P1':1");
  EXPECT_TRUE(Logou("Importado Ad. Produto"));

  // An insert that cannot be written takes its delete back with it.
  teste::cadastros::RenomearColuna(*loja_, "Ad_Geral_Texto", "Versao", "Versao_X");
  EXPECT_FALSE(Importar());
  teste::cadastros::RenomearColuna(*loja_, "Ad_Geral_Texto", "Versao_X", "Versao");
  EXPECT_EQ(Contar(*loja_, "Ad_Geral_Texto"), 3);

  // A row the store refuses is named and left out; the others replace the store's.
  DmLoja().FDConnection1.Close();
  // Cod_Usr 12 marks only the Prod01_LojaPreco office row. Its store copy is deleted and not
  // rewritten, which leaves two rows.
  Executar(*loja_, {"alter table Ad_Geral_Texto add constraint CK_AGT_TESTE check (Cod_Usr <> 12)"});
  EXPECT_TRUE(Importar());
  EXPECT_EQ(Contar(*loja_, "Ad_Geral_Texto"), 2);
  EXPECT_TRUE(janela_->LogContem("Linha recusada: tabela Ad_Geral_Texto"));
}

TEST_F(Prod01Teste, LojasSemColunaDeEstoque) {
  Executar(*escritorio_, {"insert into Prod01 (CodProd) values ('P1')",
                          "insert into Qtda01 (CodProd, Numero, Loja1, Loja5) values ('P1', '01', 1, 5)"});
  // Code 00 cannot name a column, so Loja1 is not written and stays null, while Loja5 arrives.
  Lojas({"00", "05"});
  ASSERT_TRUE(Importar());
  EXPECT_EQ(Valor(*loja_, "select Loja1, Loja5 from Qtda01"), "<null>|5");
  EXPECT_TRUE(Logou("Estoque da loja 00 ignorado: o código está fora de 1 a 60"));

  // A code that is not a number cannot name a column: the conversion error ends the step.
  Lojas({"01", "X1"});
  EXPECT_THROW(Importar(), ErroConversao);

  // No store at all: the three position columns.
  Lojas({});
  Executar(*escritorio_, {"update Qtda01 set CodBarra='789'"});
  ASSERT_TRUE(Importar());
  EXPECT_EQ(Valor(*loja_, "select CodBarra, Loja5 from Qtda01"), "789|5");
}

}  // namespace
}  // namespace quib
