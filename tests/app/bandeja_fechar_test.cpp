// The main window's notification-area icon and its close sequence.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

#include "app/bandeja.h"
#include "app/frm_atual_dad.h"
#include "app/frm_senha.h"
#include "app/programa.h"
#include <optional>

#include "sync/comandos.h"

namespace quib {
namespace {

class BandejaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstalarJanela(janela);
    janela.show();
  }
  void TearDown() override { janela.Bandeja().Remover(); }
  QMenu* Menu() { return janela.findChild<QMenu*>("PopupMenu1"); }

  TFrmAtualDad janela;
};

TEST_F(BandejaTest, MinimizarEscondeAJanelaComUmSoIconeQueFicaAoMostrar) {
  janela.Bandeja().bandejaDisponivel = [] { return true; };
  janela.findChild<QToolButton*>("BtnMinimizarParaBandeija")->click();
  EXPECT_FALSE(janela.isVisible());
  EXPECT_TRUE(janela.Bandeja().IconeVisivel());
  EXPECT_EQ(janela.Bandeja().Icone()->toolTip(), "Quib01-Atualizador");
  EXPECT_FALSE(janela.Bandeja().Icone()->icon().isNull());
  janela.MinimizarParaBandeja();
  EXPECT_EQ(janela.findChildren<QSystemTrayIcon*>().size(), 1);

  // A double click shows the window; the icon stays.
  emit janela.Bandeja().Icone()->activated(QSystemTrayIcon::DoubleClick);
  EXPECT_TRUE(janela.isVisible());
  EXPECT_TRUE(janela.Bandeja().IconeVisivel());
  // A single click does nothing; the right button pops the window's menu.
  janela.MinimizarParaBandeja();
  emit janela.Bandeja().Icone()->activated(QSystemTrayIcon::Trigger);
  EXPECT_FALSE(janela.isVisible());
  emit janela.Bandeja().Icone()->activated(QSystemTrayIcon::Context);
  EXPECT_TRUE(Menu()->isVisible());
  Menu()->hide();
}

TEST_F(BandejaTest, SemBandejaAJanelaMinimizaEmVezDeSumir) {
  janela.Bandeja().bandejaDisponivel = [] { return false; };
  janela.MinimizarParaBandeja();
  EXPECT_TRUE(janela.isVisible());
  EXPECT_TRUE(janela.isMinimized());
  EXPECT_FALSE(janela.Bandeja().IconeVisivel());
}

class FecharTest : public BandejaTest {
 protected:
  void SetUp() override {
    BandejaTest::SetUp();
    janela.DefinirSenha(&senha);
    janela.Bandeja().bandejaDisponivel = [] { return true; };
    janela.MinimizarParaBandeja();
    janela.show();
  }
  // Answers the password dialog once it is up; records whether it came up at all.
  void Responder(const QString& texto, bool ok) {
    QTimer::singleShot(0, &janela, [this, texto, ok] {
      dialogoApareceu = senha.isVisible();
      senha.edSenha->setText(texto);
      (ok ? senha.btnOK : senha.btnCancelar)->click();
    });
  }

  TFrmSenhaN senha{Segredo("LUPO392"), &janela};
  bool dialogoApareceu = false;
};

TEST_F(FecharTest, OkEncerraComOIconeRemovido) {
  Responder("LUPO392", true);
  EXPECT_TRUE(janela.close());
  EXPECT_TRUE(dialogoApareceu);
  EXPECT_FALSE(janela.Bandeja().IconeVisivel());
}

TEST_F(FecharTest, CancelarMantemAJanelaEOIcone) {
  Responder("LUPO", false);
  EXPECT_FALSE(janela.close());
  EXPECT_TRUE(dialogoApareceu);
  EXPECT_TRUE(janela.isVisible());
  EXPECT_TRUE(janela.Bandeja().IconeVisivel());
}

TEST_F(FecharTest, DuranteUmaOperacaoOFecharNaoFazNada) {
  const struct {
    const char* nome;
    bool guarda;  // true: a command holds the busy guard; false: the commands are disabled
  } casos[] = {{"guarda tomada", true}, {"comandos desabilitados", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    std::optional<TOcupado> operacao;
    if (c.guarda) operacao.emplace();
    else HabilitarTimerS(false);
    // Should the dialog come up after all, it is cancelled so the test goes on.
    Responder("", false);
    EXPECT_FALSE(janela.close());
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialogoApareceu);
    EXPECT_TRUE(janela.isVisible());
    HabilitarTimerS(true);
  }
}

}  // namespace
}  // namespace quib
