/*
 * A loopback TCP relay that a test can cut, freeze or leave unanswered, driven by one background
 * thread that the constructor starts and the destructor joins. Calls from the test thread set
 * atomic flags or arm a condition under mutex_, then write one byte into the parar_ pipe so the
 * thread's poll wakes. Rodar goes back to its loop's top and applies the flags there. Counts that
 * tests wait on (cortesFeitos_, clientes_) change under mutex_ and are signalled through mudou_.
 * Any wake byte other than 'c' or 'w' ends the loop.
 */
#include "rele_cortavel.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace quib::teste {

// An empty host means accepted clients are kept with -1 as the server and nothing is ever relayed,
// so they wait forever for an answer.
ReleCortavel::ReleCortavel() : ReleCortavel("", 0) {}

ReleCortavel::ReleCortavel(const std::string& hostDestino, int portaDestino)
    : hostDestino_(hostDestino), portaDestino_(portaDestino) {
  escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  // sin_port stays zero from the value-initialisation, so bind takes any free port and getsockname
  // below reads back which one.
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t tamanho = sizeof endereco;
  if (escuta_ < 0 || ::bind(escuta_, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
      ::listen(escuta_, 16) != 0 || ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0 ||
      ::pipe2(parar_, O_CLOEXEC) != 0)
    throw std::runtime_error("ReleCortavel: não foi possível abrir a porta");
  porta_ = ntohs(endereco.sin_port);
  // Started last, because Rodar polls escuta_ and parar_[0] straight away.
  thread_ = std::thread([this] { Rodar(); });
}

ReleCortavel::~ReleCortavel() {
  // 'x' is neither 'c' nor 'w', so Rodar leaves its loop and closes the remaining pairs before
  // join returns.
  Acordar('x');
  thread_.join();
  ::close(escuta_);
  ::close(parar_[0]);
  ::close(parar_[1]);
}

void ReleCortavel::Acordar(char motivo) { [[maybe_unused]] ssize_t n = ::write(parar_[1], &motivo, 1); }

void ReleCortavel::Cortar() {
  // Only the relay thread raises cortesFeitos_, so waiting here would never end. A condition also
  // runs inside DeveCortar with mutex_ held, so locking here would block.
  if (std::this_thread::get_id() == thread_.get_id()) {  // from the relay's own thread: done at its loop's top
    cortado_ = true;
    cortarJa_ = true;
    return;
  }
  std::unique_lock trava(mutex_);
  // Waits for the next close after this call: with cortesFeitos_ at 2 it waits until it reaches 3.
  const uint64_t pedido = cortesFeitos_ + 1;
  cortado_ = true;  // new connections are refused from now on
  cortarJa_ = true;
  Acordar('c');
  // Gives up after 5 s and does not say whether the cut happened.
  mudou_.wait_for(trava, std::chrono::seconds(5), [&] { return cortesFeitos_ >= pedido; });
}

void ReleCortavel::Congelar() {
  // Rodar stops polling the pairs' sockets, so nothing is read either way. New clients are still
  // accepted.
  congelado_ = true;
  Acordar('w');
}

bool ReleCortavel::EsperarCliente(std::chrono::milliseconds limite) {
  std::unique_lock trava(mutex_);
  // clientes_ counts every client kept since start and is never reset, so after the first client
  // this is true at once.
  return mudou_.wait_for(trava, limite, [this] { return clientes_ > 0; });
}

void ReleCortavel::CortarAposPedidos(uint64_t k, Corte corte) {
  // With pedidos_ at 10 and k = 2, ultimo is 12: requests 11 and 12 pass, and request 13 (13 > 12)
  // triggers the cut.
  const uint64_t ultimo = pedidos_ + k;
  CortarQuando([this, ultimo] { return pedidos_ > ultimo; }, corte);
}

void ReleCortavel::CortarQuando(std::function<bool()> condicao, Corte corte) {
  std::lock_guard trava(mutex_);
  // Replaces any condition already armed; only one is armed at a time.
  condicao_ = std::move(condicao);
  corte_ = corte;
}

void ReleCortavel::Religar() {
  {
    std::lock_guard trava(mutex_);
    condicao_ = nullptr;
  }
  // A cut requested but not yet applied is dropped. cortado_ is cleared last, so new connections
  // are accepted only after that.
  cortarJa_ = false;
  cortado_ = false;
}

// The condition runs with mutex_ held, so it must not call CortarQuando, Religar or
// EsperarCliente.
bool ReleCortavel::DeveCortar(Corte& corte) {
  std::lock_guard trava(mutex_);
  if (!condicao_) return false;
  bool cortar = true;  // a condition that cannot be evaluated cuts: the test then sees it
  try {
    cortar = condicao_();
  } catch (...) {
  }
  if (cortar) {
    corte = corte_;
    // One-shot: once it fires, the condition is disarmed.
    condicao_ = nullptr;
  }
  return cortar;
}

namespace {

void EscreverTudo(int fd, const char* dados, ssize_t n) {
  for (ssize_t enviado = 0; enviado < n;) {
    ssize_t k = ::write(fd, dados + enviado, static_cast<size_t>(n - enviado));
    // A failed or zero-byte write silently drops the rest of the buffer.
    if (k <= 0) return;
    enviado += k;
  }
}

}  // namespace

void ReleCortavel::Rodar() {
  // (client, server); a port without a destination keeps its clients with -1 as the server.
  std::vector<std::pair<int, int>> pares;
  auto fecharTodos = [&] {
    // New connections are refused from here on.
    cortado_ = true;  // before the client can see its socket closed
    for (auto& [cliente, servidor] : pares) {
      if (cliente >= 0) ::close(cliente);
      if (servidor >= 0) ::close(servidor);
    }
    pares.clear();
    std::lock_guard trava(mutex_);
    // This is the count that Cortar waits on.
    ++cortesFeitos_;
    mudou_.notify_all();
  };
  for (;;) {
    // exchange clears the flag in the same step, so one request gives one close.
    if (cortarJa_.exchange(false)) fecharTodos();
    // fds[0] is the pipe and fds[1] the listener. Pair p follows with its client at 2+2p and its
    // server at 3+2p; the index arithmetic below depends on this order.
    std::vector<pollfd> fds{{parar_[0], POLLIN, 0}, {escuta_, POLLIN, 0}};
    const bool repassar = !hostDestino_.empty() && !congelado_;
    if (repassar) {
      for (auto [cliente, servidor] : pares) {
        fds.push_back({cliente, POLLIN, 0});
        fds.push_back({servidor, POLLIN, 0});
      }
    }
    // The 1 s timeout lets flags set without a wake byte (Religar, or a cut from the relay's own
    // thread) take effect. A poll error just retries.
    if (::poll(fds.data(), fds.size(), 1000) < 0) continue;
    if (fds[0].revents) {
      char c = 0;
      if (::read(parar_[0], &c, 1) == 1 && (c == 'c' || c == 'w')) continue;  // handled at the loop's top
      break;
    }
    if (fds[1].revents & POLLIN) {
      int cliente = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
      if (cliente >= 0 && cortado_) {
        ::close(cliente);  // the link is down: refused
      } else if (cliente >= 0 && hostDestino_.empty()) {
        pares.emplace_back(cliente, -1);
      } else if (cliente >= 0) {
        int servidor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in destino{};
        destino.sin_family = AF_INET;
        destino.sin_port = htons(static_cast<uint16_t>(portaDestino_));
        ::inet_pton(AF_INET, hostDestino_.c_str(), &destino.sin_addr);
        // This is a blocking connect on the relay thread; on failure the client is dropped.
        if (::connect(servidor, reinterpret_cast<sockaddr*>(&destino), sizeof destino) != 0) {
          ::close(cliente);
          ::close(servidor);
          cliente = -1;
        } else {
          pares.emplace_back(cliente, servidor);
        }
      }
      if (cliente >= 0 && !cortado_) {
        std::lock_guard trava(mutex_);
        ++clientes_;
        mudou_.notify_all();
      }
    }
    // Stops after a cut, since fecharTodos cleared pares and the remaining fds entries are stale.
    for (size_t i = 2; i < fds.size() && !cortado_; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      // For example, i = 5 gives p = 1 and is that pair's server socket.
      const size_t p = (i - 2) / 2;
      auto [cliente, servidor] = pares[p];
      // The pair was already closed earlier in this pass through its other socket.
      if (cliente < 0) continue;
      const bool doCliente = fds[i].fd == cliente;
      char buffer[65536];
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      // End of file or an error on either side closes both sockets; the pair is marked with -1 and
      // removed at the end of the pass.
      if (n <= 0) {
        ::close(cliente);
        ::close(servidor);
        pares[p] = {-1, -1};
        continue;
      }
      if (!doCliente) {
        EscreverTudo(cliente, buffer, n);
        continue;
      }
      // Counts client reads, so one request that arrives in two reads counts twice.
      ++pedidos_;
      Corte corte{};
      if (!DeveCortar(corte)) {
        EscreverTudo(servidor, buffer, n);
        continue;
      }
      // The request reaches the server; its first reply chunk (waited for up to 30 s) is read and
      // thrown away before everything closes.
      if (corte == Corte::SemResposta) {
        EscreverTudo(servidor, buffer, n);
        pollfd resposta{servidor, POLLIN, 0};
        if (::poll(&resposta, 1, 30000) > 0) [[maybe_unused]] ssize_t lido = ::read(servidor, buffer, sizeof buffer);
      }
      fecharTodos();
    }
    // Removal waits until after the scan so indices stay matched to fds.
    std::erase_if(pares, [](const auto& par) { return par.first < 0; });
  }
  // Reached only through the break.
  for (auto [cliente, servidor] : pares) {
    if (cliente >= 0) ::close(cliente);
    if (servidor >= 0) ::close(servidor);
  }
}

}  // namespace quib::teste
