/*
 * Drives the settings page against a Quib01.cfg in a fresh temporary folder that VARMEL_HOME
 * points to. SetUp installs a recording window that collects log lines and resets the in-memory
 * configuration, then builds the page over a Controles mirror and its LigacaoControles. Each test
 * loads with LerConfiguracao, clicks or sets widgets, and checks the widgets, the mirror,
 * Configuracao() and the file's bytes. Salvar and Cancelar both emit Voltar, but a save that
 * cannot write does not. TearDown destroys the page, clears the window and restores VARMEL_HOME.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ligacao_controles.h"
#include "app/pagina_configuracao.h"
#include "db/configuracao_arquivo.h"
#include "janela_gravadora.h"

namespace quib {
namespace {

class PaginaConfiguracaoTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string modelo = testing::TempDir() + "pagina_XXXXXX";
    std::vector<char> nome(modelo.begin(), modelo.end());
    nome.push_back('\0');
    // mkdtemp needs a writable, NUL-ended buffer ending in XXXXXX; it replaces those characters in
    // place and returns null on failure.
    ASSERT_NE(mkdtemp(nome.data()), nullptr);
    pasta_ = nome.data();
    // An unset VARMEL_HOME is kept apart from an empty one, so TearDown can unset it again.
    if (const char* v = std::getenv("VARMEL_HOME")) varmelHome_ = v;
    setenv("VARMEL_HOME", pasta_.c_str(), 1);
    janela_ = teste::InstalarJanelaGravadora();
    // Reset so values saved by an earlier test do not carry over.
    Configuracao() = TConfiguracao{};
    // The window layout keeps transfers and vouchers off page 2.
    controles_.cbSicronizarPedi01_Tp3.enabled = false;
    controles_.cbSicronizarVales.enabled = false;
    pagina_ = std::make_unique<TPaginaConfiguracao>(controles_, ligacao_);
    pagina_->show();
    // The clicks below need a shown, exposed window to land on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pagina_.get()));
  }
  void TearDown() override {
    pagina_.reset();
    DefinirJanela(nullptr);
    if (varmelHome_) setenv("VARMEL_HOME", varmelHome_->c_str(), 1);
    else unsetenv("VARMEL_HOME");
    // Also removes any Quib01.cfg a test wrote.
    std::filesystem::remove_all(pasta_);
  }

  std::string Caminho() const { return pasta_ + "/Quib01.cfg"; }
  // Binary, so the "\r\n" and "\n" line ends are written and read back byte for byte; a missing
  // file reads as "".
  void Escrever(const std::string& bytes) { std::ofstream(Caminho(), std::ios::binary) << bytes; }
  std::string Ler() const {
    std::ifstream f(Caminho(), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  template <typename W>
  W* Achar(const char* nome) {
    auto* w = pagina_->findChild<W*>(nome);
    EXPECT_NE(w, nullptr) << nome;
    return w;
  }
  // On the box's indicator: the box is wider than its caption.
  static void Clicar(QCheckBox* caixa) {
    QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(6, caixa->height() / 2));
  }
  QTimeEdit* Picker(const char* chave) {
    return Achar<QTimeEdit>(("edtConfigEnviar" + std::string(chave)).c_str());
  }

  std::string pasta_;
  std::optional<std::string> varmelHome_;
  std::shared_ptr<teste::JanelaGravadora> janela_;
  Controles controles_;
  LigacaoControles ligacao_;
  std::unique_ptr<TPaginaConfiguracao> pagina_;
};

// Each key names a picker (edtConfigEnviar + key), its label (lblConfigEnviar + key) and an
// [Enviar] key in the file; the order matches rotulos in the first test.
const char* const kIntervalos[] = {"Pedi01_TpG",     "Pedi01_Tp1", "Pedi01_Tp5", "Pedi01_Tp3",   "Paga01DespLoja",
                                   "Paga01Deposito", "Vales",      "Cheq01",     "Clie01Circula"};

TEST_F(PaginaConfiguracaoTest, TheTwoTabsHoldTheirControlsAndThePickersStartAtOneHour) {
  // The receive and send tabs, then the status and log settings' own tab.
  ASSERT_EQ(pagina_->PageControlConfig->count(), 3);
  EXPECT_EQ(pagina_->PageControlConfig->tabText(0), "Receber");
  EXPECT_EQ(pagina_->PageControlConfig->tabText(1), "Enviar");
  EXPECT_EQ(pagina_->PageControlConfig->tabText(2), "Estado e log");
  // The page opens on the send tab.
  EXPECT_EQ(pagina_->PageControlConfig->currentIndex(), 1);
  EXPECT_EQ(pagina_->BtnSalvar->text(), "Salvar");
  EXPECT_EQ(pagina_->BtnCancelar->text(), "&Cancelar");

  struct {
    const char* nome;
    const char* texto;
  } caixas[] = {
      {"cbConfigReceberAtivado", "Receber"},
      {"cbConfigReceberCargaDiaIniPrg", "Efetuar \"Carga do inicio do dia\" ao abrir programa"},
      {"cbConfigEnviarAtivado", "Enviar"},
      {"cbConfigEnviarMovIniPrg", "Efetuar \"Movimentações\" ao abrir programa"},
  };
  for (const auto& c : caixas) {
    if (auto* cb = Achar<QCheckBox>(c.nome)) {
      EXPECT_EQ(cb->text(), QString::fromUtf8(c.texto)) << c.nome;
    }
  }

  const char* rotulos[] = {"Fundo de caixa",   "Vendas", "Devolução de clientes",        "Transferências",
                           "Despesas da loja", "Depósito", "Vales", "Fechamento Caixa por Valores",
                           "Circulação de clientes"};
  for (size_t i = 0; i < std::size(kIntervalos); ++i) {
    auto* picker = Picker(kIntervalos[i]);
    auto* rotulo = Achar<QLabel>(("lblConfigEnviar" + std::string(kIntervalos[i])).c_str());
    ASSERT_TRUE(picker && rotulo);
    EXPECT_EQ(rotulo->text(), QString::fromUtf8(rotulos[i]));
    EXPECT_EQ(picker->text(), "01:00:00") << kIntervalos[i];
    EXPECT_TRUE(picker->isVisible());
  }
  // The mirror holds the same one-hour default as the widget.
  EXPECT_EQ(FormatarHora(controles_.edtConfigEnviarClie01Circula.valor), "01:00:00");
}

TEST_F(PaginaConfiguracaoTest, LoadingWithoutTheFileShowsTheDefaultsAndWritesNothing) {
  pagina_->LerConfiguracao();
  EXPECT_TRUE(Achar<QCheckBox>("cbConfigReceberAtivado")->isChecked());
  EXPECT_FALSE(Achar<QCheckBox>("cbConfigReceberCargaDiaIniPrg")->isChecked());
  EXPECT_TRUE(Achar<QCheckBox>("cbConfigEnviarAtivado")->isChecked());
  EXPECT_TRUE(Achar<QCheckBox>("cbConfigEnviarMovIniPrg")->isChecked());
  EXPECT_TRUE(Achar<QCheckBox>("cbConfigEnviarMovIniPrg")->isEnabled());
  EXPECT_TRUE(Picker("Cheq01")->isEnabled());
  EXPECT_TRUE(Configuracao().EnviarAtivado);
  // Loading without a file creates nothing in the folder.
  EXPECT_TRUE(std::filesystem::is_empty(pasta_));
}

TEST_F(PaginaConfiguracaoTest, TheSendBoxEnablesTheStartUpSendAndThePickers) {
  // A file with only [Receber] leaves sending off.
  Escrever("[Receber]\r\nAtivado=1\r\n");
  pagina_->LerConfiguracao();
  auto* enviar = Achar<QCheckBox>("cbConfigEnviarAtivado");
  auto* movIniPrg = Achar<QCheckBox>("cbConfigEnviarMovIniPrg");
  ASSERT_TRUE(enviar && movIniPrg);

  auto conferir = [&](bool ativado) {
    EXPECT_EQ(enviar->isChecked(), ativado);
    EXPECT_EQ(controles_.cbConfigEnviarAtivado.checked, ativado);
    EXPECT_EQ(movIniPrg->isEnabled(), ativado);
    EXPECT_EQ(controles_.cbConfigEnviarMovIniPrg.enabled, ativado);
    for (const char* chave : kIntervalos) {
      // These are the two pickers SetUp disabled.
      bool nuncaEditado = std::string(chave) == "Pedi01_Tp3" || std::string(chave) == "Vales";
      EXPECT_EQ(Picker(chave)->isEnabled(), ativado && !nuncaEditado) << chave;
      EXPECT_EQ(Achar<QLabel>(("lblConfigEnviar" + std::string(chave)).c_str())->isEnabled(),
                ativado && !nuncaEditado)
          << chave;
    }
  };
  conferir(false);  // a file with only "Receber": sending is off
  Clicar(enviar);
  conferir(true);
  Clicar(enviar);
  conferir(false);
  // Clicking changes the page and the mirror, never Configuracao().
  EXPECT_FALSE(Configuracao().EnviarAtivado) << "the memory changes only on Salvar";
}

TEST_F(PaginaConfiguracaoTest, SalvarWritesEveryKeyKeepsOtherLinesAndGoesBack) {
  // The comment, the other section, the unknown Extra key and Cheq01 stay as they were. Keys the
  // [Enviar] section lacks are added after its last line, and the missing [Receber] section is
  // added at the end.
  Escrever("; loja 12\n[Geral]\nCor=azul\n[Enviar]\nExtra=1\nCheq01=00:30:00\n");
  pagina_->LerConfiguracao();
  ASSERT_EQ(Picker("Cheq01")->text(), "00:30:00");
  Picker("Pedi01_Tp1")->setTime(QTime(0, 5, 0));
  QSignalSpy voltar(pagina_.get(), &TPaginaConfiguracao::Voltar);

  QTest::mouseClick(pagina_->BtnSalvar, Qt::LeftButton);

  EXPECT_EQ(voltar.count(), 1);
  EXPECT_EQ(FormatarHora(Configuracao().Pedi01_Tp1), "00:05:00");
  EXPECT_EQ(Ler(),
            "; loja 12\n[Geral]\nCor=azul\n[Enviar]\nExtra=1\nCheq01=00:30:00\n"
            "Ativado=0\nMovIniPrg=0\nPedi01_TpG=00:00:00\nPedi01_Tp1=00:05:00\nPedi01_Tp5=00:00:00\n"
            "Pedi01_Tp3=00:00:00\nPaga01DespLoja=00:00:00\nPaga01Deposito=00:00:00\nVales=00:00:00\n"
            "Clie01Circula=01:00:00\n"
            "[Receber]\nAtivado=0\nCargaDiaIniPrg=0\n");
  // A save that succeeds logs nothing.
  EXPECT_TRUE(janela_->logs.empty());
}

TEST_F(PaginaConfiguracaoTest, CancelarRestoresThePageFromMemoryAndLeavesTheFile) {
  // Vendas is not a key of this page; the file must come back byte for byte after Cancelar.
  const std::string arquivo = "[Receber]\nAtivado=1\n[Enviar]\nAtivado=1\nVendas=x\nPedi01_Tp1=00:10:00\n";
  Escrever(arquivo);
  pagina_->LerConfiguracao();
  Clicar(Achar<QCheckBox>("cbConfigEnviarAtivado"));
  Picker("Pedi01_Tp1")->setTime(QTime(2, 0, 0));
  // Unchecking the send box disabled the picker, yet setTime still changed its value.
  ASSERT_FALSE(Picker("Pedi01_Tp1")->isEnabled());
  QSignalSpy voltar(pagina_.get(), &TPaginaConfiguracao::Voltar);

  QTest::mouseClick(pagina_->BtnCancelar, Qt::LeftButton);

  EXPECT_EQ(voltar.count(), 1);
  EXPECT_TRUE(Achar<QCheckBox>("cbConfigEnviarAtivado")->isChecked());
  EXPECT_TRUE(Picker("Pedi01_Tp1")->isEnabled());
  EXPECT_EQ(Picker("Pedi01_Tp1")->text(), "00:10:00");
  EXPECT_EQ(FormatarHora(controles_.edtConfigEnviarPedi01_Tp1.valor), "00:10:00");
  EXPECT_TRUE(Configuracao().EnviarAtivado);
  EXPECT_EQ(Ler(), arquivo);
}

TEST_F(PaginaConfiguracaoTest, ASaveThatCannotWriteIsLoggedAndThePageValuesAreInEffect) {
  // A home folder that does not exist, so the save cannot write.
  setenv("VARMEL_HOME", (pasta_ + "/sem-pasta").c_str(), 1);
  pagina_->LerConfiguracao();
  Picker("Paga01Deposito")->setTime(QTime(0, 0, 45));
  QSignalSpy voltar(pagina_.get(), &TPaginaConfiguracao::Voltar);

  QTest::mouseClick(pagina_->BtnSalvar, Qt::LeftButton);

  ASSERT_EQ(janela_->logs.size(), 1u);
  EXPECT_NE(janela_->logs[0].find("sem-pasta/Quib01.cfg"), std::string::npos) << janela_->logs[0];
  EXPECT_EQ(voltar.count(), 0);
  EXPECT_EQ(FormatarHora(Configuracao().Paga01Deposito), "00:00:45");
  // The failed save does not create the missing folder.
  EXPECT_FALSE(std::filesystem::exists(pasta_ + "/sem-pasta"));
}

}  // namespace
}  // namespace quib
