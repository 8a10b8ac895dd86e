// Supplier groups and suppliers received row by row: titles by option, the suppliers of recent
// products, literal values, and a failing row.
#include "sync/cadastros/fornecedores.h"

#include <gtest/gtest.h>

#include "cadastros_teste.h"
#include "dois_bancos_teste.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {
namespace {

using teste::cadastros::Contar;
using teste::cadastros::Executar;
using teste::cadastros::Valor;

const TDateTime kD = CodificarData(2024, 3, 10);

// The clock stays fixed, the fixture's default, and the database files of the run are named
// "fornecedores".
class FornecedoresTeste : public teste::cadastros::DoisBancosTeste {
 protected:
  FornecedoresTeste() : DoisBancosTeste("fornecedores") {}

  // Both steps, as the receive runs them.
  bool Importar(bool soDeHoje, bool forn01, bool prod01) {
    // Both steps share the data modules' consulting queries, o on the office and l on the store.
    // The && skips the supplier step when the group step returns false.
    auto& o = *DmEscritorio().QryConsulta;
    auto& l = *DmLoja().QryConsulta;
    return ImportarFornGrupo(daEscritorioParaLoja, soDeHoje, forn01, kD, prod01, o, l) &&
           ImportarForn01(daEscritorioParaLoja, soDeHoje, forn01, kD, prod01, o, l);
  }
  // The values of one store column joined by "," in ascending order, such as "F1,F2". The order by
  // sits in the subquery so that list receives the rows already sorted.
  std::string Lista(const std::string& coluna, const std::string& tabela) {
    return Valor(*loja_, "select list(" + coluna + ", ',') from (select " + coluna + " from " + tabela +
                             " order by " + coluna + ")");
  }
};

// With only the product option and recent rows only, F1 arrives through its product P1, registered
// on 11.03, and F2 by its own registration on D. F3, registered on 09.03 with an old product, does
// not arrive. F4 stays because its one sale, on 09.03, is before D. Only G1 and G2 arrive, the
// groups of the chosen suppliers, so G3 and G4 stay at the office.
TEST_F(FornecedoresTeste, ProdutosComFiltroTrazemAsFabricasRecentesESeusGrupos) {
  Executar(*escritorio_,
           {"insert into Forn_Grupo values ('G1', 'do produto novo', null)",
            "insert into Forn_Grupo values ('G2', 'do fornecedor novo', null)",
            "insert into Forn_Grupo values ('G3', 'do fornecedor antigo', null)",
            "insert into Forn_Grupo values ('G4', 'sem fornecedor', null)",
            "insert into Forn01 (CodForn, Grupo_Forn, Nome, Data_Cad) values ('F1', 'G1', 'Fábrica 1', '01.01.2020')",
            "insert into Forn01 (CodForn, Grupo_Forn, Nome, Data_Cad) values ('F2', 'G2', 'Fábrica 2', '10.03.2024')",
            "insert into Forn01 (CodForn, Grupo_Forn, Nome, Data_Cad) values ('F3', 'G3', 'Fábrica 3', '09.03.2024')",
            "insert into Forn01 (CodForn, Grupo_Forn, Nome, Data_Cad) values ('F4', 'G3', 'Vendeu', '01.01.2020')",
            "insert into Prod01 (CodProd, CodForn, Data_Cad) values ('P1', 'F1', '11.03.2024')",
            "insert into Prod01 (CodProd, CodForn, Data_Cad) values ('P3', 'F3', '01.01.2020')",
            "insert into Prod01 (CodProd, CodForn, Data_Cad) values ('P4', 'F4', '01.01.2020')",
            "insert into Movi01 (Pedido, NroItem, CodProd, Dta_Ped, Tipo) values ('1', 1, 'P4', '09.03.2024', '2')"});

  // The supplier option is off here, so both steps run only because products were asked for, and
  // they log under the "Fabrica(s)" titles.
  ASSERT_TRUE(Importar(true, false, true));

  EXPECT_EQ(Lista("Grupo_Forn", "Forn_Grupo"), "G1,G2");
  EXPECT_EQ(Lista("CodForn", "Forn01"), "F1,F2");
  EXPECT_EQ(janela_->logs,
            (std::vector<std::string>{"Importado Grupo de Fabrica(s) de produto(s)", "Importado Fabrica(s) de produto(s)"}));
  // Entry 0 is the group step's opening call. The supplier step then shows one position per row, 1
  // and 2 for its two suppliers, and the maximum is the selected row count, 2.
  EXPECT_EQ(janela_->progresso.at(0).titulo, "Importando Grupo de Fabrica(s) de produto(s) [ ABRIR ]");
  EXPECT_EQ(teste::cadastros::Posicoes(*janela_, "Importando Fabrica(s) de produto(s)"), (std::vector<int>{1, 2}));
  EXPECT_EQ(janela_->progresso.at(2).maximo, 2);

  // The supplier's sale after D brings it and its group in.
  Executar(*escritorio_, {"update Movi01 set Dta_Ped='10.03.2024'"});
  // Moving the sale onto D puts it inside the recent window, so F4 and its group G3 now arrive. F3
  // still has neither a recent registration nor a recent sale.
  ASSERT_TRUE(Importar(true, false, true));
  EXPECT_EQ(Lista("Grupo_Forn", "Forn_Grupo"), "G1,G2,G3");
  EXPECT_EQ(Lista("CodForn", "Forn01"), "F1,F2,F4");
}

// All rows with the supplier option. The doubled quotes of the office text arrive as single
// quotes. Dates, decimals and a negative number keep their values, and the office nulls overwrite
// the store's 'a@b' and 9 for F1. F2 arrives without a group, and F9, found only at the store, is
// kept.
TEST_F(FornecedoresTeste, OpcaoDeFornecedoresTrazTudoComValoresLiterais) {
  Executar(*escritorio_,
           {"insert into Forn_Grupo values ('G1', 'Grupo d''água', 'L1')",
            "insert into Forn01 (CodForn, Grupo_Forn, Nome, Ultima, Nasc_Rep, L00, L13, Data_Cad, PlanoConta, EMail) "
            "values ('F1', 'G1', 'O''Brien & Cia', '05.03.2024', '31.12.1970', 1.25, -3, '01.01.2020', 42, null)",
            "insert into Forn01 (CodForn, Nome) values ('F2', 'Sem grupo')"});
  Executar(*loja_, {"insert into Forn01 (CodForn, Nome, EMail, L05) values ('F1', 'velho', 'a@b', 9)",
                    "insert into Forn01 (CodForn, Nome) values ('F9', 'só na loja')"});

  ASSERT_TRUE(Importar(false, true, false));

  EXPECT_EQ(Valor(*loja_, "select Descr_Grupo_Fron, Pedido_Lote from Forn_Grupo"), "Grupo d'água|L1");
  EXPECT_EQ(Valor(*loja_, "select Grupo_Forn, Nome, Ultima, Nasc_Rep, L00, L13, Data_Cad, PlanoConta, EMail, L05 "
                          "from Forn01 where CodForn='F1'"),
            "G1|O'Brien & Cia|05.03.2024|31.12.1970|1.25|-3|01.01.2020|42|<null>|<null>");
  EXPECT_EQ(Lista("CodForn", "Forn01"), "F1,F2,F9");
  EXPECT_EQ(janela_->logs, (std::vector<std::string>{"Importado Grupo de Fornecedor(es)", "Importado Cadastro de fornecedor"}));
}

// Each case first empties the store tables and the log, so the counts belong to that case alone.
// With neither option the steps write and log nothing. With both options the supplier titles win
// over the factory ones.
TEST_F(FornecedoresTeste, CorreQuandoAlgumaDasOpcoesPede) {
  Executar(*escritorio_, {"insert into Forn_Grupo values ('G1', 'g', null)",
                          "insert into Forn01 (CodForn, Grupo_Forn) values ('F1', 'G1')"});
  struct Caso {
    bool forn01, prod01;
    std::vector<std::string> logs;
  } casos[] = {
      {false, false, {}},
      {true, true, {"Importado Grupo de Fornecedor(es)", "Importado Cadastro de fornecedor"}},
      {false, true, {"Importado Grupo de Fabrica(s) de produto(s)", "Importado Fabrica(s) de produto(s)"}},
  };
  for (const Caso& c : casos) {
    Executar(*loja_, {"delete from Forn01", "delete from Forn_Grupo"});
    janela_->logs.clear();
    ASSERT_TRUE(Importar(false, c.forn01, c.prod01));
    EXPECT_EQ(janela_->logs, c.logs) << c.forn01 << c.prod01;
    EXPECT_EQ(Contar(*loja_, "Forn01"), c.logs.empty() ? 0 : 1);
  }
}

TEST_F(FornecedoresTeste, LinhaRecusadaNomeadaEAsSeguintesGravadas) {
  Executar(*escritorio_, {"insert into Forn01 (CodForn, Nome) values ('F1', 'um')",
                          "insert into Forn01 (CodForn, Nome) values ('F2', 'RUIM')",
                          "insert into Forn01 (CodForn, Nome) values ('F3', 'três')"});
  Executar(*loja_, {"alter table Forn01 add constraint CK_FORN01_TESTE check (Nome is distinct from 'RUIM')"});

  // The supplier step runs alone here, with the option on and every row asked for.
  EXPECT_TRUE(ImportarForn01(daEscritorioParaLoja, false, true, kD, false, *DmEscritorio().QryConsulta,
                             *DmLoja().QryConsulta));
  EXPECT_EQ(Lista("CodForn", "Forn01"), "F1,F3");
  EXPECT_TRUE(janela_->LogContem("Importado"));
  // A refused text key is written quoted, CodForn='F2'. The database's message carries the
  // constraint's name, and the window's memo2 text carries the refused value.
  EXPECT_TRUE(janela_->LogContem("Linha recusada: tabela Forn01, chave CodForn='F2': "));
  EXPECT_TRUE(janela_->LogContem("CK_FORN01_TESTE"));
  EXPECT_NE(janela_->memo2.find("'RUIM'"), std::string::npos);
}

}  // namespace
}  // namespace quib
