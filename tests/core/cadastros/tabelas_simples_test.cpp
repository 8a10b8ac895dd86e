// Chart of accounts, areas, payment conditions and document types: one table of cases.
#include <gtest/gtest.h>

#include "cadastros_gerais_teste.h"

namespace quib {
namespace {

using namespace teste::cadastros;

using TPasso = bool (*)(TDestinoAtualizacao, bool, Query&, Query&);

// A step, a title that names its progress and log lines, the rows put in the office and in the
// store beforehand, and a query that reads the store back as one text compared with esperado.
struct Caso {
  TPasso passo;
  const char* titulo;
  std::vector<std::string> escritorio, loja;
  std::string consulta, esperado;
};

class TabelasSimplesTeste : public CadastrosGeraisTeste {};

TEST_F(TabelasSimplesTeste, QuotesNulosELinhasSoDaLoja) {
  // Each case checks doubled quotes, an office null replacing an older store value, and a
  // store-only row surviving; for the accounts, 11 reads 11:-:- because its office row has neither
  // DESCRICAO nor LOJA, while 99 stays.
  const Caso casos[] = {
      {ImportarPlanoConta,
       "Plano de contas",
       {"insert into PlanoConta values (10, '1.1', 'Caixa D''Água', 'A', 'D', 'S', 'N', '01')",
        "insert into PlanoConta (REDUZIDA, DESCRICAO) values (11, null)"},
       {"insert into PlanoConta (REDUZIDA, DESCRICAO, LOJA) values (11, 'velha', '02')",
        "insert into PlanoConta (REDUZIDA, DESCRICAO) values (99, 'só na loja')"},
       "select list(REDUZIDA || ':' || coalesce(DESCRICAO, '-') || ':' || coalesce(LOJA, '-'), ',') from "
       "(select * from PlanoConta order by 1)",
       "10:Caixa D'Água:01,11:-:-,99:só na loja:-"},
      {ImportarArea01,
       "Area",
       {"insert into Area01 values ('01', 'Zona ''Sul'' ')", "insert into Area01 values ('02', null)"},
       {"insert into Area01 values ('02', 'velha')", "insert into Area01 values ('99', 'loja')"},
       "select list(CodArea || ':' || coalesce(\"LOCAL\", '-') || '|', ',') from (select * from Area01 order by 1)",
       "01:Zona 'Sul' |,02:-|,99:loja|"},
      {ImportarCond01,
       "Condições de Pagto",
       {"insert into Cond01 (CodArea, Condicao, DESCR, INT1, INT16, PORC, APARTIRDE, PERC_COMIS) values "
        "('01', 'A', '30/60 ''x''', 30, 480, 1.5, 100.25, 2.75)",
        "insert into Cond01 (CodArea, Condicao, DESCR) values ('01', 'B', null)"},
       {"insert into Cond01 (CodArea, Condicao, DESCR, INT1) values ('01', 'B', 'velha', 5)",
        "insert into Cond01 (CodArea, Condicao, DESCR) values ('02', 'A', 'outra área')"},
       "select list(CodArea || Condicao || ':' || coalesce(DESCR, '-') || ':' || coalesce(INT1, '-') || ':' || "
       "coalesce(INT16, '-') || ':' || coalesce(cast(PORC * 100 as integer), '-') || ':' || coalesce(APARTIRDE, "
       "'-') || ':' || coalesce(cast(PERC_COMIS * 100 as integer), '-'), ',') from (select * from Cond01 order by 1, 2)",
       "01A:30/60 'x':30:480:150:100.25:275,01B:-:-:-:-:-:-,02A:outra área:-:-:-:-:-"},
      {ImportarTipoDoc,
       "Tipos de documento",
       {"insert into Tipo_Doc values ('CH', 'Cheque ''pré''', 2.5, 'N', 'S', 'CH', 'S', 'N', 'S')",
        "insert into Tipo_Doc (Codigo) values ('DI')"},
       {"insert into Tipo_Doc (Codigo, Descricao, Taxa) values ('DI', 'velho', 1)",
        "insert into Tipo_Doc (Codigo, Descricao) values ('ZZ', 'loja')"},
       "select list(Codigo || ':' || coalesce(Descricao, '-') || ':' || coalesce(cast(Taxa * 10 as integer), '-') || "
       "':' || coalesce(Ativo, '-'), ',') from (select * from Tipo_Doc order by 1)",
       "CH:Cheque 'pré':25:S,DI:-:-:-,ZZ:loja:-:-"},
  };
  // The cases share both databases and run in turn, each on its own table; numbers are scaled and
  // cast so they compare as integers, PORC 1.5 reading 150 and PERC_COMIS 2.75 reading 275.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.titulo);
    for (const auto& sql : c.escritorio) Executar(*escritorio_, {sql});
    for (const auto& sql : c.loja) Executar(*loja_, {sql});
    // Window records are cleared so the progress and log checks see only this case's step.
    janela_->logs.clear();
    janela_->progresso.clear();

    // A false flag must still return true, with no progress shown.
    EXPECT_TRUE(c.passo(daEscritorioParaLoja, false, QryEscritorio(), QryLoja()));  // option not set
    EXPECT_TRUE(janela_->progresso.empty());
    // ASSERT ends the test if the step fails, since the reads below would only repeat that
    // failure.
    ASSERT_TRUE(c.passo(daEscritorioParaLoja, true, QryEscritorio(), QryLoja()));
    EXPECT_EQ(Valor(*loja_, c.consulta), c.esperado);
    // Positions 1 and 2; every case here has two office rows.
    EXPECT_EQ(Posicoes(*janela_, std::string("Importando ") + c.titulo), (std::vector<int>{1, 2}));
    EXPECT_EQ(janela_->logs, std::vector<std::string>{std::string("Importado ") + c.titulo});
  }
}

// A row the store refuses is named, with its key and the database's reason, and passed over;
// the rows after it are written.
TEST_F(TabelasSimplesTeste, LinhaRecusadaNomeadaEAsSeguintesGravadas) {
  // Only the middle row holds the value the store's check, added next, refuses.
  Executar(*escritorio_, {"insert into Area01 values ('01', 'um')", "insert into Area01 values ('02', 'RUIM')",
                          "insert into Area01 values ('03', 'três')"});
  Executar(*loja_, {"alter table Area01 add constraint CK_AREA_TESTE check (\"LOCAL\" is distinct from 'RUIM')"});
  // Counted before the step so that exactly one newly reported error can be expected.
  const int errosAntes = ErrosSQLReportados();
  // A refused row does not make the step fail.
  EXPECT_TRUE(ImportarArea01(daEscritorioParaLoja, true, QryEscritorio(), QryLoja()));
  EXPECT_EQ(Valor(*loja_, "select list(CodArea) from (select CodArea from Area01 order by CodArea)"), "01,03");
  EXPECT_EQ(ErrosSQLReportados() - errosAntes, 1);
  // memo2 keeps the refused statement with its value.
  EXPECT_NE(janela_->memo2.find("'RUIM'"), std::string::npos);
  ASSERT_EQ(janela_->logs.size(), 2u);
  // rfind at position 0 tests that the log starts with this text, the key given as CodArea='02'.
  EXPECT_EQ(janela_->logs[0].rfind("Linha recusada: tabela Area01, chave CodArea='02': ", 0), 0u);
  EXPECT_NE(janela_->logs[0].find("CK_AREA_TESTE"), std::string::npos);
  // The closing log is still written after a refused row.
  EXPECT_EQ(janela_->logs[1], "Importado Area");
}

}  // namespace
}  // namespace quib
