#pragma once
// One running copy per store on the machine, whoever runs it: the window of a desktop user and the
// service under its own user take the same lock file, named after the store code and the store
// database, in a folder every user reaches (/run/lock, else /var/lock; the environment variable
// QUIB01_PASTA_TRAVAS names another). The file is locked with flock, so a copy that dies releases
// it at once; it is created readable and writable by everyone, so another user's copy can lock it
// later, and opened without following links, only a regular file with one name being taken. The
// holder writes its pid and user into it, for the message of the copy that is refused.
#include <string>

namespace quib {

// Who holds the lock, as the holder wrote it (pid 0 and no user when it could not be read).
struct OcupanteDaTrava {
  long pid = 0;
  std::string usuario;
};

class TravaDaLoja {
 public:
  enum class Resultado { Adquirida, Ocupada, Falhou };

  TravaDaLoja() = default;
  ~TravaDaLoja();  // releases the lock; the file stays for the next copy
  TravaDaLoja(const TravaDaLoja&) = delete;
  TravaDaLoja& operator=(const TravaDaLoja&) = delete;

  // QUIB01_PASTA_TRAVAS when set and not empty, else /run/lock, else /var/lock.
  static std::string PastaPadrao();
  // "quib01-<store code>-<16 hex digits>.lock": the code's first 8 bytes, any byte other than a
  // letter or a digit written %XX; the digits a hash of the whole code, the server (blanks and
  // case ignored, the local names as one) and the database path.
  static std::string NomeDoArquivo(const std::string& loja, const std::string& servidor, const std::string& banco);

  // Taken again by the same object it stays held. Ocupada: Ocupante() says by whom. Falhou:
  // Erro() says why (the folder or the file cannot be used).
  Resultado Adquirir(const std::string& caminho);
  bool Adquirida() const { return fd_ >= 0; }
  const OcupanteDaTrava& Ocupante() const { return ocupante_; }
  const std::string& Erro() const { return erro_; }

 private:
  int fd_ = -1;
  OcupanteDaTrava ocupante_;
  std::string erro_;
};

}  // namespace quib
