#pragma once
// The installation key HKCU "\Software\Bramolini\VarMEL", kept on Linux as a registry export file
// (.reg). The file is only read: the installation tool owns it. A file exported by regedit on a
// Windows installation (UTF-16LE) works as it is, so does a hand-written UTF-8 or ANSI one.
#include <map>
#include <stdexcept>
#include <string>

namespace quib {

// A value that cannot be read as asked (absent, wrong type) or a file that cannot be parsed.
class ErroRegistro : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RegistroVarMEL {
 public:
  // $VARMEL_REGISTRO when set; else $XDG_CONFIG_HOME/Bramolini/VarMEL.reg;
  // else $HOME/.config/Bramolini/VarMEL.reg.
  static std::string CaminhoPadrao();

  // Loads the key's values, never creating anything. False when the file or the key's section is
  // missing (a key that cannot be opened). Throws ErroRegistro naming the file and the line for a
  // malformed line of the key, or when the file exists but cannot be read.
  bool AbrirChave(const std::string& caminhoArquivo = CaminhoPadrao());
  bool ChaveAberta() const { return aberta_; }

  // Value names compare without regard to case; "" (or "@") is the key's default value.
  bool ValorExiste(const std::string& nome) const;
  // A string value (also an expandable one). An absent value reads as "", as the original's
  // registry reader does; a value of another type throws ErroRegistro naming it.
  std::string LerTexto(const std::string& nome) const;
  // A dword, signed as a 32-bit integer. Absent or of another type: ErroRegistro naming it.
  int LerInteiro(const std::string& nome) const;
  // LerInteiro(nome) != 0, with the same errors.
  bool LerBooleano(const std::string& nome) const;

 private:
  enum class Tipo { Texto, Inteiro, Outro };
  struct Valor {
    Tipo tipo = Tipo::Outro;
    std::string texto;
    int inteiro = 0;
  };
  const Valor* Procurar(const std::string& nome) const;

  bool aberta_ = false;
  std::map<std::string, Valor> valores_;  // by lower-case name
};

}  // namespace quib
