// The shared selections: products, product codes, suppliers, and the start-up date of the tax
// rates.
#include "sync/cadastros/sql_origem.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

class SqlOrigemTeste : public ::testing::Test {
 protected:
  // The clock is set before InicializarSqlOrigem so that the rates text stored at start-up reads
  // the 12th.
  void SetUp() override {
    DefinirRelogio([] { return CodificarData(2024, 3, 12) + 0.25; });
    InicializarSqlOrigem();
  }
  void TearDown() override { DefinirRelogio(nullptr); }
  const TDateTime d_ = CodificarData(2024, 3, 10);
};

TEST_F(SqlOrigemTeste, ProdutosECodigos) {
  // An empty condition adds no line at all, and with the flag off the where goes straight to the
  // order by.
  EXPECT_EQ(SqlSelectProd01(daEscritorioParaLoja, false, "", d_),
            "select p.*\r\nfrom Prod01 p\r\nwhere (1=1)\r\norder by p.codprod ");
  const std::string recentes =
      "select p.*\r\nfrom Prod01 p\r\nwhere (1=1)\r\n and (p.Ncm='1')\r\n and ( (p.data_cad>='10.03.2024') or "
      "(p.CodProd in (select m.codProd from movi01 m where (m.Dta_Ped between '10.03.2024' and '12.03.2024') and "
      "(m.Tipo in ('1','2','3','4','5','6','A')) group by m.codProd) ))order by p.codprod ";
  // The store-to-office direction gets the same recent clause; the movi01 range runs from d_ to
  // the clock's 12th.
  EXPECT_EQ(SqlSelectProd01(daLojaParaEcritorio, true, "and (p.Ncm='1')", d_), recentes);
  // Only the column list becomes the code; a "p.*" of the condition stays.
  EXPECT_EQ(SqlSelectProd01Codigos(daEscritorioParaLoja, false, "and exists(select p.* from rdb$database)", d_),
            "select p.codprod\r\nfrom Prod01 p\r\nwhere (1=1)\r\n and exists(select p.* from rdb$database)\r\n"
            "order by p.codprod ");
}

TEST_F(SqlOrigemTeste, Fornecedores) {
  EXPECT_EQ(SqlSelectForn01(daEscritorioParaLoja, false, "", d_),
            "select f.*\r\nfrom Forn01 f\r\nwhere (1=1)\r\norder by f.codforn ");
  // The caller's condition follows the recent clause on its own line; the inner product text is
  // built with the same flag and d_, so the supplier text nests it unchanged.
  EXPECT_EQ(SqlSelectForn01(daEscritorioParaLoja, true, "and (f.Cod_Uf=cu.uf_cod_ibge)", d_),
            "select f.*\r\nfrom Forn01 f\r\nwhere (1=1)\r\n and (exists(" +
                SqlSelectProd01(daEscritorioParaLoja, true, "and (p.codforn=f.codforn)", d_) +
                "  )       or(f.data_cad>='10.03.2024') ) \r\n and (f.Cod_Uf=cu.uf_cod_ibge)\r\norder by f.codforn ");
}

TEST_F(SqlOrigemTeste, Clientes) {
  // Each case gives direction, flag, condition, customer code and the middle lines expected for a
  // receive; the store-to-office cases leave esperado null because the loop builds their text
  // itself.
  struct Caso {
    TDestinoAtualizacao destino;
    bool soDeHoje;
    const char *condicao, *codigo, *esperado;
  };
  const std::string base = "select c.*\r\nfrom Clie01 c\r\nwhere (1=1)\r\n";
  const std::string recebe =
      " and (c.CodClie='000001' or exists (select v.* from vend01 v where v.cpfvend=c.cpf) )\r\n";
  const std::string ordem = "order by c.Data_Cad, c.CodClie";
  const Caso casos[] = {
      {daEscritorioParaLoja, false, "", "", ""},
      {daEscritorioParaLoja, true, "", "", " and (c.data_cad>='10.03.2024')\r\n"},
      // A code neither narrows a receive nor lets the date filter stay.
      {daEscritorioParaLoja, true, "and (c.Cod_Uf=cu.uf_cod_ibge)", "000123", " and (c.Cod_Uf=cu.uf_cod_ibge)\r\n"},
      {daLojaParaEcritorio, false, "", "", nullptr},
      {daLojaParaEcritorio, true, "", "O'1", nullptr},
  };
  for (const auto& c : casos) {
    std::string esperado;
    // Toward the store every text keeps customer 000001 or customers whose cpf is a salesman's,
    // then the case's own lines.
    if (c.destino == daEscritorioParaLoja)
      esperado = base + recebe + c.esperado + ordem;
    else if (*c.codigo)
      esperado = base + " and (c.Codclie='O''1')\r\n" + ordem;
    else
      esperado = base + "  and ((c.cgc is not null) or (c.cpf is not null) or (c.Codclie='000001') )\r\n" + ordem;
    EXPECT_EQ(SqlSelectClie01(c.destino, c.soDeHoje, c.condicao, c.codigo, d_), esperado) << c.codigo;
  }
}

TEST_F(SqlOrigemTeste, TaxasGuardamADataDoInicio) {
  EXPECT_EQ(SqlOrigem.Prod01_NcmTaxa,
            "select pnt.*\r\nfrom Prod01_NcmTaxa pnt where (pnt.vigenciafim>='12.03.2024')");
  // Past midnight the selections built per run move on; the tax-rate text moves only with the
  // next start.
  DefinirRelogio([] { return CodificarData(2024, 3, 13) + 0.01; });
  // d_ still says the 10th, so the '13.03.2024' found is the new end of the movi01 range.
  EXPECT_NE(SqlSelectProd01(daEscritorioParaLoja, true, "", d_).find("'13.03.2024'"), std::string::npos);
  InicializarSqlOrigem();
  EXPECT_EQ(SqlOrigem.Prod01_NcmTaxa,
            "select pnt.*\r\nfrom Prod01_NcmTaxa pnt where (pnt.vigenciafim>='13.03.2024')");
}

}  // namespace
}  // namespace quib
