#include "banco_teste.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace quib::teste {
namespace {

std::string Ambiente(const char* nome, const char* padrao) {
  const char* v = std::getenv(nome);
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

std::string Modelo() {
  static std::string caminho;
  if (!caminho.empty()) return caminho;
  // The test script builds one template for the whole run.
  if (const char* pronto = std::getenv("QUIB01_MODELO"); pronto && std::filesystem::exists(pronto)) {
    caminho = pronto;
    return caminho;
  }
  std::string destino = PastaDeBancos() + "/modelo-" + std::to_string(getpid()) + ".fdb";
  std::string comando = std::string("bash '") + QUIB01_SOURCE_DIR + "/scripts/criar-banco.sh' '" + destino + "' >/dev/null";
  if (std::system(comando.c_str()) != 0)
    throw std::runtime_error("Não foi possível criar o banco modelo (" + comando +
                             "); o servidor Firebird está rodando? (scripts/firebird-start.sh)");
  caminho = destino;
  apagarAoSair.arquivos.push_back(caminho);
  return caminho;
}


}  // namespace

std::string ServidorDeTeste() { return Ambiente("QUIB01_FB_HOST", "127.0.0.1"); }
std::string UsuarioDeTeste() { return Ambiente("QUIB01_FB_USER", "SYSDBA"); }
std::string SenhaDeTeste() { return Ambiente("QUIB01_FB_PASSWORD", "masterkey"); }
std::string PastaDeBancos() { return Ambiente("QUIB01_DB_DIR", "/var/tmp/quib01-db"); }

BancoDeTeste NovoBancoDeTeste(const std::string& nome) {
  std::string modelo = Modelo();
  std::string destino = PastaDeBancos() + "/" + nome + "-" + std::to_string(getpid()) + ".fdb";
  std::filesystem::copy_file(modelo, destino, std::filesystem::copy_options::overwrite_existing);
  // The server opens the file as user firebird.
  ::chmod(destino.c_str(), 0666);
  apagarAoSair.arquivos.push_back(destino);
  return BancoDeTeste{destino};
}

void BancoDeTeste::Configurar(fb::Connection& c) const {
  c.Server = ServidorDeTeste();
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
