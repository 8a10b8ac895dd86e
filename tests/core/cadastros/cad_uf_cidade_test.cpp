// States and cities: the options choose the rows, against a real office and store database.
#include <gtest/gtest.h>

#include "cadastros_gerais_teste.h"

namespace quib {
namespace {

using namespace teste::cadastros;

TEST(CadUfCidadeSelecao, FiltroPelasOpcoes) {
  // The clock is fixed at noon on 2024-03-12, so date-dependent SQL stays stable; it is reset at
  // the end of the test.
  DefinirRelogio([] { return CodificarData(2024, 3, 12) + 0.5; });
  InicializarSqlOrigem();
  const TFiltro f{daEscritorioParaLoja, true, kD};
  // The expected subqueries come from the same helpers, correlated to the state code in cu, so
  // this test checks only how SqlSelectCadUf joins them.
  const std::string clieUf = SqlSelectClie01(daEscritorioParaLoja, true, "and (c.Cod_Uf=cu.uf_cod_ibge)", "", kD);
  const std::string fornUf = SqlSelectForn01(daEscritorioParaLoja, true, "and (f.Cod_Uf=cu.uf_cod_ibge)", kD);
  const std::string lojaUf = " or exists(select l.* from loja01 l where l.Cod_Uf=cu.uf_cod_ibge)";
  // UfCidade gives "(1=1)" even when other options are set. Param01 and Vend01 add nothing, so "
  // (1<>1)" alone matches no row. Loja01, Clie01 and Forn01 each add an "or exists" clause in that
  // order.
  struct Caso {
    TOpcoesUfCidade opcoes;
    std::string filtro;
  } casos[] = {
      {{.UfCidade = true, .Loja01 = true, .Clie01 = true}, "(1=1)"},
      {{.Param01 = true}, " (1<>1)"},
      {{.Param01 = true, .Vend01 = true}, " (1<>1)"},
      {{.Loja01 = true}, " (1<>1" + lojaUf + ")"},
      {{.Clie01 = true}, " (1<>1 or exists(" + clieUf + "))"},
      {{.Forn01 = true}, " (1<>1 or exists(" + fornUf + "))"},
      {{.Loja01 = true, .Vend01 = true, .Clie01 = true, .Forn01 = true},
       " (1<>1" + lojaUf + " or exists(" + clieUf + ") or exists(" + fornUf + "))"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(SqlSelectCadUf(c.opcoes, f), "select * from Cad_Uf cu\r\nwhere " + c.filtro + "\r\n") << c.filtro;

  // Cities use the same scheme, but each subquery is tied to the city code instead of the state
  // code.
  EXPECT_EQ(SqlSelectCadCidade({.Loja01 = true, .Clie01 = true, .Forn01 = true}, f),
            "select * from Cad_Cidade cc\r\nwhere  (1<>1 or exists(select l.* from loja01 l where "
            "l.cod_cida=cc.municipio_cod_ibge) or exists(" +
                SqlSelectClie01(daEscritorioParaLoja, true, "and (c.cod_cida=cc.municipio_cod_ibge)", "", kD) +
                ") or exists(" +
                SqlSelectForn01(daEscritorioParaLoja, true, "and (f.cod_cida=cc.municipio_cod_ibge)", kD) + "))\r\n");
  // Passing nullptr restores the clock so later tests do not see the fixed date.
  DefinirRelogio(nullptr);
}

// The office gets four states and five cities. City 1100009 is used by no one. State 44 has a
// quoted apostrophe in its name.
class CadUfCidadeTeste : public CadastrosGeraisTeste {
 protected:
  void SetUp() override {
    CadastrosGeraisTeste::SetUp();
    Executar(*escritorio_,
             {"insert into Cad_Uf values ('11', 'Rondônia', 'RO')", "insert into Cad_Uf values ('22', 'Piauí', 'PI')",
              "insert into Cad_Uf values ('33', 'Rio de Janeiro', 'RJ')",
              "insert into Cad_Uf values ('44', 'Estado D''Oeste', 'DO')",
              "insert into Cad_Cidade values ('1100001', '11', 'Porto Velho')",
              "insert into Cad_Cidade values ('1100009', '11', 'Outra de RO')",
              "insert into Cad_Cidade values ('2200002', '22', 'Teresina')",
              "insert into Cad_Cidade values ('3300003', '33', 'Niterói')",
              "insert into Cad_Cidade values ('4400004', '44', 'Quatro')",
              "insert into Loja01 (CodLoja, Cod_Uf, Cod_Cida) values ('01', '11', '1100001')",
              "insert into Vend01 (Vendedor, CpfVend) values ('V1', '111')",
              // the generic customer, registered after D
              "insert into Clie01 (CodClie, Cod_Uf, Cod_Cida, Data_Cad) values ('000001', '22', '2200002', "
              "'11.03.2024')",
              // not a customer the store receives
              "insert into Clie01 (CodClie, Cod_Uf, Cod_Cida, Data_Cad) values ('000050', '33', '3300003', "
              "'11.03.2024')",
              // a salesman's own record, registered long before D
              "insert into Clie01 (CodClie, Cpf, Cod_Uf, Cod_Cida, Data_Cad) values ('000060', '111', '44', '4400004', "
              "'01.01.2020')"});
  }
  std::string Recebidos() {
    // States and cities in the store are sorted, joined with commas and split by a slash; an empty
    // table shows as <null>, as the cases expect.
    return Valor(*loja_, "select list(Uf_Cod_Ibge, ',') from (select Uf_Cod_Ibge from Cad_Uf order by 1)") + "/" +
           Valor(*loja_, "select list(Municipio_Cod_Ibge, ',') from (select Municipio_Cod_Ibge from Cad_Cidade "
                         "order by 1)");
  }
};

// Customer 000050 never arrives. Customer 000001 is registered after D and arrives even when only
// today's records are imported. Salesman record 000060 arrives only when that option is off.
// UfCidade brings every row, including the unused city.
TEST_F(CadUfCidadeTeste, AsOpcoesEscolhemEstadosECidades) {
  struct Caso {
    TOpcoesUfCidade opcoes;
    bool soDeHoje;
    const char* esperado;
  } casos[] = {
      {{.Loja01 = true}, true, "11/1100001"},
      {{.Clie01 = true}, true, "22/2200002"},
      {{.Clie01 = true}, false, "22,44/2200002,4400004"},
      {{.Param01 = true, .Vend01 = true}, false, "<null>/<null>"},
      {{.UfCidade = true}, true, "11,22,33,44/1100001,1100009,2200002,3300003,4400004"},
  };
  for (const auto& c : casos) {
    // Emptying the store tables and the logs each time makes each result and each log count belong
    // to this case alone.
    Executar(*loja_, {"delete from Cad_Uf", "delete from Cad_Cidade"});
    janela_->logs.clear();
    EXPECT_TRUE(ImportarCadUfCidade(daEscritorioParaLoja, c.soDeHoje, c.opcoes, QryEscritorio(), QryLoja(), kD));
    EXPECT_EQ(Recebidos(), c.esperado) << c.esperado;
    // The import logs one line per table only when something was received.
    const bool algum = std::string(c.esperado) != "<null>/<null>";
    EXPECT_EQ(LinhasDeLog("Importado Cad. UF"), algum);
    EXPECT_EQ(LinhasDeLog("Importado Cad. Cidade"), algum);
  }
  // These checks run after the UfCidade case, which copied everything. They confirm the apostrophe
  // and the accented names arrive intact.
  EXPECT_EQ(Valor(*loja_, "select Nome_Estado, Uf from Cad_Uf where Uf_Cod_Ibge='44'"), "Estado D'Oeste|DO");
  EXPECT_EQ(Valor(*loja_, "select Uf_Cod_Ibge, Nome_Municipio from Cad_Cidade where Municipio_Cod_Ibge='3300003'"),
            "33|Niterói");
}

TEST_F(CadUfCidadeTeste, EstadosQueFalhamNaoTrazemCidades) {
  Executar(*loja_, {"insert into Cad_Uf values ('99', 'Só na loja', 'SL')"});
  // With the store column renamed, every state write fails, so the import returns false.
  teste::cadastros::RenomearColuna(*loja_, "Cad_Uf", "Nome_Estado", "Nome_Estado_X");  // no state can be written
  EXPECT_FALSE(ImportarCadUfCidade(daEscritorioParaLoja, false, {.UfCidade = true}, QryEscritorio(), QryLoja(), kD));
  // The store-only state 99 stays, and no city arrives, because a failed state step stops the
  // cities.
  EXPECT_EQ(Recebidos(), "99/<null>");
  EXPECT_TRUE(janela_->LogContem("NOME_ESTADO"));
  // The SQL memo must begin with the update-or-insert statement that failed.
  EXPECT_EQ(janela_->memo2.rfind("update or insert into Cad_Uf (Uf_Cod_Ibge,Nome_Estado,Uf) \r\nvalues "
                                 "(:Uf_Cod_Ibge,:Nome_Estado,:Uf )\r\nMatching (UF_COD_IBGE)",
                                 0),
            0u);
  EXPECT_FALSE(janela_->LogContem("Importado"));
}

}  // namespace
}  // namespace quib
