/*
 * Makes Firebird database files for tests and reads the connection settings from environment
 * variables, each with a default. Each server port gets one template, reused from a file named by
 * QUIB01_MODELO_<port> (or QUIB01_MODELO for the default port) or otherwise built once by
 * scripts/criar-banco.sh and cached. Every test database is a copy of that template, named after
 * the test and the process id. Every file built or copied here is listed in apagarAoSair, whose
 * destructor deletes the list when the program exits.
 */
#include "banco_teste.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <vector>

namespace quib::teste {
namespace {

std::string Ambiente(const char* nome, const char* padrao) {
  const char* v = std::getenv(nome);
  // A variable that is set but empty counts as unset.
  return v && *v ? v : padrao;
}

// Databases of this run, removed when the test program ends.
struct ApagarAoSair {
  std::vector<std::string> arquivos;
  ~ApagarAoSair() {
    std::error_code ec;
    for (const auto& a : arquivos) std::filesystem::remove(a, ec);
  }
} apagarAoSair;

std::string Modelo(int porta) {
  // Caches one template path per port for the life of the process, so the script runs at most once
  // per port.
  static std::map<int, std::string> caminhos;
  if (auto achado = caminhos.find(porta); achado != caminhos.end()) return achado->second;
  // The test script builds one template per server for the whole run.
  const std::string daPorta = "QUIB01_MODELO_" + std::to_string(porta);
  // The per-port variable is checked first. The general one applies only to the default port, and
  // a path that does not exist is ignored.
  for (const char* pronto : {std::getenv(daPorta.c_str()), porta == PortaDeTeste() ? std::getenv("QUIB01_MODELO") : nullptr})
    if (pronto && std::filesystem::exists(pronto)) return caminhos[porta] = pronto;
  // The process id keeps concurrent runs from writing the same template file.
  std::string destino = PastaDeBancos() + "/modelo-" + std::to_string(porta) + "-" + std::to_string(getpid()) + ".fdb";
  std::string comando = "QUIB01_FB_PORT=" + std::to_string(porta) + " bash '" + QUIB01_SOURCE_DIR +
                        "/scripts/criar-banco.sh' '" + destino + "' >/dev/null";
  if (std::system(comando.c_str()) != 0)
    throw std::runtime_error("Não foi possível criar o banco modelo (" + comando +
                             "); o servidor Firebird está rodando? (scripts/firebird-start.sh, "
                             "scripts/firebird5-start.sh)");
  apagarAoSair.arquivos.push_back(destino);
  return caminhos[porta] = destino;
}

int PortaDoAmbiente(const char* nome, int padrao) {
  const std::string texto = Ambiente(nome, "");
  if (texto.empty()) return padrao;
  // atoi gives 0 for text such as "abc", which the range check then rejects with an error naming
  // the variable.
  const int porta = std::atoi(texto.c_str());
  if (porta <= 0 || porta > 65535) throw std::runtime_error(std::string(nome) + " não é uma porta: " + texto);
  return porta;
}

}  // namespace

std::string HostDeTeste() { return Ambiente("QUIB01_FB_HOST", "127.0.0.1"); }
int PortaDeTeste() { return PortaDoAmbiente("QUIB01_FB_PORT", 3050); }
// With no office port set, the store's port is used.
int PortaDoEscritorioDeTeste() { return PortaDoAmbiente("QUIB01_FB_PORT_ESCRITORIO", PortaDeTeste()); }
std::string ServidorDeTeste() { return HostDeTeste() + "/" + std::to_string(PortaDeTeste()); }
std::string UsuarioDeTeste() { return Ambiente("QUIB01_FB_USER", "SYSDBA"); }
std::string SenhaDeTeste() { return Ambiente("QUIB01_FB_PASSWORD", "masterkey"); }
std::string PastaDeBancos() { return Ambiente("QUIB01_DB_DIR", "/var/tmp/quib01-db"); }

BancoDeTeste NovoBancoDeTeste(const std::string& nome, int porta) {
  std::string modelo = Modelo(porta);
  // The same name used twice in one process overwrites the earlier copy.
  std::string destino = PastaDeBancos() + "/" + nome + "-" + std::to_string(getpid()) + ".fdb";
  std::filesystem::copy_file(modelo, destino, std::filesystem::copy_options::overwrite_existing);
  // The server opens the file as user firebird.
  ::chmod(destino.c_str(), 0666);
  apagarAoSair.arquivos.push_back(destino);
  return BancoDeTeste{destino, porta};
}

void BancoDeTeste::Configurar(fb::Connection& c) const {
  c.Server = Servidor();
  c.Database = caminho;
  c.User_Name = UsuarioDeTeste();
  c.Password = SenhaDeTeste();
}

std::unique_ptr<fb::Connection> BancoDeTeste::Conectar() const {
  auto c = std::make_unique<fb::Connection>();
  Configurar(*c);
  c->Open();
  return c;
}

}  // namespace quib::teste
