#pragma once
// A loopback TCP port for connection tests. Without a destination it accepts and never answers.
// With one it relays both ways until Congelar(); from then on nothing passes either way while
// the sockets stay open: a server that stops answering. Cortar() closes the links open now (a
// link that drops), and later connections are relayed again.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quib::teste {

class PortaDeTeste {
 public:
  PortaDeTeste();
  PortaDeTeste(const std::string& hostDestino, int portaDestino);
  ~PortaDeTeste();
  PortaDeTeste(const PortaDeTeste&) = delete;
  PortaDeTeste& operator=(const PortaDeTeste&) = delete;

  int Porta() const { return porta_; }
  // "127.0.0.1/<porta>", as a Firebird server name.
  std::string Servidor() const { return "127.0.0.1/" + std::to_string(porta_); }
  void Congelar() { congelada_ = true; }
  // Returns once the links are closed (at most a few seconds).
  void Cortar();
  // Waits up to `limite` for a client to have connected; false when none did.
  bool EsperarCliente(std::chrono::milliseconds limite);

 private:
  void Rodar();

  std::string hostDestino_;
  int portaDestino_ = 0;
  int escuta_ = -1, porta_ = 0;
  int parar_[2] = {-1, -1};
  std::atomic<bool> congelada_{false};
  std::mutex mutex_;
  std::condition_variable cortado_;
  int cortes_pedidos_ = 0, cortes_feitos_ = 0;
  std::mutex trava_;
  std::condition_variable aceitou_;
  int clientes_ = 0;
  std::thread thread_;
};

}  // namespace quib::teste
