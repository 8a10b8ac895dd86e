#pragma once
// One running copy per store on the machine: the lock of plataforma/trava_da_loja.h for the store
// of the installation key (its code and its store database), taken before the start-up by the
// window, the service and every subcommand that writes.
#include <string>

#include "plataforma/trava_da_loja.h"

namespace quib {

inline constexpr const char* kTituloAplicacao = "Quib 01";
inline constexpr const char* kMensagemOutraCopia = "Você não pode executar outra cópia do aplicativo";
// The exit status of a copy refused because another runs: not a failed run (1) nor bad usage (2).
inline constexpr int kSaidaOutraCopia = 3;

// The store as the installation key names it; what cannot be read stays empty (the start-up then
// stops with its own message).
struct IdentidadeDaLoja {
  std::string loja, servidor, banco;
};
IdentidadeDaLoja IdentidadeDaInstalacao();

class InstanciaUnica {
 public:
  explicit InstanciaUnica(std::string pasta = TravaDaLoja::PastaPadrao());

  // True when this copy holds the lock of the installation's store (held until destruction);
  // false when another copy holds it or the lock cannot be taken, Recusa() then saying so.
  bool Adquirir();
  bool Adquirir(const IdentidadeDaLoja& loja);

  // kMensagemOutraCopia followed by the other copy's pid and user, or why the lock could not be
  // taken.
  const std::string& Recusa() const { return recusa_; }
  // The refusal was another running copy (not a lock that could not be used): kSaidaOutraCopia.
  bool OutraCopia() const { return outraCopia_; }
  int StatusDaRecusa() const { return outraCopia_ ? kSaidaOutraCopia : 1; }
  const std::string& Caminho() const { return caminho_; }

 private:
  std::string pasta_, caminho_, recusa_;
  bool outraCopia_ = false;
  TravaDaLoja trava_;
};

}  // namespace quib
