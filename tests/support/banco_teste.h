#pragma once
// Fresh store/office databases on the local Firebird server, created from schema/schema.sql.
#include <memory>
#include <string>

#include "db/firebird/conexao.h"

namespace quib::teste {

std::string HostDeTeste();      // $QUIB01_FB_HOST or 127.0.0.1
int PortaDeTeste();             // $QUIB01_FB_PORT or 3050 (3055: the Firebird 5 server)
// The office databases' port: $QUIB01_FB_PORT_ESCRITORIO, else the test port. Set apart from
// QUIB01_FB_PORT, the store and the office of a test sit on two servers (Firebird 3 and 5).
int PortaDoEscritorioDeTeste();
std::string ServidorDeTeste();  // "host/port": the port is always named

struct BancoDeTeste {
  std::string caminho;  // file path on the server machine
  int porta = PortaDeTeste();
  std::string Servidor() const { return HostDeTeste() + "/" + std::to_string(porta); }
  // Fills the connection's parameters (server, database, user, password) for this database.
  void Configurar(fb::Connection& c) const;
  std::unique_ptr<fb::Connection> Conectar() const;
};

// A new database holding the whole schema and no rows. The first call of a run builds a
// template with scripts/criar-banco.sh; later calls copy it.
// Each server has its template: $QUIB01_MODELO_<port>, else $QUIB01_MODELO for the test port,
// else one built for the run.
BancoDeTeste NovoBancoDeTeste(const std::string& nome, int porta = PortaDeTeste());

std::string UsuarioDeTeste();
std::string SenhaDeTeste();
std::string PastaDeBancos();    // $QUIB01_DB_DIR or /var/tmp/quib01-db

}  // namespace quib::teste
