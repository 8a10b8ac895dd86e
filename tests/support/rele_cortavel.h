#pragma once
// A loopback TCP port for connection tests. Without a destination it accepts and never answers.
// With one it relays to the test server, and a test cuts it at a chosen moment: now, after the
// k-th request, or at the first request for which a condition holds (the condition runs on the
// relay's thread before that request passes, while the client waits for it: whatever the client
// did before is already done at the server). A cut closes every connection and refuses new ones
// until Religar(). Congelar() lets nothing pass either way from then on while the connections stay
// open: a server that stops answering.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace quib::teste {

class ReleCortavel {
 public:
  // Where the cut falls relative to the request that triggers it.
  enum class Corte {
    AntesDoPedido,  // the request never reaches the server
    SemResposta,    // the server runs the request; its answer never reaches the client
  };

  ReleCortavel();  // accepts and never answers
  ReleCortavel(const std::string& hostDestino, int portaDestino);
  ~ReleCortavel();
  ReleCortavel(const ReleCortavel&) = delete;
  ReleCortavel& operator=(const ReleCortavel&) = delete;

  int Porta() const { return porta_; }
  // "127.0.0.1/<porta>", as a Firebird server name.
  std::string Servidor() const { return "127.0.0.1/" + std::to_string(porta_); }

  // Returns once the connections are closed (at most a few seconds).
  void Cortar();
  void CortarAposPedidos(uint64_t k, Corte corte = Corte::AntesDoPedido);
  void CortarQuando(std::function<bool()> condicao, Corte corte = Corte::AntesDoPedido);
  void Religar();
  bool Cortado() const { return cortado_; }
  void Congelar();
  // Requests (client writes) relayed since the relay started.
  uint64_t Pedidos() const { return pedidos_; }
  // Waits up to `limite` for a client to have connected; false when none did.
  bool EsperarCliente(std::chrono::milliseconds limite);

 private:
  void Rodar();
  bool DeveCortar(Corte& corte);
  void Acordar(char motivo);

  std::string hostDestino_;
  int portaDestino_ = 0;
  int escuta_ = -1, porta_ = 0;
  int parar_[2] = {-1, -1};
  std::atomic<bool> cortado_{false}, cortarJa_{false}, congelado_{false};
  std::atomic<uint64_t> pedidos_{0};
  std::mutex mutex_;  // guards the armed condition and the counts below
  std::condition_variable mudou_;
  std::function<bool()> condicao_;
  Corte corte_ = Corte::AntesDoPedido;
  uint64_t cortesFeitos_ = 0;
  int clientes_ = 0;
  std::thread thread_;
};

}  // namespace quib::teste
