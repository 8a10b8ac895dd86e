#include "db/firebird/conexao.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>

#include "db/firebird/cliente.h"
#include "db/firebird/espera_conexao.h"
#include "db/firebird/lote.h"
#include "plataforma/ao_sair.h"
#include "plataforma/parada.h"

namespace quib::fb {

using namespace Firebird;
using cliente::Chamar;

Connection::~Connection() {
  try {
    Close();
  } catch (...) {
  }
}

std::string Connection::ConnectionString() const {
  return Server.empty() ? Database : Server + ":" + Database;
}

std::string Connection::Describe() const {
  return "o banco" + (Description.empty() ? std::string() : " da " + Description) + " (servidor " +
         (Server.empty() ? std::string("local") : Server) + ", banco " + Database + ")";
}

namespace {

// isc_dpb_set_bind of Firebird 4 and later, also for a build on Firebird 3's headers.
constexpr unsigned char kDpbTiposAntigos = 93;

// What an attach reads, copied for the thread that makes it.
struct Parametros {
  std::string alvo, usuario, senha, caracteres;
  int tempoConexao;
  std::string descricao;  // "banco da loja (servidor S, banco D)", for the timeout's message
};

std::mutex gTravaEspera;
std::function<void()> gAoAguardar;
thread_local std::set<const Connection*> tConectando;

IAttachment* Anexar(const Parametros& p) {
  const auto inicio = std::chrono::steady_clock::now();
  try {
    return Chamar([&](ThrowStatusWrapper* st) {
      Descartavel<IXpbBuilder> dpb(cliente::Util()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0));
      dpb->insertString(st, isc_dpb_user_name, p.usuario.c_str());
      dpb->insertString(st, isc_dpb_password, p.senha.c_str());
      dpb->insertString(st, isc_dpb_lc_ctype, p.caracteres.c_str());
      if (p.tempoConexao > 0) dpb->insertInt(st, isc_dpb_connect_timeout, p.tempoConexao);
      // Firebird 4 and later give CURRENT_TIMESTAMP with its time zone and some sums as INT128 or
      // DECFLOAT: this layer reads them as Firebird 3 gives them. Firebird 3 skips the item.
      dpb->insertString(st, kDpbTiposAntigos, "TIME ZONE TO LEGACY;INT128 TO LEGACY;DECFLOAT TO LEGACY");
      Ref<IProvider> prov(cliente::Master()->getDispatcher());
      return prov->attachDatabase(st, p.alvo.c_str(), dpb->getBufferLength(st), dpb->getBuffer(st));
    });
  } catch (const ErroBanco& e) {
    // A listener that accepts and never answers ends at the connect timeout: say so, and where.
    const auto decorrido = std::chrono::steady_clock::now() - inicio;
    if (p.tempoConexao > 0 && decorrido >= std::chrono::seconds(p.tempoConexao))
      throw ErroBanco("Tempo esgotado: não foi possível conectar ao " + p.descricao + " em " +
                          std::to_string(p.tempoConexao) + " s (" + e.what() + ")",
                      e.CodigoGds());
    throw;
  }
}

void Desligar(IAttachment* att) {
  try {
    Chamar([&](ThrowStatusWrapper* st) { att->detach(st); });
  } catch (const ErroBanco&) {
    att->release();
  }
}

// The attach on a worker thread while this thread runs `aoAguardar` every step; the attachment
// is then this thread's alone.
IAttachment* AnexarAguardando(const Parametros& p, const std::function<void()>& aoAguardar) {
  // The future's end waits for the worker on every way out.
  auto tarefa = std::async(std::launch::async, [p] { return Anexar(p); });
  while (tarefa.wait_for(kPassoDaEsperaDeConexao) != std::future_status::ready) {
    try {
      aoAguardar();
    } catch (...) {
      // An error of whatever ran meanwhile is not the connect's: the attach is awaited, and
      // let go, before that error goes on.
      try {
        Desligar(tarefa.get());
      } catch (const ErroBanco&) {  // the connect failed as well
      }
      throw;
    }
  }
  return tarefa.get();
}

}  // namespace

void DefinirEsperaDeConexao(std::function<void()> aoAguardar) {
  std::lock_guard<std::mutex> g(gTravaEspera);
  gAoAguardar = std::move(aoAguardar);
}

void Connection::Open() {
  if (Connected()) return;
  // A connect that lets events through meanwhile must not be started again by one of them.
  if (tConectando.count(this)) throw ErroBanco("Conexão com " + Describe() + " já em andamento");
  if (BeforeConnect) BeforeConnect(*this);
  EsperaQueAParadaEncerra espera;  // nothing is written while a connect waits
  attachment_ = Conectar(ConnectionString());
  lotes_.reset();
  ++generation_;
}

IAttachment* Connection::Conectar(const std::string& alvo) {
  const Parametros p{alvo, User_Name, Password, CharacterSet, ConnectTimeoutSeconds, Describe().substr(2)};
  std::function<void()> aoAguardar;
  {
    std::lock_guard<std::mutex> g(gTravaEspera);
    aoAguardar = gAoAguardar;
  }
  if (!aoAguardar) return Anexar(p);
  tConectando.insert(this);
  AoSair fim([this] { tConectando.erase(this); });
  return AnexarAguardando(p, aoAguardar);
}

Connection::Identity Connection::DatabaseIdentity() {
  EnsureConnected();
  ChamadasDe chamadas(*this);
  const unsigned char pedido[] = {isc_info_db_id, isc_info_end};
  unsigned char resposta[1024] = {};
  Chamar([&](ThrowStatusWrapper* st) {
    attachment_->getInfo(st, sizeof pedido, pedido, sizeof resposta, resposta);
  });
  // isc_info_db_id, a 2-byte length, a count, then counted strings: the file, then the site.
  Identity identidade;
  if (resposta[0] != isc_info_db_id) return identidade;
  const size_t tamanho = resposta[1] | resposta[2] << 8;
  const unsigned char* p = resposta + 3;
  const unsigned char* fim = p + std::min(tamanho, sizeof resposta - 3);
  if (p == fim) return identidade;
  unsigned quantos = *p++;
  std::string* destinos[] = {&identidade.file, &identidade.site};
  for (unsigned i = 0; i < quantos && i < 2 && p < fim; ++i) {
    const size_t declarado = *p++;
    const size_t n = std::min(declarado, static_cast<size_t>(fim - p));
    destinos[i]->assign(reinterpret_cast<const char*>(p), n);
    p += n;
  }
  return identidade;
}

bool Connection::ArraysEmLotes() {
  EnsureConnected();
  ChamadasDe chamadas(*this);
  return lote::Oferecido(*this);
}

int VersaoDoCliente() {
  const unsigned versao = cliente::Util()->getClientVersion();
  return static_cast<int>((versao >> 8) * 10 + (versao & 0xff));
}

void Connection::Close() {
  if (!Connected()) return;
  for (Transaction* t : transactions_) t->Drop();
  IAttachment* att = attachment_;
  attachment_ = nullptr;
  ++generation_;
  Desligar(att);
}

void Connection::DescartarSePerdida(long codigoGds) {
  if (ClassificarErro(codigoGds) == TipoErroBanco::LigacaoPerdida) Close();
}

// ---- Transaction ----

namespace {

// A transaction call that finds the link gone leaves the connection closed, as a statement's does,
// so the next use connects again instead of failing on the dead attachment.
template <typename F>
auto Vigiado(Connection& c, F&& f) {
  try {
    return f();
  } catch (const ErroBanco& e) {
    if (c.Connected()) c.DescartarSePerdida(e.CodigoGds());
    throw;
  }
}

}  // namespace

Transaction::Transaction(Connection& connection) : connection_(connection) {
  connection_.transactions_.insert(this);
}

Transaction::~Transaction() {
  try {
    if (Active()) Rollback();
  } catch (...) {
    Drop();
  }
  connection_.transactions_.erase(this);
}

Ref<ITransaction> Transaction::StartOn(Connection& c, bool readOnly) {
  c.EnsureConnected();
  ChamadasDe chamadas(c);
  ++c.uso_.transacoes;
  return Vigiado(c, [&] { return Chamar([&](ThrowStatusWrapper* st) {
    Descartavel<IXpbBuilder> tpb(cliente::Util()->getXpbBuilder(st, IXpbBuilder::TPB, nullptr, 0));
    tpb->insertTag(st, readOnly ? isc_tpb_read : isc_tpb_write);
    tpb->insertTag(st, isc_tpb_read_committed);
    tpb->insertTag(st, isc_tpb_rec_version);
    tpb->insertTag(st, isc_tpb_wait);
    tpb->insertInt(st, isc_tpb_lock_timeout, c.LockTimeoutSeconds);
    return Ref<ITransaction>(c.Attachment()->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st)));
  }); });
}

void Transaction::StartTransaction() {
  if (Active()) return;
  handle_ = StartOn(connection_, false);
}

void Transaction::Commit() {
  if (!Active()) return;
  ChamadasDe chamadas(connection_);
  // On failure the transaction stays active: the caller may still roll it back (unless the link is gone).
  Vigiado(connection_, [&] { Chamar([&](ThrowStatusWrapper* st) { handle_->commit(st); }); });
  handle_.Soltar();
}

void Transaction::Rollback() {
  if (!Active()) return;
  ChamadasDe chamadas(connection_);
  Ref<ITransaction> t = std::move(handle_);  // released here when the rollback fails
  Chamar([&](ThrowStatusWrapper* st) { t->rollback(st); });
  t.Soltar();
}

void Transaction::CommitRetaining() {
  if (!Active()) return;
  ChamadasDe chamadas(connection_);
  Vigiado(connection_, [&] { Chamar([&](ThrowStatusWrapper* st) { handle_->commitRetaining(st); }); });
}

void Transaction::RollbackRetaining() {
  if (!Active()) return;
  ChamadasDe chamadas(connection_);
  Vigiado(connection_, [&] { Chamar([&](ThrowStatusWrapper* st) { handle_->rollbackRetaining(st); }); });
}

void Transaction::Drop() {
  try {
    Rollback();
  } catch (const ErroBanco&) {
  }
}

}  // namespace quib::fb
