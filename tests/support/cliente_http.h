#pragma once
// A plain HTTP/1.1 client over a loopback socket, for the tests and benchmarks that ask the
// status page: raw requests (also malformed ones) and the answer as the server wrote it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace quib::teste {

// A port nobody listens on now (the kernel's pick for a socket bound to port 0).
inline int PortaLivre() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  return ntohs(a.sin_port);
}

// A connected socket to 127.0.0.1:porta, -1 when refused.
inline int ConectarNaPorta(int porta) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(porta));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(s);
    return -1;
  }
  timeval espera{30, 0};  // a loaded machine answers slowly; a hung server fails the test
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
  return s;
}

// Sends `pedido` whole and reads until the server closes: the raw answer ("" when none).
inline std::string Trocar(int porta, const std::string& pedido) {
  const int s = ConectarNaPorta(porta);
  if (s < 0) return "";
  for (size_t enviado = 0; enviado < pedido.size();) {
    const ssize_t n = ::send(s, pedido.data() + enviado, pedido.size() - enviado, MSG_NOSIGNAL);
    if (n <= 0) break;
    enviado += static_cast<size_t>(n);
  }
  std::string resposta;
  char bloco[4096];
  for (ssize_t n; (n = ::recv(s, bloco, sizeof bloco, 0)) > 0;) resposta.append(bloco, static_cast<size_t>(n));
  ::close(s);
  return resposta;
}

struct RespostaHttp {
  int status = 0;
  std::string cabecalhos, corpo;
};

inline RespostaHttp Pedir(int porta, const std::string& metodo, const std::string& caminho) {
  const std::string bruta =
      Trocar(porta, metodo + " " + caminho + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  RespostaHttp r;
  const size_t fim = bruta.find("\r\n\r\n");
  if (bruta.rfind("HTTP/1.", 0) != 0 || fim == std::string::npos) return r;
  r.status = std::stoi(bruta.substr(9, 3));
  r.cabecalhos = bruta.substr(0, fim);
  r.corpo = bruta.substr(fim + 4);
  return r;
}

}  // namespace quib::teste
