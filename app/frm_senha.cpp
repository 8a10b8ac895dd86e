/*
 * Reads the close password from the installation key, falling back to a built-in default, and runs
 * a modal dialog that compares what is typed with it. The validator turns every edit into
 * capitals, and the constructor does the same to the stored password, so the letter case typed
 * never matters. An event filter on the field and both buttons swallows Enter; in a field that is
 * not blank, Enter runs the same check as OK. A wrong password blocks the dialog while the message
 * shows, then clears and refocuses the field.
 */
#include "app/frm_senha.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QValidator>

#include "db/utilitarios.h"
#include "plataforma/ao_sair.h"
#include "plataforma/janela.h"
#include "plataforma/mensagens.h"

namespace quib {
namespace {

const char* const kSenhaPadrao = "LUPO392";
constexpr int kTamanhoMaximo = 20;

// Each character as its capital, one for one, as the field shows it.
QString EmMaiusculas(QString texto) {
  // Each QChar maps to exactly one QChar, so the text never grows longer and the 20-character cap
  // on the field still holds after conversion.
  for (QChar& c : texto) c = c.toUpper();
  return texto;
}

class ValidadorMaiusculas : public QValidator {
 public:
  using QValidator::QValidator;
  // Every edit is accepted, after being rewritten in capitals. The cursor position argument is
  // left as it is.
  State validate(QString& texto, int&) const override {
    texto = EmMaiusculas(texto);
    return Acceptable;
  }
};

bool TeclaEnter(const QEvent* evento) {
  if (evento->type() != QEvent::KeyPress) return false;
  int tecla = static_cast<const QKeyEvent*>(evento)->key();
  return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

}  // namespace

Segredo SenhaParaFechar(const std::string& caminhoRegistro) {
  const Segredo padrao(kSenhaPadrao);
  try {
    RegistroVarMEL registro;
    if (!registro.AbrirChave(caminhoRegistro)) return padrao;
    Segredo senha(registro.LerTexto("Quib01_SenhaFechar"));
    if (senha.Vazio()) return padrao;
    // A longer password could never be typed, and the program could not be closed.
    if (QString::fromStdString(senha.Revelar()).size() > kTamanhoMaximo) {
      JanelaAtual().AddLog("Valor 'Quib01_SenhaFechar' do registro ignorado: mais de 20 caracteres", false);
      return padrao;
    }
    return senha;
  } catch (const ErroRegistro& e) {
    JanelaAtual().AddLog(e.what(), false);  // names the file or the value, never its text
    return padrao;
  }
}

TFrmSenhaN::TFrmSenhaN(QWidget* parent) : TFrmSenhaN(SenhaParaFechar(), parent) {}

TFrmSenhaN::TFrmSenhaN(const Segredo& senha, QWidget* parent)
    : QDialog(parent), senha_(EmMaiusculas(QString::fromStdString(senha.Revelar()))) {
  setObjectName("FrmSenhaN");
  setWindowTitle("Digite a senha");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(282, 105);

  auto* rotulo = new QLabel("Senha:", this);
  edSenha = new QLineEdit(this);
  edSenha->setObjectName("edSenha");
  edSenha->setMaxLength(kTamanhoMaximo);
  edSenha->setEchoMode(QLineEdit::Password);
  edSenha->setStyleSheet("QLineEdit { lineedit-password-character: 35; }");  // '#'
  edSenha->setValidator(new ValidadorMaiusculas(edSenha));
  rotulo->setBuddy(edSenha);

  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnCancelar = new QPushButton("Cancelar", this);
  btnCancelar->setObjectName("btnCancelar");
  // Without auto-default, Enter on a focused button would not press it. The event filter is the
  // only place that acts on Enter.
  for (QPushButton* b : {btnOK, btnCancelar}) b->setAutoDefault(false);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(btnOK);
  botoes->addWidget(btnCancelar);
  auto* layout = new QGridLayout(this);
  layout->addWidget(rotulo, 0, 0);
  layout->addWidget(edSenha, 0, 1);
  layout->addLayout(botoes, 1, 0, 1, 2);

  connect(btnOK, &QPushButton::clicked, this, &TFrmSenhaN::btnOKClick);
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);  // Esc does the same
  for (QWidget* w : {static_cast<QWidget*>(edSenha), static_cast<QWidget*>(btnOK),
                     static_cast<QWidget*>(btnCancelar)})
    w->installEventFilter(this);
}

void TFrmSenhaN::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  // The dialog is centred on its own screen, or on the primary screen when it has none yet.
  if (QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
    move(tela->availableGeometry().center() - rect().center());
  edSenha->setFocus();
}

bool TFrmSenhaN::eventFilter(QObject* objeto, QEvent* evento) {
  if (!TeclaEnter(evento)) return QDialog::eventFilter(objeto, evento);
  // Enter on a button, or in a field whose Aparar result is empty, does nothing. Returning true
  // also keeps QDialog from treating Enter as accept.
  if (objeto == edSenha && !Aparar(edSenha->text().toStdString()).empty()) btnOKClick();
  return true;
}

void TFrmSenhaN::btnOKClick() {
  if (edSenha->text() == senha_) {
    accept();
    return;
  }
  {
    // Disabling the dialog keeps clicks and keys out while the message is up. The braces end
    // reabilitar's scope before the field is cleared and focused.
    setEnabled(false);
    AoSair reabilitar([this] { setEnabled(true); });
    MensagemComFormBloqueado("Senha digitada não dá direito a encerrar o aplicativo!");
  }
  edSenha->clear();
  // Brings the dialog back to the front after the message, so the focus on the field takes effect.
  activateWindow();
  edSenha->setFocus();
}

}  // namespace quib
