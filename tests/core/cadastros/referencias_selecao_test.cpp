// The selections of the supplier and product reference tables, with the only-recent flag on and
// off, each run on an office database.
#include <gtest/gtest.h>

#include "banco_teste.h"
#include "sync/cadastros/fornecedores.h"
#include "sync/cadastros/prod01_ncm.h"
#include "sync/cadastros/prod01_promo.h"
#include "sync/cadastros/prod01_referencias.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {
namespace {

// The since-date given to every selection here; the expected texts spell it '10.03.2024', both in
// the registration-date tests and as the start of the movi01 order range.
const TDateTime kD = CodificarData(2024, 3, 10);

// The product selection (all columns or codes) tied by a condition, recent products or all.
std::string Produtos(const std::string& colunas, const std::string& condicao, bool recentes) {
  // The text is joined in a fixed order: column list, the condition after one space, then, for
  // recent products, those registered since the 10th or with movi01 orders of the listed types
  // between the 10th and the 12th (the clock's day from SetUp); the order by follows the closing
  // brackets with no line break.
  return "select " + colunas + "\r\nfrom Prod01 p\r\nwhere (1=1)\r\n " + condicao + "\r\n" +
         (recentes ? " and ( (p.data_cad>='10.03.2024') or (p.CodProd in (select m.codProd from movi01 m where "
                     "(m.Dta_Ped between '10.03.2024' and '12.03.2024') and (m.Tipo in ('1','2','3','4','5','6','A')) "
                     "group by m.codProd) ))"
                   : "") +
         "order by p.codprod ";
}
// Recent is the default because most cases expect it; only the rates case passes false, because
// its text keeps the code test even with the flag off.
std::string Codigos(const std::string& condicao, bool recentes = true) {
  return Produtos("p.codprod", condicao, recentes);
}
// A supplier passes when it has a recent product or was registered since the 10th; the caller's
// condition gets its own line only when not empty, so the Forn01 case, which passes none, ends
// right at the order by.
std::string FornecedoresRecentes(const std::string& condicao) {
  return "select f.*\r\nfrom Forn01 f\r\nwhere (1=1)\r\n and (exists(" +
         Produtos("p.*", "and (p.codforn=f.codforn)", true) + "  )       or(f.data_cad>='10.03.2024') ) \r\n" +
         (condicao.empty() ? "" : " " + condicao + "\r\n") + "order by f.codforn ";
}

// One row per table: nome labels failures, selecao builds the text from a filter, comFiltro is the
// text expected with the only-recent flag on and semFiltro the one with it off.
struct Caso {
  const char* nome;
  std::function<std::string(const TFiltro&)> selecao;
  std::string comFiltro, semFiltro;
};

// Prod01_PromoDesc is called directly with ids 3 and 7, and the case keeps only the first returned
// text, which is enough for two ids.
std::vector<Caso> Casos() {
  // Each other case takes the origem member of its table's cadastro and calls it with the filter.
  auto de = [](const TTabelaCadastro& t) { return t.origem; };
  return {
      {"Forn_Grupo", de(CadastroFornGrupo(true)),
       "select fg.*\r\nfrom Forn_Grupo fg where (1=1)\r\n and ( exists(" +
           FornecedoresRecentes("and (f.Grupo_Forn=fg.Grupo_forn)") + "))order by fg.Grupo_Forn ",
       "select fg.*\r\nfrom Forn_Grupo fg where (1=1)\r\norder by fg.Grupo_Forn "},
      {"Forn01", de(CadastroForn01(false)), FornecedoresRecentes(""),
       "select f.*\r\nfrom Forn01 f\r\nwhere (1=1)\r\norder by f.codforn "},
      {"Prod01_Ncm", de(CadastroProd01Ncm()),
       "select pn.*\r\nfrom Prod01_Ncm pn where (1=1)\r\n    and exists(" + Codigos("and (p.Ncm=pn.Ncm)") +
           ")\r\norder by pn.ncm",
       "select pn.*\r\nfrom Prod01_Ncm pn where (1=1)\r\norder by pn.ncm"},
      // The rates test the codes in use either way; the date is the program's start.
      {"Prod01_NcmTaxa", de(CadastroProd01NcmTaxa()),
       "select pnt.*\r\nfrom Prod01_NcmTaxa pnt where (pnt.vigenciafim>='11.03.2024')\r\n    and exists(" +
           Codigos("and (p.Ncm=pnt.Ncm)") + ")\r\norder by pnt.ncm",
       "select pnt.*\r\nfrom Prod01_NcmTaxa pnt where (pnt.vigenciafim>='11.03.2024')\r\n    and exists(" +
           Codigos("and (p.Ncm=pnt.Ncm)", false) + ")\r\norder by pnt.ncm"},
      {"Prod01_Promo", de(CadastroProd01Promo()),
       "select pp.*\r\nfrom Prod01_Promo pp where (1=1)\r\n and exists(" + Codigos("and (p.PromoId=pp.id)") +
           ")\r\norder by pp.id",
       "select pp.*\r\nfrom Prod01_Promo pp where (1=1)\r\norder by pp.id"},
      {"Prod01_PromoDesc", [](const TFiltro& f) { return SqlSelectProd01PromoDesc(f, {3, 7}).at(0); },
       "select ppd.*\r\nfrom Prod01_PromoDesc ppd where (1=1)\r\n and (PromoId in (3, 7))\r\n and exists(" +
           Codigos("and (p.PromoId=ppd.PromoId)") + ")\r\norder by ppd.PromoId",
       "select ppd.*\r\nfrom Prod01_PromoDesc ppd where (1=1)\r\n and (PromoId in (3, 7))\r\norder by ppd.PromoId"},
      {"Prod01_Cor", de(CadastroProd01Cor()),
       "select pc.*\r\nfrom Prod01_Cor pc where (1=1)\r\n and exists(" + Codigos("and (p.Cod_Cor=pc.Cod_Cor)") +
           ")\r\norder by pc.Cod_Cor",
       "select pc.*\r\nfrom Prod01_Cor pc where (1=1)\r\norder by pc.Cod_Cor"},
      {"Prod01_Foto", de(CadastroProd01Foto()),
       "select pf.*\r\nfrom Prod01_Foto pf where (1=1)\r\n and ( \r\n        (pf.data>='10.03.2024') \r\n      "
       "or exists(" +
           Codigos("and (p.CodProd=pf.CodProd)") + ")\r\n     )\r\norder by pf.CodProd",
       "select pf.*\r\nfrom Prod01_Foto pf where (1=1)\r\norder by pf.CodProd"},
      {"Prod01_Marca", de(CadastroProd01Marca()),
       "select pm.Cod_Marca, pm.CodForn, pm.Descr\r\nfrom Prod01_Marca pm  where (1=1)\r\n and exists(" +
           Codigos("and (p.Cod_Marca=pm.Cod_Marca)") + ")\r\norder by pm.Cod_Marca",
       "select pm.Cod_Marca, pm.CodForn, pm.Descr\r\nfrom Prod01_Marca pm  where (1=1)\r\norder by pm.Cod_Marca"},
      {"Prod01_Artigo", de(CadastroProd01Artigo()),
       "select pa.cod_artigo, pa.descr, pa.descr_abrev, pa.pedido_lote\r\nfrom Prod01_Artigo pa where (1=1)\r\n and "
       "exists(" +
           Codigos("and (p.cod_artigo=pa.cod_artigo)") + ")\r\norder by pa.cod_artigo",
       "select pa.cod_artigo, pa.descr, pa.descr_abrev, pa.pedido_lote\r\nfrom Prod01_Artigo pa where "
       "(1=1)\r\norder by pa.cod_artigo"},
  };
}

class ReferenciasSelecaoTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    // Started the day before; the receive runs on the 12th.
    DefinirRelogio([] { return CodificarData(2024, 3, 11) + 0.9; });
    // Initialising while the clock reads the 11th is what puts '11.03.2024' into both rates texts;
    // the clock set next reaches only texts built per call, such as the end of the movi01 range.
    InicializarSqlOrigem();
    DefinirRelogio([] { return CodificarData(2024, 3, 12) + 0.25; });
  }
  void TearDown() override { DefinirRelogio(nullptr); }
};

TEST_F(ReferenciasSelecaoTeste, TextosComESemFiltroRodamNoEscritorio) {
  auto escritorio = teste::NovoBancoDeTeste("referencias-selecao").Conectar();
  auto q = CriarQuery(*escritorio);
  // Every case is checked with both flag values and both directions; a text that matches but fails
  // to open on the office database still fails the test.
  for (const Caso& c : Casos()) {
    for (bool soDeHoje : {true, false}) {
      // The filter is braced as direction, only-recent flag and since-date.
      const std::string sql = c.selecao({daEscritorioParaLoja, soDeHoje, kD});
      EXPECT_EQ(sql, soDeHoje ? c.comFiltro : c.semFiltro) << c.nome << " " << soDeHoje;
      // The direction does not change the text.
      EXPECT_EQ(c.selecao({daLojaParaEcritorio, soDeHoje, kD}), sql) << c.nome;
      // Only a Falhou result counts as failure, so an empty result passes; the office schema must
      // accept the text.
      EXPECT_NE(AbrirSelecao(*q, sql, true), TResultadoSelecao::Falhou) << c.nome << " " << soDeHoje;
    }
  }
}

TEST_F(ReferenciasSelecaoTeste, DescontosEmSelecoesDeMilIds) {
  std::vector<int> ids;
  // 2001 ids is one more than two full parts of a thousand, so the split must give a third part
  // holding a single id.
  for (int i = 1; i <= 2001; ++i) ids.push_back(i);
  const auto partes = SqlSelectProd01PromoDesc({daEscritorioParaLoja, false, kD}, ids);
  ASSERT_EQ(partes.size(), 3u);
  std::string mil;
  // Builds "1001, 1002, …, 2000": the separator goes before every id but the first, matching the
  // list expected in the middle part.
  for (int i = 1001; i <= 2000; ++i) mil += (i > 1001 ? ", " : "") + std::to_string(i);
  // With the flag off the part carries only the id list, with no exists test on products.
  EXPECT_EQ(partes[1], "select ppd.*\r\nfrom Prod01_PromoDesc ppd where (1=1)\r\n and (PromoId in (" + mil +
                           "))\r\norder by ppd.PromoId");
  EXPECT_NE(partes[0].find(" and (PromoId in (1, 2, "), std::string::npos);
  EXPECT_NE(partes[2].find(" and (PromoId in (2001))\r\n"), std::string::npos);
  // No ids yields no text at all, rather than one with an empty in list.
  EXPECT_TRUE(SqlSelectProd01PromoDesc({daEscritorioParaLoja, false, kD}, {}).empty());
}

}  // namespace
}  // namespace quib
