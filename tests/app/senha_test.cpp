/*
 * Drives the close-password dialog TFrmSenhaN with Qt test events while a recording main window is
 * installed through DefinirJanela, so refusals, enable and disable calls and log lines can be
 * checked afterwards. Each test starts from a dialog built on SenhaParaFechar over a key path. The
 * dialog is opened without blocking and the test waits until it is exposed. The tests then type,
 * click or press keys and read the field, the dialog's result and the window's records.
 * SenhaDoRegistroTest writes small exported-registry files to show when the installation key
 * replaces the built-in password and what gets logged.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/frm_senha.h"
#include "janela_gravadora.h"

namespace quib {
namespace {

// The exact text the recording window must receive once for each refused attempt.
const char* const kRecusa = "Senha digitada não dá direito a encerrar o aplicativo!";

// Notes whether the dialog was disabled while the refusal showed.
class JanelaQueObservaODialogo : public teste::JanelaGravadora {
 public:
  // Records, for each information box, whether the dialog was enabled at that moment. With dialogo
  // still null the entry is false, so Abrir sets the pointer before showing the dialog.
  void MostrarInformacao(const std::string& t) override {
    JanelaGravadora::MostrarInformacao(t);
    dialogoHabilitadoNaMensagem.push_back(dialogo && dialogo->isEnabled());
  }
  QWidget* dialogo = nullptr;
  std::vector<bool> dialogoHabilitadoNaMensagem;
};

class FrmSenhaTest : public testing::Test {
 protected:
  // The window is installed before the dialog exists, so it receives every message from
  // construction on. The key path names a file that does not exist, so the dialog expects the
  // built-in password the tests type.
  void SetUp() override {
    janela_ = std::make_shared<JanelaQueObservaODialogo>();
    DefinirJanela(janela_);
    Abrir(std::make_unique<TFrmSenhaN>(SenhaParaFechar(testing::TempDir() + "nao-existe.reg"), nullptr));
  }
  // The dialog is destroyed before the window is uninstalled, so nothing it does while closing
  // reaches a window that is gone.
  void TearDown() override {
    frm_.reset();
    DefinirJanela(nullptr);
  }
  // The observer is pointed at the new dialog, so the enabled checks follow whichever dialog is
  // current.
  void Abrir(std::unique_ptr<TFrmSenhaN> frm) {
    frm_ = std::move(frm);
    janela_->dialogo = frm_.get();
    Mostrar();
  }
  // The result is reset to 0 so that a later Accepted or Rejected comes from this showing and not
  // an earlier one. The exposure wait makes the key and mouse events reach a visible widget.
  void Mostrar() {
    frm_->setResult(0);
    frm_->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm_.get()));
  }
  // keyClicks sends one key event per character, so the field's capitalising and its length limit
  // apply as they do for real typing.
  void Digitar(const QString& texto) { QTest::keyClicks(frm_->edSenha, texto); }
  void Enter() { QTest::keyClick(frm_->edSenha, Qt::Key_Return); }
  bool Aberto() const { return frm_->isVisible(); }

  std::shared_ptr<JanelaQueObservaODialogo> janela_;
  std::unique_ptr<TFrmSenhaN> frm_;
};

TEST_F(FrmSenhaTest, ThePasswordTypedInSmallLettersIsAcceptedAndShownAsHashes) {
  EXPECT_EQ(frm_->windowTitle(), "Digite a senha");
  Digitar("lupo392");
  EXPECT_EQ(frm_->edSenha->text(), "LUPO392");
  EXPECT_EQ(frm_->edSenha->displayText(), "#######");

  QTest::mouseClick(frm_->btnOK, Qt::LeftButton);
  EXPECT_FALSE(Aberto());
  EXPECT_EQ(frm_->result(), QDialog::Accepted);
  EXPECT_TRUE(janela_->informacoes.empty());
}

// Each text differs from the password by a leading blank, a trailing blank, one character fewer,
// one more, or is empty, so none is trimmed or accepted as a prefix. The records are cleared each
// round so they hold exactly one attempt.
TEST_F(FrmSenhaTest, AnyOtherTextIsRefusedWithTheDialogDisabledWhileTheMessageShows) {
  for (const char* texto : {" LUPO392", "LUPO392 ", "LUPO39", "LUPO3921", ""}) {
    janela_->informacoes.clear();
    janela_->dialogoHabilitadoNaMensagem.clear();
    janela_->habilitacoes.clear();
    Digitar(texto);
    QTest::mouseClick(frm_->btnOK, Qt::LeftButton);

    ASSERT_EQ(janela_->informacoes, std::vector<std::string>{kRecusa}) << '"' << texto << '"';
    EXPECT_EQ(janela_->dialogoHabilitadoNaMensagem, std::vector<bool>{false});
    EXPECT_TRUE(frm_->isEnabled());
    EXPECT_EQ(janela_->habilitacoes, (std::vector<bool>{false, true}));  // the main window too, around the box
    EXPECT_TRUE(Aberto());
    EXPECT_TRUE(frm_->edSenha->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), frm_->edSenha);
  }
  EXPECT_TRUE(janela_->logs.empty()) << "a refused attempt is not logged";
}

// Enter on an empty or blank-only field does nothing. On "lupo" the refusal shows and clears the
// field, so the later "lupo392" is typed into an empty field and reads LUPO392.
TEST_F(FrmSenhaTest, EnterRunsOkOnlyWhenTheFieldHoldsMoreThanBlanks) {
  Enter();
  Digitar("   ");
  Enter();
  EXPECT_TRUE(janela_->informacoes.empty());
  EXPECT_TRUE(Aberto());
  EXPECT_EQ(frm_->edSenha->text(), "   ") << "Enter is swallowed, the field keeps its text";

  frm_->edSenha->clear();
  Digitar("lupo");
  Enter();
  EXPECT_EQ(janela_->informacoes.size(), 1u);
  EXPECT_TRUE(Aberto());

  Digitar("lupo392");
  Enter();
  EXPECT_FALSE(Aberto());
  EXPECT_EQ(frm_->result(), QDialog::Accepted);
}

// 23 characters are typed and only the first 20 are kept, capitalised.
TEST_F(FrmSenhaTest, TheFieldHoldsTwentyCharacters) {
  Digitar("abcdefghij0123456789XYZ");
  EXPECT_EQ(frm_->edSenha->text(), "ABCDEFGHIJ0123456789");
}

// Mostrar reopens the same dialog, so the text builds up over three showings: "LUP", then "LUPO",
// then "LUPO392", which is accepted.
TEST_F(FrmSenhaTest, CancelarAndEscKeepTheTextForTheNextAttempt) {
  Digitar("lup");
  QTest::mouseClick(frm_->btnCancelar, Qt::LeftButton);
  EXPECT_FALSE(Aberto());
  EXPECT_EQ(frm_->result(), QDialog::Rejected);

  Mostrar();
  EXPECT_EQ(frm_->edSenha->text(), "LUP");
  EXPECT_EQ(QApplication::focusWidget(), frm_->edSenha);
  Digitar("o");
  QTest::keyClick(frm_->edSenha, Qt::Key_Escape);
  EXPECT_FALSE(Aberto());
  EXPECT_EQ(frm_->result(), QDialog::Rejected);

  Mostrar();
  Digitar("392");
  QTest::mouseClick(frm_->btnOK, Qt::LeftButton);
  EXPECT_EQ(frm_->result(), QDialog::Accepted);
  EXPECT_TRUE(janela_->informacoes.empty());
}

class SenhaDoRegistroTest : public FrmSenhaTest {
 protected:
  // Writes an exported-registry file holding LOJA plus the caller's line. The name depends only on
  // the process id, so each call overwrites the same file, and arquivos_ may list it more than
  // once.
  std::string Registro(const std::string& valor) {
    std::string caminho = testing::TempDir() + "senha_" + std::to_string(getpid()) + ".reg";
    std::ofstream(caminho, std::ios::binary)
        << "Windows Registry Editor Version 5.00\r\n\r\n"
           "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]\r\n"
           "\"LOJA\"=\"12\"\r\n"
        << valor << "\r\n";
    arquivos_.push_back(caminho);
    return caminho;
  }
  // The files are removed before the base class tears down the dialog and the window.
  void TearDown() override {
    for (const auto& a : arquivos_) std::filesystem::remove(a);
    FrmSenhaTest::TearDown();
  }
  std::vector<std::string> arquivos_;
};

// Cases: no line, or an empty value, keeps the built-in password without a log line. A string
// value replaces it. A dword under a lowercase name is still found and logged, but ignored. A
// 21-character value, one over the field's 20, falls back to the built-in password with a log line
// that never contains the value.
TEST_F(SenhaDoRegistroTest, TheInstallationKeyCanSetThePasswordWhichIsNeverLogged) {
  struct Caso {
    const char* linha;
    const char* senha;
    bool registraNoLog;
  } casos[] = {
      {"", "LUPO392", false},
      {"\"Quib01_SenhaFechar\"=\"\"", "LUPO392", false},
      {"\"Quib01_SenhaFechar\"=\"Caixa77\"", "Caixa77", false},
      {"\"quib01_senhafechar\"=dword:00000007", "LUPO392", true},
      {"\"Quib01_SenhaFechar\"=\"ABCDEFGHIJ0123456789K\"", "LUPO392", true},
  };
  for (const auto& c : casos) {
    janela_->logs.clear();
    EXPECT_EQ(SenhaParaFechar(Registro(c.linha)).Revelar(), c.senha) << c.linha;
    EXPECT_EQ(janela_->logs.size(), c.registraNoLog ? 1u : 0u) << c.linha;
    for (const auto& l : janela_->logs) EXPECT_EQ(l.find("ABCDEFGHIJ"), std::string::npos) << l;
  }

  // The field turns "caixa77" into CAIXA77, and this is accepted against the key's Caixa77, so the
  // comparison here ignores case.
  Abrir(std::make_unique<TFrmSenhaN>(SenhaParaFechar(Registro("\"Quib01_SenhaFechar\"=\"Caixa77\"")), nullptr));
  Digitar("LUPO392");
  QTest::mouseClick(frm_->btnOK, Qt::LeftButton);
  EXPECT_TRUE(Aberto()) << "the built-in password no longer closes";
  Digitar("caixa77");
  QTest::mouseClick(frm_->btnOK, Qt::LeftButton);
  EXPECT_EQ(frm_->result(), QDialog::Accepted);
}

}  // namespace
}  // namespace quib
