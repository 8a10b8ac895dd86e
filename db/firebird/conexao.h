#pragma once
// Connection and transaction over the Firebird client. Queries connect on demand; every
// transaction and statement handle is owned by an object that releases it.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "db/firebird/erros.h"
#include "db/firebird/referencia.h"

namespace Firebird {
class IAttachment;
class ITransaction;
}  // namespace Firebird

namespace quib::fb {

class Transaction;

class Connection {
 public:
  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Connection parameters, set by the caller or by BeforeConnect.
  std::string User_Name, Password, Server, Database;
  std::string CharacterSet = "UTF8";
  int LockTimeoutSeconds = 60;  // a row lock never hangs a run forever
  // Which database this is for the operator ("loja", "escritório"), named in timeout messages.
  std::string Description;
  int ConnectTimeoutSeconds = 15;  // connecting, handshake included
  int StallSeconds = 120;          // one call waiting longer aborts the attachment (0: no bound)
  // Runs before every connect (the installation settings are applied here); may throw.
  std::function<void(Connection&)> BeforeConnect;
  // Arrays go as one batch where the server and the client library offer it (Firebird 4 and
  // later); false keeps them as EXECUTE BLOCK everywhere (to compare both on one server).
  bool PermitirLotes = true;

  void Open();
  void Close();
  bool Connected() const { return attachment_ != nullptr; }
  void EnsureConnected() {
    if (!Connected()) Open();
  }
  // Server + ":" + Database, or the database alone without a server.
  std::string ConnectionString() const;
  // "o banco da loja (servidor S, banco D)".
  std::string Describe() const;

  Firebird::IAttachment* Attachment() const { return attachment_; }
  // The attached database as the server names it: its expanded file name and its host ("site").
  // Two attachments with equal identities are the same database, whatever names reached it.
  struct Identity {
    std::string file, site;
    bool operator==(const Identity&) const = default;
  };
  Identity DatabaseIdentity();  // connects when needed
  // After an error that means the link to the server is gone, drops the attachment so the next
  // use connects again.
  void DescartarSePerdida(long codigoGds);
  // Changes at every connect, so prepared statements of an older attachment are dropped.
  uint64_t Generation() const { return generation_; }

  // What this connection asked of the server so far, for diagnostics and benchmarks.
  struct Contagem {
    uint64_t transacoes = 0;  // transactions started
    uint64_t preparos = 0;    // statement texts prepared
  };
  const Contagem& Uso() const { return uso_; }
  void ContarPreparo() { ++uso_.preparos; }

  // Whether this attachment's arrays go as batches: decided at its first array (db/firebird/lote.cpp)
  // and kept until the next connect.
  const std::optional<bool>& LotesDecididos() const { return lotes_; }
  void DecidirLotes(bool lotes) { lotes_ = lotes; }
  // True when arrays on this connection go as batches (connects when needed).
  bool ArraysEmLotes();

 private:
  friend class Transaction;
  Firebird::IAttachment* Conectar(const std::string& alvo);
  Firebird::IAttachment* attachment_ = nullptr;
  uint64_t generation_ = 0;
  Contagem uso_;
  std::optional<bool> lotes_;
  std::set<Transaction*> transactions_;
};

// The client library's version as major * 10 + minor (30 for Debian's Firebird 3 one, 50 for 5.0).
int VersaoDoCliente();

class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();  // rolls back what was not committed
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void StartTransaction();
  void Commit();
  void Rollback();
  void CommitRetaining();
  void RollbackRetaining();
  bool Active() const { return static_cast<bool>(handle_); }
  Connection& GetConnection() { return connection_; }
  Firebird::ITransaction* Handle() const { return handle_.get(); }

  // Read-committed, wait with the connection's lock timeout.
  static Ref<Firebird::ITransaction> StartOn(Connection& c, bool readOnly);

 private:
  friend class Connection;
  void Drop();  // the attachment went away
  Connection& connection_;
  Ref<Firebird::ITransaction> handle_;
};

}  // namespace quib::fb
