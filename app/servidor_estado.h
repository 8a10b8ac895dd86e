#pragma once
// The status page of a running copy: read-only HTTP on the address and port of the settings
// (loopback by default), served by Qt's QHttpServer on the event loop. `/` a small page in
// Portuguese, `/estado.json` what `quib01 estado --json` prints, `/metrics` Prometheus text.
// GET and HEAD only. The listening socket is ours: it bounds the open connections, the bytes a
// connection may send and how long it may stay idle, which QHttpServer itself does not.
// Every answer comes from the state this process keeps (EstadoDoProcesso): no database is read.
#include <QHttpServer>
#include <QTcpServer>
#include <functional>
#include <memory>
#include <string>

#include "sync/estado_loja.h"

namespace quib {

struct LimitesServidorEstado {
  int conexoes = 32;             // open at once; one more is closed at once
  qint64 bytesPorConexao = 16384;  // what a connection may send in all (a request is a few hundred)
  int msOcioso = 10000;          // a connection that sends nothing for this long is closed
};

// The listening socket with the bounds.
class TcpServidorLimitado : public QTcpServer {
  Q_OBJECT
 public:
  explicit TcpServidorLimitado(LimitesServidorEstado limites, QObject* pai = nullptr);
  int ConexoesAbertas() const { return abertas_; }

 protected:
  void incomingConnection(qintptr descritor) override;

 private:
  LimitesServidorEstado limites_;
  int abertas_ = 0;
};

class ServidorEstado {
 public:
  using Fonte = std::function<TEstadoLoja()>;
  explicit ServidorEstado(Fonte fonte = {}, LimitesServidorEstado limites = {});
  ~ServidorEstado();

  // Listens on endereco:porta (porta 0 here takes a free port, for tests). False, with Erro(),
  // when the address is not one or the port is taken.
  bool Ouvir(const std::string& endereco, int porta);
  int Porta() const;
  const std::string& Erro() const { return erro_; }

 private:
  void Rotas();
  Fonte fonte_;
  std::unique_ptr<QHttpServer> http_;
  TcpServidorLimitado* tcp_ = nullptr;  // owned by http_
  std::string erro_;
};

// The page, the JSON and the metrics of a state (the page with the last log lines).
std::string PaginaDeEstado(const TEstadoLoja& estado, const std::vector<std::string>& ultimasLinhas);

// Starts the page of this copy as the settings (or --porta-estado) say: one log line saying where,
// or why not (a taken port does not stop the program). Kept until the program ends.
void IniciarServidorEstado(int porta, const std::string& endereco);

// Closes it (before the application object goes).
void PararServidorEstado();

}  // namespace quib
