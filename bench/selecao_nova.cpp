// Round trips of a SELECT text the connection has not prepared yet, through the latency proxy:
// the toolkit's AbrirSQL beside the least the client API needs (start, prepare, open, fetch,
// close, commit), in the same run.
//
//   bench_selecao_nova [texts=20] [one-way delay ms for the proxy=0]
#include <firebird/Interface.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "banco_teste.h"
#include "db/bibliotecaDB.h"
#include "proxy_latencia.h"

using namespace quib;

namespace {

// The number makes each text one the connection has not prepared. quem keeps the two ways from
// sharing texts.
std::string Texto(int i, const char* quem) {
  return "select " + std::to_string(i) + " as N, '" + quem + "' as Q from RDB$DATABASE";
}

// One query object is reused, so any gain comes only from the toolkit's own handling of a new
// text.
void Toolkit(Connection& con, int n) {
  auto q = CriarQuery(con);
  for (int i = 0; i < n; ++i)
    if (!AbrirSQL(*q, Texto(i, "toolkit"), true)) {
      std::fprintf(stderr, "selection failed\n");
      std::exit(1);
    }
}

// Attaches once, then for each text: start a transaction, prepare with metadata prefetched, open,
// fetch to the end, close, free, commit. ThrowStatusWrapper turns any error into an exception.
void Minimo(const std::string& alvo, int n) {
  using namespace Firebird;
  IMaster* master = fb_get_master_interface();
  ThrowStatusWrapper st(master->getStatus());
  IProvider* prov = master->getDispatcher();
  IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
  dpb->insertString(&st, isc_dpb_user_name, teste::UsuarioDeTeste().c_str());
  dpb->insertString(&st, isc_dpb_password, teste::SenhaDeTeste().c_str());
  dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
  IAttachment* att = prov->attachDatabase(&st, alvo.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
  for (int i = 0; i < n; ++i) {
    ITransaction* tra = att->startTransaction(&st, 0, nullptr);
    IStatement* stmt = att->prepare(&st, tra, 0, Texto(i, "minimo").c_str(), SQL_DIALECT_V6,
                                    IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* out = stmt->getOutputMetadata(&st);
    // The buffer holds one whole output message, as its metadata sizes it.
    std::string linha(out->getMessageLength(&st), '\0');
    IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, out, 0);
    while (rs->fetchNext(&st, linha.data()) == IStatus::RESULT_OK) {
    }
    rs->close(&st);
    out->release();
    stmt->free(&st);
    tra->commit(&st);
  }
  att->detach(&st);
  prov->release();
  // The builder is disposed after detach, so its buffer is not needed once the attachment is made.
  dpb->dispose();
}

}  // namespace

int main(int argc, char** argv) {
  char* fim = nullptr;
  const int n = argc > 1 ? static_cast<int>(std::strtol(argv[1], &fim, 10)) : 20;
  // The count must be a positive whole number, and a given delay must not be negative.
  if (argc > 3 || n <= 0 || (fim && *fim) || (argc > 2 && std::atof(argv[2]) < 0)) {
    std::fprintf(stderr, "usage: bench_selecao_nova [texts=20] [one-way delay ms for the proxy=0]\n");
    return 2;
  }
  const std::string atraso = argc > 2 ? argv[2] : "0";
  auto banco = teste::NovoBancoDeTeste("bench-selecao");
  auto proxy = bench::ProxyLatencia::Iniciar(atraso);
  if (!proxy) {
    std::printf("latency proxy not found (QUIB01_LATENCY_PROXY): round trips not measured\n");
    return 1;
  }
  Connection con;
  banco.Configurar(con);
  con.Server = proxy->Servidor();
  // Up to 51 tries, 100 ms apart, so about 5 s for the proxy to start listening.
  for (int tentativa = 0;; ++tentativa) {  // until the proxy listens
    try {
      con.Open();
      break;
    } catch (const fb::ErroBanco&) {
      if (tentativa == 50) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  // The differences between the samples are each way's round trips. The close, counted between v1
  // and v2, is left out of both.
  long v0 = proxy->Voltas();
  Toolkit(con, n);
  long v1 = proxy->Voltas();
  con.Close();
  long v2 = proxy->Voltas();
  // Same database, reached as "server:path" through the proxy.
  Minimo(proxy->Servidor() + ":" + banco.caminho, n);
  long v3 = proxy->Voltas();
  // The minimal way's figure includes its attach and detach, spread over the texts.
  std::printf("new SELECT texts: %d through the proxy\n", n);
  std::printf("round trips per new text: toolkit AbrirSQL %.2f, client API minimum %.2f (attach included)\n",
              (v1 - v0) / static_cast<double>(n), (v3 - v2) / static_cast<double>(n));
  return 0;
}
