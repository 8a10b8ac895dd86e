// The scheduler on a real office and store database: counters and their labels, the master-data
// timer with its guard, its one receive for everything due and its resets on every way out.
#include "sync/agendador.h"

#include <gtest/gtest.h>

#include "cadastros/cadastros_teste.h"
#include "db/loja_atual.h"
#include "db/modulos.h"
#include "modulos_teste.h"

namespace quib {
namespace {

using teste::cadastros::Contar;
using teste::cadastros::Executar;
using teste::cadastros::Valor;

// A fixed day: TimerCadastrosTest sets the clock to its noon, so a salesman registered on
// 12.03.2024 is "today's" and one from 2020 is not.
const TDateTime kHoje = CodificarData(2024, 3, 12);

// Characters of a UTF-8 text.
size_t Caracteres(const std::string& t) {
  size_t n = 0;
  // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so the two-byte "ó" of
  // "Depósito" counts once.
  for (unsigned char c : t) n += (c & 0xC0) != 0x80;
  return n;
}

// Each test starts and ends with a reset scheduler, so counts and due flags from one test never
// reach the next.
class ContadoresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recording window goes in first so that every label the scheduler writes lands in its
    // controles, which start from the layout's texts.
    janela = teste::InstalarJanelaGravadora();
    janela->controles = Controles::DoLayout();
    Agendador().Reiniciar();
  }
  void TearDown() override {
    Agendador().Reiniciar();
    DefinirJanela(nullptr);
  }
  std::shared_ptr<teste::JanelaGravadora> janela;
};

TEST_F(ContadoresTest, RotulosComPrefixoDe17CaracteresEHoraDoDia) {
  const struct {
    TContador contador;
    void (*zerar)();
    Rotulo Controles::*rotulo;
    const char* depoisDeZerar;
  } casos[] = {
      {ctEnviar_Pedi01_TpG, TimerEnviar_Pedi01_TpG_Zerar, &Controles::LblTimerEnviarPedi01TpG, "Fundo de caixa : 00:00:01"},
      {ctEnviar_Pedi01_Tp1, TimerEnviar_Pedi01_Tp1_Zerar, &Controles::LblTimerEnviarPedi01Tp1, "Vendas ........: 00:00:01"},
      {ctEnviar_Pedi01_Tp5, TimerEnviar_Pedi01_Tp5_Zerar, &Controles::LblTimerEnviarPedi01Tp5, "Dev. clientes .: 00:00:01"},
      {ctEnviar_Paga01DespLoja, TimerEnviar_Paga01DespLoja_Zerar, &Controles::LblTimerEnviarPaga01DespLoja,
       "Despesas loja .: 00:00:01"},
      {ctEnviar_Paga01Deposito, TimerEnviar_Paga01Deposito_Zerar, &Controles::LblTimerEnviarDeposito,
       "Depósito ......: 00:00:01"},
      {ctEnviar_Cheq01, TimerEnviar_Cheq01_Zerar, &Controles::LblTimerEnviarCheq01, "Fech. Caixa ...: 00:00:01"},
      {ctEnviar_Clie01Circula, TimerEnviar_Clie01Circula_Zerar, &Controles::LblTimerEnviarClie01Circula,
       "Circ. clientes.: 00:00:01"},
      {ctReceber_Prod01, TimerCadastroProd01Zerar, &Controles::LblTimerProd01Import, "Produtos ......: 00:00:01"},
      {ctReceber_Usuario, TimerCadastroUsuarioZerar, &Controles::LblTimerUsuarioImport, "Usuarios ......: 00:00:01"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.depoisDeZerar);
    const std::string& rotulo = (janela->controles.*c.rotulo).texto;
    // 3725 seconds is 3600 + 120 + 5, so the label's last eight characters read 01:02:05.
    for (int i = 0; i < 3725; ++i) Agendador().Incrementar(c.contador);
    EXPECT_EQ(rotulo.substr(rotulo.size() - 8), "01:02:05");
    // Zeroing leaves the counter at 1, not 0, which is why every label here ends in 00:00:01.
    c.zerar();
    EXPECT_EQ(Agendador().Segundos(c.contador), 1);
    EXPECT_EQ(rotulo, c.depoisDeZerar);
    // Counted in characters, not bytes: the "Depósito" prefix takes 18 bytes but 17 characters.
    EXPECT_EQ(Caracteres(rotulo), 17u + 8u);
  }
}

TEST_F(ContadoresTest, PassadoDe24HorasORotuloMostraORestoEOContadorSegue) {
  // One day plus five seconds: the label shows only what is past the full days, while the counter
  // keeps all 86405.
  for (int i = 0; i < 86400 + 5; ++i) TimerEnviar_Cheq01_Incrementar();
  EXPECT_EQ(janela->controles.LblTimerEnviarCheq01.texto, "Fech. Caixa ...: 00:00:05");
  EXPECT_EQ(Agendador().Segundos(ctEnviar_Cheq01), 86405);
  // 3 * 86400 - 1 = 259199 seconds; the days drop off, leaving 86399, the last second of a day.
  EXPECT_EQ(HoraDoContador(3 * 86400 - 1), "23:59:59");
}

TEST_F(ContadoresTest, TransferenciasEValesSemRotulo) {
  // A copy of every label before the unlabelled counters move, to compare against afterwards.
  const Controles antes = janela->controles;
  for (int i = 0; i < 10; ++i) {
    TimerEnviar_Pedi01_Tp3_Incrementar();
    TimerEnviar_Vales_Incrementar();
  }
  TimerEnviar_Vales_Zerar();
  EXPECT_EQ(Agendador().Segundos(ctEnviar_Pedi01_Tp3), 10);
  EXPECT_EQ(Agendador().Segundos(ctEnviar_Vales), 1);
  // Only definitions that carry a label member are compared; the ones without a label have none to
  // check.
  for (const auto& d : DefinicoesContadores())
    if (d.rotulo) {
      EXPECT_EQ((janela->controles.*d.rotulo).texto, (antes.*d.rotulo).texto) << d.campo;
    }
}

TEST(IntervalosTest, SegundosInteirosDoValorDoDia) {
  // Whole seconds of a day fraction; fifteen minutes comes out as kSegundosProd01.
  EXPECT_EQ(SegundosDoIntervalo(0), 0);
  EXPECT_EQ(SegundosDoIntervalo(CodificarHora(0, 0, 3)), 3);
  EXPECT_EQ(SegundosDoIntervalo(CodificarHora(0, 15, 0)), kSegundosProd01);
  EXPECT_EQ(SegundosDoIntervalo(CodificarHora(23, 59, 59)), 86399);
}

TEST(TiposDevidosTest, CadaContadorMarcaOSeuTipoEOsOutrosFicamDeFora) {
  TEnviosDevidos todos;
  todos.fill(true);
  const TTiposMovimento t = TiposDevidos(todos);
  // Fourteen movement types; with every send due, those no counter maps to stay false.
  const TTiposMovimento esperado = {true, true, false, true, true, false, false, false, false, true, true, true, true,
                                    true};
  EXPECT_EQ(t, esperado);
  TEnviosDevidos soDevolucoes{};
  soDevolucoes[ctEnviar_Pedi01_Tp5] = true;
  TTiposMovimento so4{};
  so4[tmDevolucaoDeCliente] = true;
  EXPECT_EQ(TiposDevidos(soDevolucoes), so4);
}

// The master-data timer on real databases.
class TimerCadastrosTest : public ContadoresTest {
 protected:
  void SetUp() override {
    // The clock is set before the databases are built, so every date they take from it is kHoje at
    // noon.
    DefinirRelogio([] { return kHoje + 0.5; });
    bancos = teste::InstalarModulosDeTeste("agendador");
    ContadoresTest::SetUp();
    loja = bancos.loja.Conectar();
    escritorio = bancos.escritorio.Conectar();
    DefinirCodigoLoja("01");
    // The office holds one recent and one old salesman, a user and a product; the store starts
    // without them, so each receive shows in the store.
    Executar(*escritorio, {"insert into Vend01 (Vendedor, NomeVend, Data_Cad) values ('NOVO', 'Ana', '12.03.2024')",
                           "insert into Vend01 (Vendedor, NomeVend, Data_Cad) values ('VELHO', 'Bia', '01.01.2020')",
                           "insert into Usuario (Codigo, Nome) values (1, 'Ana')",
                           "insert into Prod01 (CodProd, Descr, Data_Cad) values ('P1', 'Camisa', '12.03.2024')"});
    // Timers start last, once the store code and the data they receive are in place.
    Agendador().IniciarTimers();
  }
  void TearDown() override {
    // The window is detached and the scheduler reset before the connections close and the modules
    // are freed.
    ContadoresTest::TearDown();
    loja.reset();
    escritorio.reset();
    LiberarModulos();
    DefinirCodigoLoja("");
    DefinirRelogio(nullptr);
  }
  int Recebimentos() const {
    int n = 0;
    // Each receive logs "Preparar para importar" once, so the count of those lines is the count of
    // receives.
    for (const auto& l : janela->logs) n += l == "Preparar para importar";
    return n;
  }
  std::string Vendedores() { return Valor(*loja, "select list(Vendedor) from Vend01"); }

  teste::ModulosDeTeste bancos;
  std::unique_ptr<Connection> loja, escritorio;
};

TEST_F(TimerCadastrosTest, ProdutosEUsuariosDevidosJuntosNumSoRecebimentoComVendedores) {
  // With intervals 3 and 3, ticks one and two only count; the third makes both due together.
  Agendador().DefinirIntervalosReceber(3, 3);
  Agendador().Tick();
  Agendador().Tick();
  EXPECT_EQ(Recebimentos(), 0);
  EXPECT_EQ(janela->controles.LblTimerProd01Import.texto, "Produtos ......: 00:00:02");
  Agendador().Tick();
  EXPECT_EQ(Recebimentos(), 1);
  // Only NOVO, registered on kHoje, comes over; VELHO from 2020 stays behind.
  EXPECT_EQ(Vendedores(), "NOVO");  // only-recent: today's salesmen
  EXPECT_EQ(Contar(*loja, "Usuario"), 1);
  EXPECT_EQ(Valor(*loja, "select Descr from Prod01"), "Camisa");
  EXPECT_EQ(janela->controles.LblTimerProd01Import.texto, "Produtos ......: 00:00:01");
  EXPECT_EQ(janela->controles.LblTimerUsuarioImport.texto, "Usuarios ......: 00:00:01");
}

TEST_F(TimerCadastrosTest, SoProdutosDevidosNaoTrazemUsuarios) {
  // Products are due at tick 2; users, at 5, are not, so the one receive brings products alone.
  Agendador().DefinirIntervalosReceber(2, 5);
  Agendador().Tick();
  Agendador().Tick();
  EXPECT_EQ(Recebimentos(), 1);
  EXPECT_EQ(Valor(*loja, "select Descr from Prod01"), "Camisa");
  EXPECT_EQ(Contar(*loja, "Usuario"), 0);
  EXPECT_EQ(Vendedores(), "NOVO");
  EXPECT_EQ(Agendador().Segundos(ctReceber_Prod01), 1);
  // The product counter restarts at 1 after its receive; the user counter keeps counting at 2.
  EXPECT_EQ(Agendador().Segundos(ctReceber_Usuario), 2);
  // After its first due, an interval of N comes round every N-1 ticks: the reset counts one.
  Agendador().Tick();
  EXPECT_EQ(Recebimentos(), 2);
}

TEST_F(TimerCadastrosTest, ComOsComandosDesabilitadosOsContadoresFicamParados) {
  Agendador().DefinirIntervalosReceber(1, 1);
  // With the receive command disabled, ticks leave both counters at 0 and the label empty, and
  // nothing is received.
  janela->controles.BtnReceberCadastros.enabled = false;
  for (int i = 0; i < 5; ++i) Agendador().Tick();
  EXPECT_EQ(Agendador().Segundos(ctReceber_Prod01), 0);
  EXPECT_EQ(Agendador().Segundos(ctReceber_Usuario), 0);
  EXPECT_EQ(Recebimentos(), 0);
  EXPECT_EQ(janela->controles.LblTimerProd01Import.texto, "");
  // A stopped timer counts nothing either.
  janela->controles.BtnReceberCadastros.enabled = true;
  // Even with the command enabled again, a stopped timer ignores the tick.
  Agendador().PararTimers();
  Agendador().Tick();
  EXPECT_EQ(Agendador().Segundos(ctReceber_Prod01), 0);
}

TEST_F(TimerCadastrosTest, RecebimentoQueFalhaZeraOsDevidosEEsperaOIntervaloInteiro) {
  Agendador().DefinirIntervalosReceber(3, 5);
  // With the office's Prod01 gone, the product step fails while the receive still runs once.
  Executar(*escritorio, {"drop table Prod01"});  // the product step fails
  for (int i = 0; i < 3; ++i) Agendador().Tick();
  EXPECT_EQ(Recebimentos(), 1);
  EXPECT_EQ(Contar(*loja, "Prod01"), 0);
  EXPECT_EQ(Agendador().Segundos(ctReceber_Prod01), 1);
  // Users, at interval 5, were not due and go on counting; only the product counter was reset.
  EXPECT_EQ(Agendador().Segundos(ctReceber_Usuario), 3);
  Agendador().Tick();  // not retried at the next tick
  EXPECT_EQ(Recebimentos(), 1);
  EXPECT_EQ(Agendador().Segundos(ctReceber_Prod01), 2);
}

TEST_F(TimerCadastrosTest, RecebimentoQueLevantaVaiAoEventoDeExcecaoEZeraOsDevidos) {
  Agendador().DefinirIntervalosReceber(3, 3);
  // A store code that is not a number cannot name a stock column: the product step raises.
  Executar(*loja, {"insert into Loja01 (CodLoja) values ('X1')"});
  // Reloads the store list so the store 'X1' is among the stores the product step goes through.
  DmLoja().Loja01_RetornaLista();
  for (int i = 0; i < 3; ++i) Agendador().Tick();
  EXPECT_EQ(Recebimentos(), 1);
  // The exception's message, naming the store, is the last line the window logged.
  EXPECT_NE(janela->logs.back().find("X1"), std::string::npos) << janela->logs.back();
  EXPECT_EQ(Agendador().Segundos(ctReceber_Prod01), 1);
  // Both counters were due at tick 3 and both restart at 1, though the receive raised.
  EXPECT_EQ(Agendador().Segundos(ctReceber_Usuario), 1);
  Agendador().Tick();
  EXPECT_EQ(Agendador().Segundos(ctReceber_Prod01), 2);
}

// A tick that a lower layer lets through while the receive runs starts nothing and leaves the
// product and user counters where they were.
TEST_F(TimerCadastrosTest, TickBombeadoDuranteORecebimentoNaoFazNada) {
  struct JanelaQueBombeia : teste::JanelaGravadora {
    void ProcessarMensagens() override {
      ++bombeadas;
      // Every pump ticks the scheduler again from inside the running receive.
      Agendador().Tick();
    }
    int bombeadas = 0;
  };
  auto bombeia = std::make_shared<JanelaQueBombeia>();
  bombeia->controles = Controles::DoLayout();
  DefinirJanela(bombeia);
  // Recebimentos reads this window's logs from now on.
  janela = bombeia;
  Agendador().DefinirIntervalosReceber(1, 1);
  Agendador().Tick();
  // Intervals of 1 make both due at the first tick; the pumped ticks inside it start no second
  // receive.
  EXPECT_EQ(Recebimentos(), 1);
  EXPECT_GT(bombeia->bombeadas, 0);
  EXPECT_EQ(Agendador().Segundos(ctReceber_Prod01), 1);
  EXPECT_EQ(Agendador().Segundos(ctReceber_Usuario), 1);
}

}  // namespace
}  // namespace quib
