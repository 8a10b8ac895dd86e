#pragma once
// Fresh store/office databases on the local Firebird server, created from schema/schema.sql.
#include <memory>
#include <string>

#include "db/firebird/conexao.h"

namespace quib::teste {

struct BancoDeTeste {
  std::string caminho;  // file path on the server machine
  // Fills the connection's parameters (server, database, user, password) for this database.
  void Configurar(fb::Connection& c) const;
  std::unique_ptr<fb::Connection> Conectar() const;
};

// A new database holding the whole schema and no rows. The first call of a run builds a
// template with scripts/criar-banco.sh; later calls copy it.
BancoDeTeste NovoBancoDeTeste(const std::string& nome);

std::string ServidorDeTeste();  // $QUIB01_FB_HOST or 127.0.0.1
std::string UsuarioDeTeste();
std::string SenhaDeTeste();
std::string PastaDeBancos();    // $QUIB01_DB_DIR or /var/tmp/quib01-db

}  // namespace quib::teste
