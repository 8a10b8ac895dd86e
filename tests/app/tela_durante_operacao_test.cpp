// What the operator sees while an operation holds the interface thread: no event loop turns, only
// the progress reports and the lower layers' pumps.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <set>

#include "app/frm_atual_dad.h"
#include "app/frm_mini_progresso.h"
#include "app/programa.h"
#include "db/configuracao_arquivo.h"
#include "sync/agendador.h"
#include "sync/comandos.h"

namespace quib {
namespace {

// What the window system shows of a window (offscreen: what was painted and handed to it), not
// what the widget would paint if asked now.
QImage NaTela(QWidget* janela) {
  return QGuiApplication::primaryScreen()->grabWindow(janela->winId()).toImage();
}

std::set<QRgb> Cores(const QImage& imagem) {
  std::set<QRgb> cores;
  for (int y = 0; y < imagem.height(); ++y)
    for (int x = 0; x < imagem.width(); ++x) cores.insert(imagem.pixel(x, y));
  return cores;
}

class TelaDuranteOperacaoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstalarJanela(janela);
    Agendador().Reiniciar();
  }
  void TearDown() override {
    Agendador().Reiniciar();
    HabilitarTimerS(true);
    Configuracao() = configuracao;
  }
  const TConfiguracao configuracao = Configuracao();
  TFrmAtualDad janela;
};

// The main window in the notification area: the small window's first report is on the screen at
// once, title and gauge, though no event loop turns afterwards.
TEST_F(TelaDuranteOperacaoTest, JanelaPequenaNaTelaDesdeOPrimeiroRelato) {
  ASSERT_FALSE(janela.isVisible());
  janela.InicializarBarrasdePrograsso(true, "Importando Produto [ ABRIR ]", -1, 100);
  TFrmMiniProgresso* mini = janela.MiniProgresso();
  ASSERT_NE(mini, nullptr);
  const QImage abrir = NaTela(mini);
  ASSERT_EQ(abrir.size(), QSize(254, 20));
  EXPECT_GT(Cores(abrir).size(), 2u) << "a window of one colour: nothing of the title shows";
  EXPECT_EQ(QColor(abrir.pixel(0, 0)), QColor(0xc0, 0xc0, 0xc0)) << "an opaque silver box";

  // The gauge at half: its filled part shows, and it changes from report to report.
  janela.InicializarBarrasdePrograsso(true, "Importando Produto", 20000, 40000);
  const QImage metade = NaTela(mini);
  janela.InicializarBarrasdePrograsso(true, "Importando Produto", 40000, 40000);
  const QImage cheio = NaTela(mini);
  EXPECT_NE(metade, abrir);
  EXPECT_NE(cheio, metade);
  HabilitarTimerS(true);
  EXPECT_EQ(janela.MiniProgresso(), nullptr);
}

// During a run the send countdowns keep counting on the screen (the product and user ones stand
// still), and nothing is sent until the run ends.
TEST_F(TelaDuranteOperacaoTest, ContagensDeEnvioAndamNaTelaDuranteAOperacao) {
  janela.show();
  Configuracao().EnviarAtivado = true;
  Agendador().DefinirIntervalosReceber(kSegundosProd01, kSegundosUsuario);
  Agendador().IniciarTimers();
  TimerCadastroProd01Zerar();
  auto* envio = janela.findChild<QLabel*>("LblTimerEnviarClie01Circula");
  auto* produtos = janela.findChild<QLabel*>("LblTimerProd01Import");
  ASSERT_TRUE(envio && produtos);
  janela.ProcessarMensagens();
  const QString produtosAntes = produtos->text();
  ASSERT_EQ(produtosAntes, "Produtos ......: 00:00:01");

  HabilitarTimerS(false);
  TOcupado operacao;  // a command runs: the thread reports progress and works in between
  // The timers' clock, faster than the program's so the test is short.
  QTimer relogio;
  QObject::connect(&relogio, &QTimer::timeout, [] { Agendador().Tick(); });
  relogio.start(20);
  std::set<QString> vistos;
  for (int i = 1; i <= 40; ++i) {
    janela.InicializarBarrasdePrograsso(true, "Importando Produto", i, 40);
    vistos.insert(envio->text());
    QThread::msleep(25);
  }
  EXPECT_GE(vistos.size(), 3u) << envio->text().toStdString();
  EXPECT_GE(Agendador().Segundos(ctEnviar_Clie01Circula), 3);
  EXPECT_EQ(produtos->text(), produtosAntes);
  // The label on the screen is the one in the model, painted.
  EXPECT_EQ(envio->text().toStdString(), janela.controles.LblTimerEnviarClie01Circula.texto);
}

// A lower layer's pump (a table copy, a message box) carries what the tick wrote to the label
// at once, not at the next pump.
TEST_F(TelaDuranteOperacaoTest, BombeamentoMostraOQueOTickEscreveu) {
  janela.show();
  Configuracao().EnviarAtivado = true;
  Agendador().IniciarTimers();
  auto* envio = janela.findChild<QLabel*>("LblTimerEnviarPedi01TpG");
  TOcupado operacao;
  QTimer::singleShot(0, [] { Agendador().Tick(); });
  janela.ProcessarMensagens();
  EXPECT_EQ(Agendador().Segundos(ctEnviar_Pedi01_TpG), 1);
  EXPECT_EQ(envio->text(), "Fundo de caixa : 00:00:01");
}

}  // namespace
}  // namespace quib
