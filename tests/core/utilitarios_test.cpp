// Dates, lists and messages shared by the whole system.
#include "db/utilitarios.h"

#include <gtest/gtest.h>

#include "janela_gravadora.h"
#include "plataforma/mensagens.h"

namespace quib {
namespace {

// Takes day, month and year in that order, the reverse of CodificarData(ano, mes, dia).
TDateTime D(int dia, int mes, int ano) { return CriarData(dia, mes, ano); }

// When the target month is shorter, the day is cut back to its last day: 31.3.2024 minus 1 month
// gives 29.2.2024, and 31.5.2023 minus 3 gives 28.2.2023. Zero or negative months leave the date
// unchanged.
TEST(UtilitariosDatas, SubtrairMesesEUltimoDia) {
  struct Caso {
    int meses;
    TDateTime de, da;
  } casos[] = {
      {1, D(31, 3, 2024), D(29, 2, 2024)},  {3, D(15, 1, 2024), D(15, 10, 2023)},
      {12, D(29, 2, 2024), D(28, 2, 2023)}, {3, D(31, 5, 2023), D(28, 2, 2023)},
      {0, D(31, 5, 2023), D(31, 5, 2023)},  {-2, D(31, 5, 2023), D(31, 5, 2023)},
      {25, D(31, 1, 2024), D(31, 12, 2021)},
  };
  for (const auto& c : casos) EXPECT_EQ(SubtrairMeses(c.meses, c.de), c.da) << c.meses << " " << FormatarData(c.de);

  EXPECT_EQ(UltimoDiaDoMes(2, 2023), D(28, 2, 2023));
  EXPECT_EQ(UltimoDiaDoMes(12, 2023), D(31, 12, 2023));
  // Month 13 rolls over to January of the next year.
  EXPECT_EQ(UltimoDiaDoMes(13, 2023), D(31, 1, 2024));
  EXPECT_EQ(UltimoDiaDoMes(2, 2000), D(29, 2, 2000));
  // 2000 is a leap year and 1900 is not, so the century rule applies.
  EXPECT_EQ(UltimoDiaDoMes(2, 1900), D(28, 2, 1900));
  EXPECT_EQ(PrimeiroDiaDoMes(3, 2024), D(1, 3, 2024));
  EXPECT_THROW(CriarData(30, 2, 2024), ErroConversao);
}

TEST(UtilitariosDatas, CalendarioBateComOOriginal) {
  // Day 0 is 30.12.1899; 31.05.2024 is serial 45443.
  EXPECT_EQ(D(30, 12, 1899), 0);
  EXPECT_EQ(D(31, 5, 2024), 45443);
  EXPECT_EQ(D(1, 1, 1900), 2);
  // Every day from 1899 to 2101 must survive a decode and re-encode. ASSERT stops at the first
  // mismatch instead of reporting thousands.
  for (TDateTime dia = D(1, 1, 1899); dia < D(31, 12, 2101); dia += 1) {
    Data d = DecodificarData(dia);
    ASSERT_EQ(CodificarData(d.ano, d.mes, d.dia), dia);
  }
}

TEST(UtilitariosDatas, HoraEData) {
  TDateTime v = D(5, 3, 2024) + CodificarHora(14, 30, 0);
  EXPECT_EQ(DataSemHora(v), D(5, 3, 2024));
  EXPECT_EQ(FormatarHora(SomenteHora(v)), "14:30:00");
  EXPECT_LT(SomenteHora(v), 1.0);
  // 3723500 ms is 1 h 2 min 3.5 s. The half second is dropped, giving "01:02:03".
  EXPECT_EQ(FormatarHora(MilissegundosParaHora(3723500)), "01:02:03");
  // Negative milliseconds clamp to 0, while a full day or more is rejected.
  EXPECT_EQ(MilissegundosParaHora(-5), 0.0);
  EXPECT_EQ(FormatarHora(MilissegundosParaHora(86399999)), "23:59:59");
  EXPECT_THROW(MilissegundosParaHora(86400000), ErroConversao);
}

TEST(UtilitariosListas, ProcuraSemCaixa) {
  ListaTextos lista;
  AdicionarTexto(lista, "loja");
  AdicionarTexto(lista, "LOJA");
  int i = 99;
  // The search ignores case, so "Loja" finds the first entry at 0. A miss sets the index to -1.
  EXPECT_TRUE(PosicaoNaLista(lista, "Loja", i));
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(PosicaoNaLista(lista, "Lojas", i));
  EXPECT_EQ(i, -1);
  EXPECT_TRUE(TextoNaLista({"Ação"}, "AÇÃO"));
  ListaInteiros inteiros;
  AdicionarInteiro(inteiros, 7);
  EXPECT_EQ(inteiros, ListaInteiros{7});
  EXPECT_EQ(IfThenVariant(true, std::string("a"), std::string("b")), "a");
  EXPECT_EQ(IfThenVariant(false, 1, 2), 2);
}

TEST(UtilitariosMensagens, BloqueioDeEntradaEJanela) {
  auto janela = teste::InstalarJanelaGravadora();
  BloquearEntrada(true);
  MensagemInformacao("oi");
  // Showing a box keeps the blocked state that was set before it.
  EXPECT_TRUE(EntradaBloqueada());  // restored after the box
  BloquearEntrada(false);
  MensagemErro("falhou");
  EXPECT_TRUE(janela->habilitacoes.empty());  // the plain boxes leave the window alone
  MensagemComFormBloqueado("recusada");
  // The window is disabled before the box and enabled again after it.
  EXPECT_EQ(janela->habilitacoes, (std::vector<bool>{false, true}));
  EXPECT_EQ(janela->informacoes, (std::vector<std::string>{"oi", "recusada"}));
  EXPECT_EQ(janela->erros, std::vector<std::string>{"falhou"});

  // The window comes back even when showing the box fails.
  struct Falha : teste::JanelaGravadora {
    void MostrarInformacao(const std::string&) override { throw std::runtime_error("x"); }
  };
  auto falha = std::make_shared<Falha>();
  DefinirJanela(falha);
  EXPECT_THROW(MensagemComFormBloqueado("x"), std::runtime_error);
  // The re-enable is still recorded when the box throws, so the window is not left disabled.
  EXPECT_EQ(falha->habilitacoes, (std::vector<bool>{false, true}));
  DefinirJanela(nullptr);
}

}  // namespace
}  // namespace quib
