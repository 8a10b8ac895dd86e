#pragma once
// The latency proxy for benchmarks: started on a free loopback port in front of the server, it
// counts round trips (turns); stopped by its own process id.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <signal.h>
#include <unistd.h>

#include "banco_teste.h"

namespace quib::bench {

class ProxyLatencia {
 public:
  // Nothing when the script is missing (QUIB01_LATENCY_PROXY names another place). `outra` tells
  // apart several proxies of one process (another port and statistics file); `destino` is the
  // server's port.
  static std::optional<ProxyLatencia> Iniciar(const std::string& atrasoMs, int outra = 0,
                                              int destino = teste::PortaDeTeste()) {
    const char* env = std::getenv("QUIB01_LATENCY_PROXY");
    std::string script = env ? env : std::string(QUIB01_SOURCE_DIR) + "/../shared/tools/latency-proxy.py";
    if (!std::ifstream(script).good()) return std::nullopt;
    ProxyLatencia p;
    p.porta_ = 20000 + (getpid() * 4 + outra) % 20000;
    p.stats_ = teste::PastaDeBancos() + "/bench-proxy-" + std::to_string(getpid()) + "-" + std::to_string(outra) + ".json";
    std::string pid = p.stats_ + ".pid";
    std::string cmd = "python3 '" + script + "' " + std::to_string(p.porta_) + " " + std::to_string(destino) + " " +
                      atrasoMs + " --stats '" + p.stats_ + "' & echo $! > '" + pid + "'";
    if (std::system(cmd.c_str()) != 0) return std::nullopt;
    std::ifstream(pid) >> p.pid_;
    std::filesystem::remove(pid);
    return p;
  }
  ProxyLatencia(ProxyLatencia&& o) noexcept : porta_(o.porta_), pid_(o.pid_), stats_(std::move(o.stats_)) { o.pid_ = 0; }
  ProxyLatencia& operator=(ProxyLatencia&&) = delete;
  // The proxy writes its statistics once more when it stops: the file goes after it has gone.
  ~ProxyLatencia() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 100 && kill(pid_, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::filesystem::remove(stats_);
  }

  // "127.0.0.1/port": the server part of a connection string through the proxy.
  std::string Servidor() const { return "127.0.0.1/" + std::to_string(porta_); }

  // Connects to `banco` through the proxy until it listens (it starts in the background), at
  // most about 10 s; false when it never does.
  bool Aguardar(const teste::BancoDeTeste& banco) const {
    for (int tentativa = 0; tentativa < 50; ++tentativa) {
      try {
        fb::Connection c;
        banco.Configurar(c);
        c.Server = Servidor();
        c.Open();
        return true;
      } catch (const std::exception&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
    }
    return false;
  }

  // Round trips so far. The proxy rewrites its statistics once a second: waits for a write
  // made after this call.
  long Voltas() const {
    auto pedido = std::filesystem::file_time_type::clock::now();
    for (int i = 0; i < 100; ++i) {
      std::error_code ec;
      auto escrito = std::filesystem::last_write_time(stats_, ec);
      if (!ec && escrito > pedido) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream in(stats_);
    std::string s((std::istreambuf_iterator<char>(in)), {});
    auto p = s.find("\"turns\":");
    return p == std::string::npos ? -1 : std::stol(s.substr(p + 8));
  }

 private:
  ProxyLatencia() = default;
  int porta_ = 0;
  pid_t pid_ = 0;
  std::string stats_;
};

}  // namespace quib::bench
