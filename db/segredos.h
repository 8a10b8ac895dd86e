#pragma once
// Values that must never reach a log line or a message box (database, certificate and proxy
// passwords, tokens), and the settings of the stored-password rule that used to be built in.
#include <optional>
#include <string>

#include "plataforma/registro.h"

namespace quib {

// A secret: kept and handed over, never formatted. Reading it takes an explicit Revelar().
class Segredo {
 public:
  Segredo() = default;
  explicit Segredo(std::string valor) : valor_(std::move(valor)) {}
  const std::string& Revelar() const { return valor_; }
  bool Vazio() const { return valor_.empty(); }
  bool operator==(const Segredo&) const = default;

 private:
  std::string valor_;
};

// The stored-password rule: CNH is scrambled by the installation tool with a key of its length
// plus an offset; one reserved plain password stands for another; any other gets a suffix.
// Each setting is an optional value of the installation key; an absent one keeps its default:
//   Quib01_SenhaDeslocamento (dword, taken modulo 65536)  default 0 (the installation tool's
//                                                          offset is not known to us)
//   Quib01_SenhaReservada    (text)                        default the original's reserved one
//   Quib01_SenhaSubstituta   (text)                        default the original's replacement
//   Quib01_SenhaSufixo       (text)                        default the original's suffix
struct RegraSenha {
  unsigned short deslocamento = 0;
  Segredo reservada, substituta, sufixo;
};
RegraSenha RegraSenhaPadrao();
// Reads the optional values from an open key. A value of the wrong type is the registry read error.
RegraSenha LerRegraSenha(const RegistroVarMEL& registro);

// The database password from the stored text CNH (absent counts as empty).
Segredo SenhaDoBanco(const std::string& cnh, const RegraSenha& regra);

// The stored text CNH that gives this database password under the rule (SenhaDoBanco of it is
// the password again); nullopt when the rule cannot give it (a password without the rule's
// suffix, a character outside Windows-1252, a stored text that a registry line cannot hold).
std::optional<std::string> CnhDaSenha(const Segredo& senha, const RegraSenha& regra);

}  // namespace quib
