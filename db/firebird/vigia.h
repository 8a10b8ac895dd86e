#pragma once
// The stall bound: a client call that waits longer than its connection's StallSeconds has its
// attachment aborted from a watchdog thread, so a server that stops answering cannot hold a run.
// Calls are watched while a ChamadasDe names the connection on the calling thread (the query
// and transaction layer set it around their work).
#include <memory>
#include <string>

namespace quib::fb {

class Connection;

class ChamadasDe {
 public:
  explicit ChamadasDe(Connection& conexao);
  ~ChamadasDe();
  ChamadasDe(const ChamadasDe&) = delete;
  ChamadasDe& operator=(const ChamadasDe&) = delete;

 private:
  Connection* anterior_;
};

// One client call under the bound of the thread's connection; inert when there is none.
class VigiaChamada {
 public:
  VigiaChamada();
  ~VigiaChamada();
  VigiaChamada(const VigiaChamada&) = delete;
  VigiaChamada& operator=(const VigiaChamada&) = delete;
  // The bound passed and the attachment was aborted: the text of the error to report then.
  bool Disparou() const;
  std::string MensagemTempoEsgotado() const;

  struct Registro;

 private:
  std::shared_ptr<Registro> registro_;
};

}  // namespace quib::fb
