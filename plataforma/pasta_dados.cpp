/*
 * Resolves the data folder from VARMEL_HOME, or else from the home folder plus "/VarMEL". The home
 * folder comes from HOME, then the password entry, then ".". Also joins file names onto that
 * folder.
 */
#include "plataforma/pasta_dados.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace quib {
namespace {

std::string PastaPessoal() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

}  // namespace

std::string PastaDados() {
  if (const char* pasta = std::getenv("VARMEL_HOME"); pasta && *pasta) return pasta;
  return PastaPessoal() + "/VarMEL";
}

std::string ArquivoNaPastaDados(const std::string& nome) {
  std::string pasta = PastaDados();
  // Drops a trailing slash, so "/dados/" gives "/dados/nome".
  if (!pasta.empty() && pasta.back() == '/') pasta.pop_back();
  return pasta + "/" + nome;
}

}  // namespace quib
