#pragma once
// The close password dialog: created once at start-up and shown modally by the close sequence;
// only the result Accepted lets the program end. The text typed stays in the field after a cancel.
#include <QDialog>
#include <string>

#include "db/segredos.h"
#include "plataforma/registro.h"

class QLineEdit;
class QPushButton;

namespace quib {

// The password that closes the program: the optional text value "Quib01_SenhaFechar" of the
// installation key, or "LUPO392" when the key, the value or its text is missing. A value that
// cannot be read or that the field cannot hold (over 20 characters) is logged by name only and the
// default stands.
Segredo SenhaParaFechar(const std::string& caminhoRegistro = RegistroVarMEL::CaminhoPadrao());

class TFrmSenhaN : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmSenhaN(QWidget* parent = nullptr);  // password from SenhaParaFechar()
  TFrmSenhaN(const Segredo& senha, QWidget* parent);

  QLineEdit* edSenha;
  QPushButton* btnOK;
  QPushButton* btnCancelar;

 protected:
  void showEvent(QShowEvent* evento) override;
  // Keyboard preview: Enter never reaches the field or a button.
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void btnOKClick();

  QString senha_;
};

}  // namespace quib
