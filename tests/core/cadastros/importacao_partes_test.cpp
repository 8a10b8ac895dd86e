// The pattern's selections in parts and its delete pass, on declarations of the tests' own.
#include <gtest/gtest.h>

#include <algorithm>

#include "cadastros_teste.h"
#include "dois_bancos_teste.h"
#include "sync/cadastros/importacao_tabela.h"

namespace quib {
namespace {

using teste::cadastros::Executar;
using teste::cadastros::Valor;

// Fixture over the office and store databases named "partes" with the system clock. Before each
// test the office's Area01 gets the three rows '01', '02' and '03'. Each case later clears the
// store's table itself.
class ImportacaoPartesTeste : public teste::cadastros::DoisBancosTeste {
 protected:
  ImportacaoPartesTeste() : DoisBancosTeste("partes", teste::cadastros::Relogio::DoSistema) {}
  void SetUp() override {
    DoisBancosTeste::SetUp();
    Executar(*escritorio_, {"insert into Area01 values ('01', 'um')", "insert into Area01 values ('02', 'dois')",
                            "insert into Area01 values ('03', 'três')"});
  }

  // The store's area codes are read in code order and joined by list(), so a full import reads
  // "01,02,03". An empty table gives "<null>" because list() over no rows is null.
  std::string Areas() { return Valor(*loja_, "select list(CodArea) from (select CodArea from Area01 order by 1)"); }
};

// Each case gives the part selections, whether a failing part fails the table, the expected
// return, the store's codes afterwards and whether one "Importado Area" line is logged. In the
// first case '01' brings 01, '09' brings nothing and >'01' brings 02 and 03, so the three parts
// together give "01,02,03" and still log once. A selection with no rows succeeds but logs nothing.
TEST_F(ImportacaoPartesTeste, PartesNumaUnidadeComUmaLinhaDeLog) {
  struct Caso {
    std::vector<std::string> partes;
    bool estrita, esperado;
    std::string areas;
    bool log;
  } casos[] = {
      {{"select * from Area01 where CodArea='01'", "select * from Area01 where CodArea='09'",
        "select * from Area01 where CodArea>'01'"},
       true, true, "01,02,03", true},
      {{"select * from Area01 where CodArea='09'"}, true, true, "<null>", false},
      // A part that fails: the strict table fails and what earlier parts wrote goes back.
      {{"select * from Area01 where CodArea='01'", "select * from SEM_TABELA"}, true, false, "<null>", false},
      {{"select * from Area01 where CodArea='01'", "select * from SEM_TABELA"}, false, true, "01", true},
  };
  // Each case first clears the store's rows and the window's logs, so rows or log lines from one
  // case cannot count toward the next.
  for (const Caso& c : casos) {
    Executar(*loja_, {"delete from Area01"});
    janela_->logs.clear();
    // The lambda ignores the filter and returns the case's parts. It captures c by reference,
    // which holds because the table is used only inside this iteration.
    const TTabelaCadastro areas{
        .titulo = "Area",
        .tabela = "Area01",
        .colunas = TColunas().Texto({"CodArea", "Local"}),
        .chaves = "CodArea",
        .regime = TRegime::TransacaoDoPasso,
        .origemEmPartes = [&c](const TFiltro&) { return c.partes; },
        .falhaNaSelecaoEhFalha = c.estrita,
    };
    // The streamed part count and strictness identify the failing case in the output.
    EXPECT_EQ(ImportarCadastro(areas, {}, *DmEscritorio().QryConsulta, *DmLoja().QryConsulta), c.esperado)
        << c.partes.size() << c.estrita;
    EXPECT_EQ(Areas(), c.areas) << c.partes.size() << c.estrita;
    EXPECT_EQ(janela_->LogContem("Importado Area"), c.log);
    // Counting exact entries, and not only calling LogContem, proves that a selection in three
    // parts still writes a single log line.
    EXPECT_EQ(std::count(janela_->logs.begin(), janela_->logs.end(), "Importado Area"), c.log ? 1 : 0);
  }
}

// The delete pass runs by CodArea while the upsert matches rows on "LOCAL", under AutoCommit. The
// test expects the delete and the batch to act as one unit all the same.
TEST_F(ImportacaoPartesTeste, ApagarAntesEOLoteSaoUmaUnidadeMesmoSemTransacaoDoPasso) {
  const TTabelaCadastro areas{
      .titulo = "Area",
      .tabela = "Area01",
      .origem = [](const TFiltro&) { return std::string("select * from Area01 order by CodArea"); },
      .colunas = TColunas().Texto({"CodArea", "Local"}),
      .chaves = "\"LOCAL\"",  // the key the store matches on is not the one deleted by
      .regime = TRegime::AutoCommit,
      .apagarAntesPor = "CodArea",
  };
  // '08' keeps its row because its code is not at the office and its 'fica' matches no office
  // LOCAL. The result is 01:um, 02:dois, 03:três and 08:fica.
  Executar(*loja_, {"insert into Area01 values ('02', 'velho')", "insert into Area01 values ('07', 'um')",
                    "insert into Area01 values ('08', 'fica')"});
  // '07' holds the office's 'um' under another code: overwritten, taking '01'; '02' deleted first.
  ASSERT_TRUE(ImportarCadastro(areas, {}, *DmEscritorio().QryConsulta, *DmLoja().QryConsulta));
  EXPECT_EQ(Valor(*loja_, "select list(CodArea || ':' || \"LOCAL\") from (select * from Area01 order by 1)"),
            "01:um,02:dois,03:três,08:fica");

  // A batch that cannot be written brings the deleted rows back.
  Executar(*loja_, {"delete from Area01", "insert into Area01 values ('02', 'velho')"});
  // The copy lists an extra column "Nada" that only the office will have, so its batch cannot be
  // written at the store.
  TTabelaCadastro semColuna = areas;
  semColuna.colunas = TColunas().Texto({"CodArea", "Local", "Nada"});
  // The office renames LOCAL to Nada, then adds LOCAL back and fills it from Nada. The office
  // selection then offers all three columns, so the failure can come only from the store side.
  teste::cadastros::RenomearColuna(*escritorio_, "Area01", "\"LOCAL\"", "Nada");
  Executar(*escritorio_, {"alter table Area01 add \"LOCAL\" varchar(60)", "update Area01 set \"LOCAL\" = Nada"});
  // The import must fail, and the '02' row that the delete pass removed must be back as 'velho'.
  EXPECT_FALSE(ImportarCadastro(semColuna, {}, *DmEscritorio().QryConsulta, *DmLoja().QryConsulta));
  EXPECT_EQ(Valor(*loja_, "select list(CodArea || ':' || \"LOCAL\") from Area01"), "02:velho");
}

}  // namespace
}  // namespace quib
