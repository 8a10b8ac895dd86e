// The master-table catalogue: each entry's name, box and option belong together, and no two
// entries share one; the command line, the receive page's boxes and the loads all go by it.
#include "sync/cadastros/catalogo_cadastros.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sync/cadastros/comando_receber.h"

namespace quib {
namespace {

// The catalogue's options that are on, by name.
std::set<std::string> Ligadas(const TOpcoesRecebimento& o) {
  std::set<std::string> nomes;
  for (const auto& t : CadastrosReceber())
    if (o.*t.opcao) nomes.insert(t.nome);
  return nomes;
}

TEST(CatalogoCadastros, CadaEntradaLigaSoASuaOpcaoPeloNomeEPelaCaixa) {
  std::set<std::string> nomes, caixas;
  for (const auto& t : CadastrosReceber()) {
    SCOPED_TRACE(t.nome);
    EXPECT_TRUE(nomes.insert(t.nome).second);
    EXPECT_TRUE(caixas.insert(t.nomeCaixa).second);

    // Two entries sharing an option or a box would turn on both names here.
    OpcoesReceber lidas;
    ASSERT_EQ(LerOpcoesReceber({"--cadastros", t.nome}, lidas), "");
    EXPECT_EQ(Ligadas(lidas.cadastros), std::set<std::string>{t.nome});

    Controles c;
    (c.*t.caixa).checked = true;
    TOpcoesRecebimento pelaCaixa;
    OpcoesDasCaixas(c, pelaCaixa);
    EXPECT_EQ(Ligadas(pelaCaixa), std::set<std::string>{t.nome});
  }
}

TEST(CatalogoCadastros, CargasERepouso) {
  TOpcoesRecebimento total, pessoas, catalogo;
  TodosOsCadastros(total);
  CadastrosDoInicioDoDia(TCargaInicioDoDia::Pessoas, pessoas);
  CadastrosDoInicioDoDia(TCargaInicioDoDia::Catalogo, catalogo);
  EXPECT_EQ(Ligadas(total).size(), CadastrosReceber().size());
  EXPECT_EQ(Ligadas(pessoas), (std::set<std::string>{"Usuario", "Vend01", "Clie01", "Forn01"}));
  EXPECT_EQ(Ligadas(catalogo), (std::set<std::string>{"PlanoConta", "Area01", "Cond01", "TipoDoc", "Prod01", "Qtda01",
                                                        "Dev01ApagarCodBarras", "Clie01Promo"}));

  // Every box checked, then at rest: products checked, the grid and campaign boxes as they were.
  const struct {
    bool antes;
    std::set<std::string> marcadas;
  } casos[] = {{true, {"Prod01", "Qtda01", "Clie01Promo"}}, {false, {"Prod01"}}};
  for (const auto& caso : casos) {
    Controles c;
    for (const auto& t : CadastrosReceber()) (c.*t.caixa).checked = caso.antes;
    CaixasEmRepouso(c);
    TOpcoesRecebimento o;
    OpcoesDasCaixas(c, o);
    EXPECT_EQ(Ligadas(o), caso.marcadas);
  }
}

}  // namespace
}  // namespace quib
