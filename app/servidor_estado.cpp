/*
 * Serves this process's state over HTTP. ServidorEstado owns a QHttpServer and, as its child, a
 * TcpServidorLimitado that listens. It routes three paths to renderings of whatever its Fonte
 * returns, and binds the HTTP server to the socket only once listening succeeds. The limited
 * server counts open connections and aborts any that is over the connection limit, over its byte
 * budget or idle too long. One program-wide instance lives in a function-local static:
 * IniciarServidorEstado replaces it and PararServidorEstado destroys it.
 */
#include "app/servidor_estado.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QTcpSocket>
#include <QTimer>

#include "plataforma/arquivo_log.h"
#include "plataforma/janela.h"
#include "sync/estado_fontes.h"
#include "sync/estado_saida.h"

namespace quib {
namespace {

using Metodo = QHttpServerRequest::Method;

// Answers of the page, the JSON and the metrics: no cache, their own type.
QHttpServerResponse Resposta(const QHttpServerRequest& pedido, const std::string& corpo, const char* tipo) {
  // Every route answers any method other than GET or HEAD with 405 and an Allow header.
  if (pedido.method() != Metodo::Get && pedido.method() != Metodo::Head) {
    QHttpServerResponse r("text/plain; charset=utf-8", "Método não permitido\n",
                          QHttpServerResponse::StatusCode::MethodNotAllowed);
    r.setHeader("Allow", "GET, HEAD");
    return r;
  }
  // HEAD gets the same type and headers as GET, but an empty body.
  const QByteArray bytes = pedido.method() == Metodo::Head ? QByteArray() : QByteArray::fromStdString(corpo);
  QHttpServerResponse r(tipo, bytes);
  r.setHeader("Cache-Control", "no-store");
  r.setHeader("X-Content-Type-Options", "nosniff");
  return r;
}

}  // namespace

TcpServidorLimitado::TcpServidorLimitado(LimitesServidorEstado limites, QObject* pai)
    : QTcpServer(pai), limites_(limites) {}

void TcpServidorLimitado::incomingConnection(qintptr descritor) {
  auto* socket = new QTcpSocket(this);
  // At the limit, e.g. a 33rd connection while 32 are open with the defaults, the socket is
  // aborted. abertas_ is not raised here, and the destroyed handler is not yet connected, so the
  // count stays right.
  if (!socket->setSocketDescriptor(descritor) || abertas_ >= limites_.conexoes) {
    socket->abort();
    socket->deleteLater();
    return;
  }
  ++abertas_;
  auto* ocioso = new QTimer(socket);
  ocioso->setSingleShot(true);
  ocioso->setInterval(limites_.msOcioso);
  // Shared by the read handler's copies, this counter keeps the running total across reads.
  auto recebidos = std::make_shared<qint64>(0);
  // Connected before the HTTP server's own handlers, so they run first on each read.
  // Cut: closed at once and gone with the next turn of the loop (the HTTP server's own handlers
  // may still be on the stack).
  const auto cortar = [socket] {
    socket->abort();
    socket->deleteLater();
  };
  connect(socket, &QTcpSocket::readyRead, socket, [socket, ocioso, recebidos, cortar, max = limites_.bytesPorConexao] {
    *recebidos += socket->bytesAvailable();
    // The total counts across all reads: with the default 16384, a connection is cut once its
    // bytes add up to 16385, however small each read was.
    if (*recebidos > max) return cortar();
    // Each read restarts the idle countdown, so only silence for msOcioso cuts the connection.
    ocioso->start();
  });
  connect(ocioso, &QTimer::timeout, socket, cortar);
  connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  // Pairs with the increment above, whichever path (disconnect, cut or idle) deletes the socket.
  connect(socket, &QObject::destroyed, this, [this] { --abertas_; });
  ocioso->start();
  // Handed over only after the limit handlers are connected, so they see each read before the HTTP
  // server does.
  addPendingConnection(socket);
}

ServidorEstado::ServidorEstado(Fonte fonte, LimitesServidorEstado limites)
    : fonte_(fonte ? std::move(fonte) : Fonte(&EstadoDoProcesso)), http_(std::make_unique<QHttpServer>()) {
  // Parented to the QHttpServer, so it is deleted when http_ is.
  tcp_ = new TcpServidorLimitado(limites, http_.get());
  Rotas();
}

ServidorEstado::~ServidorEstado() = default;

void ServidorEstado::Rotas() {
  http_->route("/", [this](const QHttpServerRequest& pedido) {
    // Each request calls fonte_ afresh; the page also shows the log's last lines.
    return Resposta(pedido, PaginaDeEstado(fonte_(), ArquivoDeLog().UltimasLinhas()), "text/html; charset=utf-8");
  });
  http_->route("/estado.json", [this](const QHttpServerRequest& pedido) {
    return Resposta(pedido, EstadoEmJson(fonte_()), "application/json");
  });
  http_->route("/metrics", [this](const QHttpServerRequest& pedido) {
    return Resposta(pedido, EstadoEmMetricas(fonte_()), "text/plain; version=0.0.4; charset=utf-8");
  });
}

bool ServidorEstado::Ouvir(const std::string& endereco, int porta) {
  QHostAddress onde;
  // setAddress parses only literal addresses, so a host name fails here and is reported in erro_.
  if (!onde.setAddress(QString::fromStdString(endereco))) {
    erro_ = "endereço inválido: " + endereco;
    return false;
  }
  // With porta 0 the system picks a free port, which Porta() then reports.
  if (!tcp_->listen(onde, static_cast<quint16>(porta))) {
    erro_ = tcp_->errorString().toStdString();
    return false;
  }
  http_->bind(tcp_);
  return true;
}

int ServidorEstado::Porta() const { return tcp_->serverPort(); }

namespace {
std::unique_ptr<ServidorEstado>& ServidorDoPrograma() {
  static std::unique_ptr<ServidorEstado> servidor;
  return servidor;
}
}  // namespace

void PararServidorEstado() { ServidorDoPrograma().reset(); }

void IniciarServidorEstado(int porta, const std::string& endereco) {
  std::unique_ptr<ServidorEstado>& servidor = ServidorDoPrograma();
  // The old server is destroyed before the new one listens, so a restart can take the same port
  // again.
  servidor.reset();
  if (porta == 0) return;  // turned off in the settings
  auto novo = std::make_unique<ServidorEstado>([] {
    TFontesEstado f = FontesDoProcesso();
    f.emExecucao = true;  // this copy serves the page
    return MontarEstado(f);
  });
  // On failure novo is dropped, the slot stays empty and the program carries on.
  if (!novo->Ouvir(endereco, porta)) {
    JanelaAtual().AddLog("Página de estado desligada: " + endereco + ":" + std::to_string(porta) + " — " + novo->Erro(),
                         false);
    return;
  }
  // Uses novo->Porta(), so the line shows the port actually bound.
  JanelaAtual().AddLog("Página de estado em http://" + endereco + ":" + std::to_string(novo->Porta()) + "/", false);
  servidor = std::move(novo);
}

}  // namespace quib
