// The movement-kind catalogue: every kind once; each timed kind's interval key, counter and box
// agree with the settings' interval list and the scheduler's counters; the pending counts select
// what each enabled box asks for, in their fixed order.
#include "sync/movimentos/catalogo_movimentos.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "db/configuracao_arquivo.h"
#include "modulos_teste.h"
#include "sync/agendador.h"

namespace quib {
namespace {

// The catalogue is looked up by position, so entry i must carry kind i for TipoDoCatalogo(i) to
// return the right kind. No two kinds may share a box name, since the set insert fails on a
// repeat. Asking for one past the last kind must throw out_of_range.
TEST(CatalogoMovimentos, CadaTipoUmaVezComCaixaPropria) {
  ASSERT_EQ(CatalogoMovimentos().size(), static_cast<size_t>(kQuantidadeTiposMovimento));
  std::set<std::string> caixas;
  for (int tipo = 0; tipo < kQuantidadeTiposMovimento; ++tipo) {
    const TTipoCatalogo& t = TipoDoCatalogo(tipo);
    EXPECT_EQ(t.tipo, tipo);
    EXPECT_TRUE(caixas.insert(t.nomeCaixa).second) << t.nomeCaixa;
  }
  EXPECT_THROW(TipoDoCatalogo(kQuantidadeTiposMovimento), std::out_of_range);
}

// Each send counter names the kind it times, its settings field and its label prefix. Transfers
// and vouchers have an empty prefix, which is why their counters never get label text.
TEST(CatalogoMovimentos, ContadoresDeEnvioNaOrdemDosIntervalos) {
  const struct {
    TContador contador;
    TTipoMovimento tipo;
    const char* campo;
    const char* prefixo;
  } casos[] = {
      {ctEnviar_Pedi01_TpG, tmFundoDeCaixa, "vTimerEnviar_Pedi01_TpG", "Fundo de caixa : "},
      {ctEnviar_Pedi01_Tp1, tmVenda, "vTimerEnviar_Pedi01_Tp1", "Vendas ........: "},
      {ctEnviar_Pedi01_Tp5, tmDevolucaoDeCliente, "vTimerEnviar_Pedi01_Tp5", "Dev. clientes .: "},
      {ctEnviar_Pedi01_Tp3, tmTransferencia, "vTimerEnviar_Pedi01_Tp3", ""},
      {ctEnviar_Paga01DespLoja, tmDespesasDaLoja, "vTimerEnviar_Paga01DespLoja", "Despesas loja .: "},
      {ctEnviar_Paga01Deposito, tmDeposito, "vTimerEnviar_Paga01Deposito", "Depósito ......: "},
      {ctEnviar_Vales, tmVales, "vTimerEnviar_Vales", ""},
      {ctEnviar_Cheq01, tmFechamentoCaixaPorValores, "vTimerEnviar_Cheq01", "Fech. Caixa ...: "},
      {ctEnviar_Clie01Circula, tmCirculacaoDeClientes, "vTimerEnviar_Clie01Circula", "Circ. clientes.: "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    // DefinicoesContadores and ChavesIntervalo are both indexed by the counter value, so the two
    // lists must keep the same order for these comparisons to hold.
    const DefinicaoContador& d = DefinicoesContadores()[c.contador];
    EXPECT_EQ(d.tipo, c.tipo);
    EXPECT_STREQ(d.campo, c.campo);
    EXPECT_STREQ(d.prefixo, c.prefixo);
    // The settings' interval of the counter gates the same box as the kind.
    const ChaveIntervalo& chave = ChavesIntervalo()[c.contador];
    // Both sides are member pointers (the settings are written through c.*chave.valor), so
    // equality means they name the same TConfiguracao field, not just equal values.
    EXPECT_EQ(d.intervalo, chave.valor);
    EXPECT_TRUE(d.portao == chave.caixaSincronizar);
    EXPECT_TRUE(d.portao == TipoDoCatalogo(c.tipo).caixa);
  }
  int temporizados = 0;
  // Only catalogue entries with a timer interval are counted. Their number must equal
  // kContadoresEnvio, so giving a kind a timer or taking one away needs a matching send counter.
  for (const auto& t : CatalogoMovimentos()) temporizados += t.timer.intervalo != nullptr;
  EXPECT_EQ(temporizados, kContadoresEnvio);
}

// Collects the field name of each pending selection for the store-to-office direction on
// 12.03.2024, in the order SelecoesPendentes returns them, so the cases check order as well as
// content.
std::vector<std::string> Campos(const Controles& c) {
  std::vector<std::string> campos;
  for (const auto& s : SelecoesPendentes(daLojaParaEcritorio, c, CodificarData(2024, 3, 12))) campos.push_back(s.campo);
  return campos;
}

// The layout's list lacks Pedi01_Tipo2, Tipo3, Tipo6, Rece01 and Vales, which appear only once
// every box is enabled. Paga01 then appears twice. Nota01 is still selected with every box
// disabled.
TEST(CatalogoMovimentos, PendentesPelasCaixasHabilitadas) {
  using L = std::vector<std::string>;
  const struct {
    const char* descricao;
    void (*ajustar)(Controles&);
    L campos;
  } casos[] = {
      {"a janela como abre", [](Controles&) {},
       {"Pedi01_TipoG", "Pedi01_Tipo1", "Pedi01_Tipo5", "Paga01", "Historico_Paga01", "Nota01", "MovContas", "Cheq01",
        "Clie01Circula"}},
      {"todas habilitadas",
       [](Controles& c) {
         // caixa is a pointer to a Controles member, so going through the catalogue reaches every
         // kind's box without naming any of them.
         for (int t = 0; t < kQuantidadeTiposMovimento; ++t) (c.*TipoDoCatalogo(t).caixa).enabled = true;
       },
       {"Pedi01_TipoG", "Pedi01_Tipo1", "Pedi01_Tipo2", "Pedi01_Tipo3", "Pedi01_Tipo5", "Pedi01_Tipo6", "Rece01",
        "Paga01", "Paga01", "Historico_Paga01", "Nota01", "MovContas", "Vales", "Cheq01", "Clie01Circula"}},
      {"nenhuma habilitada: as notas ainda",
       [](Controles& c) {
         for (int t = 0; t < kQuantidadeTiposMovimento; ++t) (c.*TipoDoCatalogo(t).caixa).enabled = false;
       },
       {"Nota01"}},
  };
  // The selections read the run's flags from the data modules, on a real store and office.
  const teste::ModulosDeTeste modulos = teste::InstalarModulosDeTeste("catalogo_pendentes");
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.descricao);
    // Each case starts from a fresh layout, so one case's toggles cannot leak into the next.
    Controles c = Controles::DoLayout();
    caso.ajustar(c);
    EXPECT_EQ(Campos(c), caso.campos);
  }
}

}  // namespace
}  // namespace quib
