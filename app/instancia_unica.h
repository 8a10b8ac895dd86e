#pragma once
// One running copy per user: a lock file named after the application title "Quib 01" in the
// user's runtime folder. A copy that died leaves a stale lock that the next start takes over.
#include <QString>
#include <memory>

class QLockFile;

namespace quib {

inline constexpr const char* kTituloAplicacao = "Quib 01";
inline constexpr const char* kMensagemOutraCopia = "Você não pode executar outra cópia do aplicativo";

class InstanciaUnica {
 public:
  explicit InstanciaUnica(const QString& caminho = CaminhoPadrao());
  ~InstanciaUnica();

  // True when this copy holds the lock (held until destruction); false when another holds it.
  bool Adquirir();

  // $XDG_RUNTIME_DIR/Quib 01.lock, else the temporary folder's "Quib 01-<uid>.lock".
  static QString CaminhoPadrao();

 private:
  std::unique_ptr<QLockFile> trava_;
};

}  // namespace quib
