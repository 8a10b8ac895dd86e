// Product groups received from a real office database into a real store database: the
// selection, the batch upsert, the display, the log and the failures.
#include "sync/cadastros/grup01.h"

#include <gtest/gtest.h>

#include "cadastros_teste.h"
#include "dois_bancos_teste.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {
namespace {

using teste::cadastros::Contar;
using teste::cadastros::Executar;
using teste::cadastros::Valor;

// D for every step here is 10.03.2024.
const TDateTime kD = CodificarData(2024, 3, 10);

class Grup01Teste : public teste::cadastros::DoisBancosTeste {
 protected:
  Grup01Teste() : DoisBancosTeste("grup01") {}
  void SetUp() override {
    DoisBancosTeste::SetUp();
    // The source statement texts are prepared after the databases and modules exist, and before
    // any step builds its selection.
    InicializarSqlOrigem();
  }

  // The product option is always on here, and the office and store consulting queries of the data
  // modules are used.
  bool Importar(bool soDeHoje) {
    return ImportarGrup01(daEscritorioParaLoja, soDeHoje, true, kD, *DmEscritorio().QryConsulta,
                          *DmLoja().QryConsulta);
  }
  int LinhasImportado() const {
    int n = 0;
    for (const auto& l : janela_->logs) n += l == "Importado Grupo de Produtos";
    return n;
  }
};

// The recent filter keeps a group when one of its products was registered on or after D. It also
// keeps it when a product had a movement of a listed Tipo between D and the clock's date. The
// clock stands at 18:00, yet only the date '12.03.2024' appears in the text.
TEST(Grup01Selecao, TextoComESemOFiltroDeRecentes) {
  DefinirRelogio([] { return CodificarData(2024, 3, 12) + 0.75; });
  InicializarSqlOrigem();
  EXPECT_EQ(SqlSelectGrup01(daEscritorioParaLoja, true, kD),
            "select pg.*\r\nfrom Grup01 pg where (1=1)\r\n and exists(select p.codprod\r\nfrom Prod01 p\r\nwhere "
            "(1=1)\r\n and (p.Grupo=pg.Grupo)\r\n and ( (p.data_cad>='10.03.2024') or (p.CodProd in (select "
            "m.codProd from movi01 m where (m.Dta_Ped between '10.03.2024' and '12.03.2024') and (m.Tipo in "
            "('1','2','3','4','5','6','A')) group by m.codProd) ))order by p.codprod )\r\norder by pg.Grupo");
  EXPECT_EQ(SqlSelectGrup01(daEscritorioParaLoja, false, kD),
            "select pg.*\r\nfrom Grup01 pg where (1=1)\r\norder by pg.Grupo");
  // The direction does not change the text.
  EXPECT_EQ(SqlSelectGrup01(daLojaParaEcritorio, true, kD), SqlSelectGrup01(daEscritorioParaLoja, true, kD));
  DefinirRelogio(nullptr);
}

// All rows: A1 takes every office value, and L05, which the office leaves null, becomes null at
// the store. B2's title and L07 become null, and C3 arrives with its accents intact. ZZ, found
// only at the store, is untouched, so the count is 3 office rows plus ZZ, 4.
TEST_F(Grup01Teste, LoteGravaNulosComoNulosEPoupaGruposQueOEscritorioNaoTem) {
  Executar(*escritorio_,
           {"insert into Grup01 (Grupo, Titulo, Calcado, L00, L13, Entrou, Cobertura, Pedido_Lote) values "
            "('A1', 'Camisas', 'N', 1.5, 13.25, 7, 0.5, 'L1')",
            "insert into Grup01 (Grupo, Titulo, L00) values ('B2', null, null)",
            "insert into Grup01 (Grupo, Titulo, Calcado) values ('C3', 'Calçados ção', 'S')"});
  Executar(*loja_, {"insert into Grup01 (Grupo, Titulo, L00, L05, Pedido_Lote) values ('A1', 'velho', 9, 9, 'X')",
                    "insert into Grup01 (Grupo, Titulo, L07) values ('B2', 'some', 3)",
                    "insert into Grup01 (Grupo, Titulo, L01) values ('ZZ', 'só na loja', 4.5)"});

  ASSERT_TRUE(Importar(false));

  EXPECT_EQ(Contar(*loja_, "Grup01"), 4);
  EXPECT_EQ(Valor(*loja_, "select Titulo, Calcado, L00, L13, Entrou, Cobertura, Pedido_Lote from Grup01 "
                          "where Grupo='A1'"),
            "Camisas|N|1.5|13.25|7|0.5|L1");
  // An office null overwrites the store value with null, in every bind type.
  EXPECT_EQ(Valor(*loja_, "select L05 from Grup01 where Grupo='A1'"), "<null>");
  EXPECT_EQ(Valor(*loja_, "select Titulo from Grup01 where Grupo='B2'"), "<null>");
  EXPECT_EQ(Valor(*loja_, "select L07 from Grup01 where Grupo='B2'"), "<null>");
  EXPECT_EQ(Valor(*loja_, "select Titulo from Grup01 where Grupo='C3'"), "Calçados ção");
  EXPECT_EQ(Valor(*loja_, "select Titulo, L01 from Grup01 where Grupo='ZZ'"), "só na loja|4.5");

  using teste::ChamadaProgresso;
  const std::string t = "Importando Grupo de Produtos";
  // There are five calls: the opening one at position -1, one per row at positions 1 to 3 with
  // maximum 3, and a final call with an empty title and maximum 0.
  ASSERT_EQ(janela_->progresso.size(), 5u);
  EXPECT_EQ(janela_->progresso[0].titulo, t + " [ ABRIR ]");
  EXPECT_EQ(janela_->progresso[0].progresso, -1);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(janela_->progresso[i].titulo, t);
    EXPECT_EQ(janela_->progresso[i].progresso, i);
    EXPECT_EQ(janela_->progresso[i].maximo, 3);
  }
  EXPECT_EQ(janela_->progresso[4].titulo, "");
  EXPECT_EQ(janela_->progresso[4].maximo, 0);
  EXPECT_EQ(janela_->logs, std::vector<std::string>{"Importado Grupo de Produtos"});
  // Both queries are left closed after the step.
  EXPECT_FALSE(DmLoja().QryConsulta->Active());
  EXPECT_FALSE(DmEscritorio().QryConsulta->Active());
}

// NOVO's product was registered at 08:00 on D, which still counts as recent. MOVI's product was
// moved on 12.03 with type 'A'. ANTES moved before D, TIPO moved with type '9', which is not
// listed, and VAZIO has no product, so all three stay. With every row asked for, all 5 arrive.
TEST_F(Grup01Teste, SoDeHojeTrazOsGruposDosProdutosRecentes) {
  Executar(*escritorio_,
           {"insert into Grup01 (Grupo, Titulo) values ('NOVO', 'produto cadastrado em D')",
            "insert into Grup01 (Grupo, Titulo) values ('MOVI', 'produto vendido depois de D')",
            "insert into Grup01 (Grupo, Titulo) values ('ANTES', 'movimento antes de D')",
            "insert into Grup01 (Grupo, Titulo) values ('TIPO', 'movimento de outro tipo')",
            "insert into Grup01 (Grupo, Titulo) values ('VAZIO', 'sem produto')",
            "insert into Prod01 (CodProd, Grupo, Data_Cad) values ('P1', 'NOVO', '10.03.2024 08:00:00')",
            "insert into Prod01 (CodProd, Grupo, Data_Cad) values ('P2', 'MOVI', '01.01.2020')",
            "insert into Prod01 (CodProd, Grupo, Data_Cad) values ('P3', 'ANTES', '01.01.2020')",
            "insert into Prod01 (CodProd, Grupo, Data_Cad) values ('P4', 'TIPO', '01.01.2020')",
            "insert into Movi01 (Pedido, NroItem, CodProd, Dta_Ped, Tipo) values ('1', 1, 'P2', '12.03.2024', 'A')",
            "insert into Movi01 (Pedido, NroItem, CodProd, Dta_Ped, Tipo) values ('2', 1, 'P3', '09.03.2024', '1')",
            "insert into Movi01 (Pedido, NroItem, CodProd, Dta_Ped, Tipo) values ('3', 1, 'P4', '11.03.2024', '9')"});

  ASSERT_TRUE(Importar(true));
  EXPECT_EQ(Valor(*loja_, "select list(Grupo, ',') from (select Grupo from Grup01 order by Grupo)"), "MOVI,NOVO");

  ASSERT_TRUE(Importar(false));
  EXPECT_EQ(Contar(*loja_, "Grup01"), 5);
}

// With the product option off the step returns true and touches nothing: no rows, no progress
// calls, no log.
TEST_F(Grup01Teste, SemOpcaoDeProdutoNadaAcontece) {
  Executar(*escritorio_, {"insert into Grup01 (Grupo) values ('A1')"});
  EXPECT_TRUE(ImportarGrup01(daEscritorioParaLoja, false, false, kD, *DmEscritorio().QryConsulta,
                             *DmLoja().QryConsulta));
  EXPECT_EQ(Contar(*loja_, "Grup01"), 0);
  EXPECT_TRUE(janela_->progresso.empty());
  EXPECT_TRUE(janela_->logs.empty());
}

// An empty table or an empty recent selection succeeds and logs nothing. A failing selection also
// returns true, but it leaves its text in memo2, logs no "Importado" line and leaves the store's
// ZZ as it was.
TEST_F(Grup01Teste, SelecaoVaziaOuQueFalhaNaoEscreveNemRegistra) {
  Executar(*loja_, {"insert into Grup01 (Grupo, Titulo) values ('ZZ', 'loja')"});
  // Empty office table; then a selection that fails (the office lost Movi01).
  ASSERT_TRUE(Importar(false));
  ASSERT_TRUE(Importar(true));
  EXPECT_TRUE(janela_->logs.empty());
  DmEscritorio().FDConnection1.Close();  // its prepared selection would hold Movi01
  Executar(*escritorio_, {"insert into Grup01 (Grupo) values ('A1')", "insert into Prod01 (CodProd, Grupo) values ('P1', 'A1')",
                          "drop table Movi01"});
  ASSERT_TRUE(Importar(true));
  EXPECT_NE(janela_->memo2.find("from Grup01 pg"), std::string::npos);
  EXPECT_EQ(LinhasImportado(), 0);
  EXPECT_EQ(Valor(*loja_, "select list(Grupo || ':' || Titulo) from Grup01"), "ZZ:loja");
}

// Gerar makes the keys 000001 to 000300, and row 150 is titled 'RUIM'. The refused row keeps the
// store's old 000150 values, so the 299 written rows, old 000150 and ZZ give 301. One "Importado"
// line is logged, memo2 starts with the batch's update or insert text, and one refusal line names
// the key and the constraint.
TEST_F(Grup01Teste, LoteComLinhaRecusadaGravaAsOutrasENomeiaEla) {
  // 300 rows go in several blocks; one breaks a rule of the store database only.
  teste::cadastros::Gerar(*escritorio_, 300,
               "insert into Grup01 (Grupo, Titulo, L00) values (lpad(:i, 6, '0'), iif(:i = 150, 'RUIM', 'ok'), :i)");
  Executar(*loja_, {"alter table Grup01 add constraint CK_GRUP01_TESTE check (Titulo is distinct from 'RUIM')"});
  Executar(*loja_, {"insert into Grup01 (Grupo, Titulo, L00) values ('000150', 'antigo', -1)",
                    "insert into Grup01 (Grupo, Titulo) values ('ZZ', 'loja')"});

  EXPECT_TRUE(Importar(false));

  EXPECT_EQ(Contar(*loja_, "Grup01"), 301);
  EXPECT_EQ(Valor(*loja_, "select Titulo, L00 from Grup01 where Grupo='000150'"), "antigo|-1");
  EXPECT_EQ(Valor(*loja_, "select trim(Titulo), L00 from Grup01 where Grupo='000300'"), "ok|300");
  EXPECT_EQ(LinhasImportado(), 1);
  EXPECT_EQ(janela_->memo2.rfind("update or insert into Grup01 (Grupo,Titulo,Calcado,L00,", 0), 0u);
  int recusadas = 0;
  for (const auto& l : janela_->logs)
    recusadas += l.rfind("Linha recusada: tabela Grup01, chave Grupo='000150': ", 0) == 0 &&
                 l.find("CK_GRUP01_TESTE") != std::string::npos;
  EXPECT_EQ(recusadas, 1);
}

}  // namespace
}  // namespace quib
