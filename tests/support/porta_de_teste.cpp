/*
 * Runs a loopback listener on its own thread that either holds accepted clients silently or relays
 * each one to a fresh connection to the destination. The constructor binds the port, creates a
 * stop pipe and starts Rodar; Cortar and the destructor reach that thread only through single
 * bytes on the pipe, 'c' to drop the current links and 'x' to end. Congelar sets an atomic that
 * Rodar reads on every pass, and two mutex and condition pairs let callers wait for cuts and for
 * accepted clients.
 */
#include "porta_de_teste.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace quib::teste {

PortaDeTeste::PortaDeTeste() : PortaDeTeste("", 0) {}

PortaDeTeste::PortaDeTeste(const std::string& hostDestino, int portaDestino)
    : hostDestino_(hostDestino), portaDestino_(portaDestino) {
  escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t tamanho = sizeof endereco;
  // Binding to port 0 lets the kernel choose a free port, which getsockname then reads back into
  // endereco.
  if (escuta_ < 0 || ::bind(escuta_, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
      ::listen(escuta_, 16) != 0 || ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0 ||
      ::pipe2(parar_, O_CLOEXEC) != 0)
    throw std::runtime_error("PortaDeTeste: não foi possível abrir a porta");
  porta_ = ntohs(endereco.sin_port);
  // The thread starts last, after every descriptor it uses is open.
  thread_ = std::thread([this] { Rodar(); });
}

PortaDeTeste::~PortaDeTeste() {
  // Any byte other than 'c' ends the loop; join comes before the closes so the thread never polls
  // a closed descriptor.
  [[maybe_unused]] ssize_t n = ::write(parar_[1], "x", 1);
  thread_.join();
  ::close(escuta_);
  ::close(parar_[0]);
  ::close(parar_[1]);
}

void PortaDeTeste::Cortar() {
  std::unique_lock<std::mutex> trava(mutex_);
  // Each call takes a ticket number and waits until Rodar has done that many cuts; the wait gives
  // up after five seconds.
  const int pedido = ++cortes_pedidos_;
  [[maybe_unused]] ssize_t n = ::write(parar_[1], "c", 1);
  cortado_.wait_for(trava, std::chrono::seconds(5), [&] { return cortes_feitos_ >= pedido; });
}

bool PortaDeTeste::EsperarCliente(std::chrono::milliseconds limite) {
  std::unique_lock<std::mutex> g(trava_);
  // clientes_ only grows, so this is true once any client has connected since construction, not
  // only one arriving now.
  return aceitou_.wait_for(g, limite, [this] { return clientes_ > 0; });
}

void PortaDeTeste::Rodar() {
  // Pairs (client, server); a silent port keeps its clients with -1 as the server.
  std::vector<std::pair<int, int>> pares;
  for (;;) {
    std::vector<pollfd> fds{{parar_[0], POLLIN, 0}, {escuta_, POLLIN, 0}};
    // Read on every pass, so a freeze stops the relay within one poll period; while frozen the
    // client sockets are not polled and their data stays in the kernel buffers.
    const bool repassar = !hostDestino_.empty() && !congelada_;
    std::vector<size_t> parDe;  // the pair of each polled socket
    if (repassar) {
      for (size_t p = 0; p < pares.size(); ++p) {
        if (pares[p].first < 0) continue;
        fds.push_back({pares[p].first, POLLIN, 0});
        fds.push_back({pares[p].second, POLLIN, 0});
        parDe.push_back(p);
        parDe.push_back(p);
      }
    }
    // A short poll so a freeze takes effect while data is waiting.
    if (::poll(fds.data(), fds.size(), 50) < 0) continue;
    if (fds[0].revents) {
      char sinal = 'x';
      // A failed read or the destructor's 'x' ends the loop; a 'c' closes every open pair and
      // marks it -1 so later passes skip it.
      if (::read(parar_[0], &sinal, 1) != 1 || sinal != 'c') break;
      for (auto& par : pares) {
        if (par.first >= 0) ::close(par.first);
        if (par.second >= 0) ::close(par.second);
        par = {-1, -1};
      }
      std::lock_guard<std::mutex> trava(mutex_);
      ++cortes_feitos_;
      cortado_.notify_all();
      continue;
    }
    if (fds[1].revents & POLLIN) {
      int cliente = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
      if (cliente >= 0) {
        int servidor = -1;
        if (!hostDestino_.empty()) {
          servidor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
          sockaddr_in destino{};
          destino.sin_family = AF_INET;
          destino.sin_port = htons(static_cast<uint16_t>(portaDestino_));
          ::inet_pton(AF_INET, hostDestino_.c_str(), &destino.sin_addr);
          ::connect(servidor, reinterpret_cast<sockaddr*>(&destino), sizeof destino);
        }
        pares.emplace_back(cliente, servidor);
        std::lock_guard<std::mutex> g(trava_);
        ++clientes_;
        aceitou_.notify_all();
      }
    }
    if (!repassar) continue;
    for (size_t i = 2; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      auto& par = pares[parDe[i - 2]];
      if (par.first < 0) continue;
      const int de = fds[i].fd, para = de == par.first ? par.second : par.first;
      char buffer[65536];
      ssize_t n = ::read(de, buffer, sizeof buffer);
      if (n <= 0) {
        ::close(par.first);
        ::close(par.second);
        par = {-1, -1};
        continue;
      }
      for (ssize_t enviado = 0; enviado < n;) {
        ssize_t k = ::write(para, buffer + enviado, static_cast<size_t>(n - enviado));
        if (k <= 0) break;
        enviado += k;
      }
    }
  }
  for (auto [cliente, servidor] : pares) {
    if (cliente >= 0) ::close(cliente);
    if (servidor >= 0) ::close(servidor);
  }
}

}  // namespace quib::teste
