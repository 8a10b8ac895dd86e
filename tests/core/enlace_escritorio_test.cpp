// The office link record on a real server behind a relay the test cuts and reconnects, with a
// fixed clock: when timed tries happen while the office is away, that a command tries at once,
// and the one line for going away and the one for coming back.
#include "db/enlace_escritorio.h"

#include <gtest/gtest.h>

#include "banco_teste.h"
#include "janela_gravadora.h"
#include "rele_cortavel.h"

namespace quib {
namespace {

using namespace std::chrono_literals;
using Instante = std::chrono::steady_clock::time_point;

TEST(PausaDoEnlaceTest, SegundosNoComecoDepoisAteCincoMinutos) {
  const struct {
    int falhas;
    long long segundos;
  } casos[] = {{1, 5}, {2, 10}, {3, 20}, {4, 40}, {5, 80}, {6, 160}, {7, 300}, {8, 300}, {1000, 300}};
  for (const auto& c : casos)
    EXPECT_EQ(TEnlaceEscritorio::PausaAposFalhas(c.falhas).count(), c.segundos) << c.falhas << " falhas";
}

TEST(TextosDoEnlaceTest, DuracaoServidorELinhaUnica) {
  EXPECT_EQ(DuracaoLegivel(0s), "0 s");
  EXPECT_EQ(DuracaoLegivel(59s), "59 s");
  EXPECT_EQ(DuracaoLegivel(125s), "2 min 05 s");
  EXPECT_EQ(DuracaoLegivel(3600s + 62s), "1 h 01 min 02 s");
  Connection c;
  c.Server = "matriz.exemplo";
  EXPECT_EQ(ServidorEPorta(c), "matriz.exemplo/3050");
  c.Server = "127.0.0.1/3051";
  EXPECT_EQ(ServidorEPorta(c), "127.0.0.1/3051");
  EXPECT_EQ(EmUmaLinha("Unable to complete network request to host \"x\".\n-Failed to establish a connection.\n"),
            "Unable to complete network request to host \"x\". Failed to establish a connection.");
  EXPECT_EQ(EmUmaLinha("Tempo esgotado (a\r\n-b)"), "Tempo esgotado (a b)");
}

class EnlaceEscritorioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    janela = teste::InstalarJanelaGravadora();
    banco.Configurar(escritorio);
    escritorio.Server = rele.Servidor();
    escritorio.Description = "escritório";
    escritorio.ConnectTimeoutSeconds = 5;
  }
  void TearDown() override { DefinirJanela(nullptr); }

  // A try at `segundos` after the start of the test's clock.
  bool Tentar(long long segundos, TTentativa tentativa) {
    agora = Instante{} + std::chrono::seconds(segundos);
    return enlace.Conectar(escritorio, tentativa);
  }
  std::string Onde() const { return "(127.0.0.1/" + std::to_string(rele.Porta()) + ")"; }

  std::shared_ptr<teste::JanelaGravadora> janela;
  teste::BancoDeTeste banco = teste::NovoBancoDeTeste("enlace");
  teste::ReleCortavel rele{teste::HostDeTeste(), teste::PortaDeTeste()};
  Connection escritorio;
  Instante agora{};
  TEnlaceEscritorio enlace{[this] { return agora; }};
};

// Each row: the clock, who asks, and whether a connect was tried. The relay stays cut, so every
// try fails and the pause grows (5, 10, 20, 40, 80 s); a command tries whatever the pause.
TEST_F(EnlaceEscritorioTest, TentativasComOEscritorioAusente) {
  rele.Cortar();
  const auto A = TTentativa::Automatica, M = TTentativa::Manual;
  const struct {
    long long segundo;
    TTentativa quem;
    bool tentou;
  } passos[] = {
      {0, A, true},     // 1st failure: next at 5
      {1, A, false},   {4, A, false},
      {5, A, true},     // 2nd: next at 15
      {14, A, false},
      {15, A, true},    // 3rd: next at 35
      {16, M, true},    // a command at once; 4th: next at 56
      {17, M, true},    // 5th: next at 97
      {35, A, false},  {96, A, false},
      {97, A, true},    // 6th: next at 257
      {256, A, false},
      {257, A, true},   // 7th: the pause stays at five minutes
      {556, A, false},
      {557, A, true},
  };
  int tentativas = 0;
  for (const auto& p : passos) {
    SCOPED_TRACE("segundo " + std::to_string(p.segundo));
    EXPECT_FALSE(Tentar(p.segundo, p.quem));
    tentativas += p.tentou;
    EXPECT_EQ(enlace.Tentativas(), tentativas);
    EXPECT_TRUE(enlace.Ausente());
  }
  EXPECT_EQ(enlace.FalhasSeguidas(), 8);
  EXPECT_FALSE(escritorio.Connected());
}

TEST_F(EnlaceEscritorioTest, UmaLinhaAoSairOutraAoVoltarComODuracaoEOsEnviosQueAguardaram) {
  ASSERT_TRUE(Tentar(0, TTentativa::Automatica));  // present: nothing to say
  EXPECT_TRUE(janela->logs.empty());
  escritorio.Close();

  rele.Cortar();
  EXPECT_FALSE(Tentar(10, TTentativa::Automatica));
  ASSERT_EQ(janela->logs.size(), 1u);
  const std::string saiu = janela->logs[0];
  const std::string inicio = "Escritório inacessível " + Onde() + ": ";
  EXPECT_EQ(saiu.substr(0, inicio.size()), inicio) << saiu;
  EXPECT_GT(saiu.size(), inicio.size());
  EXPECT_EQ(saiu.find('\n'), std::string::npos) << saiu;
  EXPECT_EQ(janela->lblMsgUser, saiu);

  // Timed tries that fail say nothing more; sends that fall due meanwhile are counted once each.
  EXPECT_FALSE(Tentar(15, TTentativa::Automatica));
  EXPECT_FALSE(Tentar(25, TTentativa::Automatica));
  enlace.AnotarEnvioAguardando(8);
  enlace.AnotarEnvioAguardando(1);
  enlace.AnotarEnvioAguardando(8);
  EXPECT_EQ(enlace.EnviosAguardando(), 2);
  EXPECT_EQ(janela->logs.size(), 1u);
  // An operator's command that fails gets a short line.
  EXPECT_FALSE(Tentar(30, TTentativa::Manual));
  ASSERT_EQ(janela->logs.size(), 2u);
  EXPECT_EQ(janela->logs[1], "Escritório ainda inacessível " + Onde());
  EXPECT_EQ(janela->lblMsgUser, saiu);

  rele.Religar();
  EXPECT_FALSE(Tentar(31, TTentativa::Automatica));  // within the pause: not tried
  EXPECT_TRUE(Tentar(135, TTentativa::Automatica));
  ASSERT_EQ(janela->logs.size(), 3u);
  const std::string voltou =
      "Escritório acessível novamente " + Onde() + " após 2 min 05 s inacessível; 2 envios aguardavam";
  EXPECT_EQ(janela->logs[2], voltou);
  EXPECT_EQ(janela->lblMsgUser, voltou);
  EXPECT_FALSE(enlace.Ausente());
  EXPECT_EQ(enlace.EnviosAguardando(), 0);

  // Gone again: a new outage, counted from its own start, the first pause again.
  escritorio.Close();
  rele.Cortar();
  EXPECT_FALSE(Tentar(200, TTentativa::Automatica));
  EXPECT_EQ(janela->logs.size(), 4u);
  EXPECT_EQ(enlace.ProximaTentativa(), agora + 5s);
  rele.Religar();
  EXPECT_TRUE(Tentar(205, TTentativa::Automatica));
  ASSERT_EQ(janela->logs.size(), 5u);
  EXPECT_EQ(janela->logs[4], "Escritório acessível novamente " + Onde() + " após 5 s inacessível; nenhum envio aguardava");
}

TEST_F(EnlaceEscritorioTest, ComandoTentaNaHoraQuandoOEscritorioVolta) {
  rele.Cortar();
  EXPECT_FALSE(Tentar(0, TTentativa::Automatica));
  rele.Religar();
  EXPECT_FALSE(Tentar(1, TTentativa::Automatica));  // the pause holds the timer back
  EXPECT_TRUE(Tentar(1, TTentativa::Manual));       // not the operator
  EXPECT_TRUE(escritorio.Connected());
  EXPECT_EQ(janela->logs.back(), "Escritório acessível novamente " + Onde() +
                                     " após 1 s inacessível; nenhum envio aguardava");
}

}  // namespace
}  // namespace quib
