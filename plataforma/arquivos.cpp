/*
 * Wraps std::filesystem remove and rename in bounded retry loops, swallowing their errors through
 * error_code. Success is judged only by whether the path exists afterwards, a dangling link
 * included.
 */
#include "plataforma/arquivos.h"

#include "plataforma/espera.h"

namespace fs = std::filesystem;

namespace quib {

bool ExisteNoCaminho(const fs::path& caminho) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(caminho, ec));
}

// Without pEsperar there is a single try. With it there are up to kMaximoEsperas + 1 tries and
// kMaximoEsperas pauses, about 5 s.
bool ApagarArquivoComEspera(const fs::path& arquivo, bool pEsperar) {
  for (int tentativa = 0; ExisteNoCaminho(arquivo); ++tentativa) {
    std::error_code ec;
    fs::remove(arquivo, ec);
    if (!pEsperar || !ExisteNoCaminho(arquivo)) break;
    if (tentativa >= kMaximoEsperas) break;
    Esperar(std::chrono::milliseconds(100));
  }
  return !ExisteNoCaminho(arquivo);
}

// A destino already present means no rename at all and true; retrying is not optional here.
bool MoverArquivo(const fs::path& origem, const fs::path& destino) {
  for (int tentativa = 0; !ExisteNoCaminho(destino); ++tentativa) {
    std::error_code ec;
    fs::rename(origem, destino, ec);
    if (ExisteNoCaminho(destino) || tentativa >= kMaximoEsperas) break;
    Esperar(std::chrono::milliseconds(100));
  }
  return ExisteNoCaminho(destino);
}

}  // namespace quib
