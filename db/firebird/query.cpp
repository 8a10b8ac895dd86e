#include "db/firebird/query.h"

#include <algorithm>

#include "db/firebird/bloco_execute.h"
#include "db/firebird/cliente.h"
#include "db/firebird/lote.h"
#include "db/firebird/mensagem.h"
#include "plataforma/texto.h"

namespace quib::fb {

using namespace Firebird;
using cliente::Chamar;
using mensagem::Coluna;

namespace {

struct Preparado {
  Ref<IStatement> stmt;
  Ref<IMessageMetadata> in, out;
  std::vector<Coluna> entradas, saidas;
  unsigned tamanhoEntrada = 0, tamanhoSaida = 0;
  bool temCursor = false;
};

std::unique_ptr<Preparado> Preparar(Connection& con, ITransaction* tra, const std::string& texto) {
  auto p = std::make_unique<Preparado>();
  con.ContarPreparo();
  Chamar([&](ThrowStatusWrapper* st) {
    p->stmt.Reset(con.Attachment()->prepare(st, tra, 0, texto.c_str(), SQL_DIALECT_V6,
                                             IStatement::PREPARE_PREFETCH_METADATA));
    p->in.Reset(p->stmt->getInputMetadata(st));
    p->out.Reset(p->stmt->getOutputMetadata(st));
    p->tamanhoEntrada = p->in->getMessageLength(st);
    p->tamanhoSaida = p->out->getMessageLength(st);
    for (unsigned i = 0; i < p->in->getCount(st); ++i) p->entradas.push_back(mensagem::Descrever(st, p->in.get(), i));
    for (unsigned i = 0; i < p->out->getCount(st); ++i) p->saidas.push_back(mensagem::Descrever(st, p->out.get(), i));
    p->temCursor = (p->stmt->getFlags(st) & IStatement::FLAG_HAS_CURSOR) != 0;
  });
  return p;
}

// A transaction for one statement or one array: the query's own (started when needed) or a
// private one committed at the end. An array that takes several executes marks a savepoint first
// in the query's own transaction, so it stays all-or-nothing; one execute is atomic by itself
// and costs no savepoint round trips.
class Unidade {
 public:
  Unidade(Connection& con, Transaction* explicita, bool leitura) : con_(con), explicita_(explicita) {
    if (explicita_) {
      explicita_->StartTransaction();
      tra_ = explicita_->Handle();
    } else {
      propria_ = Transaction::StartOn(con_, leitura);
      tra_ = propria_.get();
    }
  }
  ~Unidade() {
    if (!concluida_) Desfazer();
  }
  ITransaction* Handle() const { return tra_; }
  // Before an execute that leaves part of the unit to later executes.
  void MarcarAntesDeVarias() {
    if (!explicita_ || marcada_) return;
    Executar("SAVEPOINT QUIB_LOTE");
    marcada_ = true;
  }
  void Terminar() {
    if (explicita_) {
      if (marcada_) Executar("RELEASE SAVEPOINT QUIB_LOTE");
    } else {
      Chamar([&](ThrowStatusWrapper* st) { propria_->commit(st); });
      propria_.Soltar();
    }
    concluida_ = true;
  }

 private:
  void Executar(const char* sql) {
    Chamar([&](ThrowStatusWrapper* st) {
      con_.Attachment()->execute(st, tra_, 0, sql, SQL_DIALECT_V6, nullptr, nullptr, nullptr, nullptr);
    });
  }
  void Desfazer() {
    try {
      if (explicita_) {
        if (marcada_) Executar("ROLLBACK TO SAVEPOINT QUIB_LOTE");
      } else {
        Chamar([&](ThrowStatusWrapper* st) { propria_->rollback(st); });
        propria_.Soltar();
      }
    } catch (const ErroBanco&) {  // a private transaction that failed to roll back is released
    }
  }
  Connection& con_;
  Transaction* explicita_;
  bool marcada_ = false;
  Ref<ITransaction> propria_;  // the private transaction, when there is no explicit one
  ITransaction* tra_ = nullptr;
  bool concluida_ = false;
};

}  // namespace

struct Query::Impl {
  std::unique_ptr<Preparado> unico;
#ifdef FIREBIRD_IBATCH_VERSION
  std::unique_ptr<lote::Lote> lote;  // the batch of `unico`, made at its first array
#endif
  uint64_t geracao = 0;
  std::map<int, std::unique_ptr<Preparado>> blocos;  // by rows per block
  int limiteDeLinhas = 0;                            // learnt when a block fails to prepare
  // A batch that met a refused row leaves the statement's request open on the server, and the
  // next execute of it would fail: it is prepared again before its next use.
  bool prepararDeNovo = false;
  // A selection read in slices: its cursor, the unit of work it lives in, the slice's bounds.
  Ref<IResultSet> cursor;
  std::unique_ptr<Unidade> unidadeDoCursor;
  std::vector<unsigned char> saida;
  int linhasPorFatia = 0;
  size_t bytesPorFatia = 0;

  ~Impl() { cursor.Reset(); }  // before its unit of work ends

  // The block with `espacos` rows' slots, prepared once; null when the server refuses one that
  // large, and smaller blocks (porBloco) from then on.
  Preparado* Bloco(Connection& con, ITransaction* tra, const SqlComNomes& sql,
                   const std::vector<std::string>& declaracoes, int espacos, int& porBloco) {
    auto& slot = blocos[espacos];
    try {
      if (!slot) slot = Preparar(con, tra, TextoDoBloco(sql, declaracoes, espacos));
      return slot.get();
    } catch (const ErroBanco&) {
      blocos.erase(espacos);
      porBloco = espacos / 2;
      limiteDeLinhas = std::max(1, porBloco);
      return nullptr;
    }
  }
};

Query::Query(Connection& connection, Transaction* transaction)
    : connection_(connection), transaction_(transaction), parsed_(AnalisarSql("")), impl_(std::make_unique<Impl>()) {}

Query::~Query() = default;

void Query::SetSQL(const std::string& sql) {
  if (sql == sql_) return;
  Unprepare();
  sql_ = sql;
  parsed_ = AnalisarSql(sql);
  std::vector<Param> novos;
  for (const auto& nome : parsed_.nomes) {
    Param* antigo = FindParam(nome);
    novos.push_back(antigo ? *antigo : Param(nome));
  }
  params_ = std::move(novos);
}

Param* Query::FindParam(const std::string& name) {
  for (auto& p : params_)
    if (IguaisSemCaixa(p.Name(), name)) return &p;
  return nullptr;
}

Param& Query::ParamByName(const std::string& name) {
  Param* p = FindParam(name);
  if (!p) throw ErroDataset("Parâmetro '" + name + "' não encontrado");
  return *p;
}

void Query::SetArraySize(int n) {
  for (auto& p : params_) p.Resize(n);
}

bool Query::Prepared() const { return impl_->unico && impl_->geracao == connection_.Generation(); }

bool Query::PreparadoParaUsar() const { return Prepared() && !impl_->prepararDeNovo; }

void Query::Unprepare() {
#ifdef FIREBIRD_IBATCH_VERSION
  impl_->lote.reset();  // before its statement
#endif
  impl_->unico.reset();
  impl_->prepararDeNovo = false;
  impl_->blocos.clear();
  impl_->limiteDeLinhas = 0;
}

void Query::Prepare() {
  Vigiar([&] {
    connection_.EnsureConnected();
    if (PreparadoParaUsar()) return;
    Unidade unidade(connection_, transaction_, true);
    PrepareInterno(unidade.Handle());
    unidade.Terminar();
  });
}

std::vector<std::string> Query::Declaracoes() {
  Prepare();
  std::vector<std::string> tipos;
  PedidoDeBlocosDoComando(tipos);
  return tipos;
}

// Prepares in the transaction of the statement's own unit of work, so that opening or executing
// a new text costs no extra round trips (the link to the office is slow).
void Query::PrepareInterno(ITransaction* tra) {
  if (PreparadoParaUsar()) return;
  Unprepare();
  impl_->unico = Preparar(connection_, tra, parsed_.ComInterrogacoes());
  impl_->geracao = connection_.Generation();
}

template <typename F>
void Query::Vigiar(F&& f) {
  ChamadasDe chamadas(connection_);
  try {
    f();
  } catch (const ErroBanco& e) {
    if (connection_.Connected()) {
      uint64_t antes = connection_.Generation();
      connection_.DescartarSePerdida(e.CodigoGds());
      if (connection_.Generation() != antes) Unprepare();
    }
    throw;
  }
}

void Query::Close() {
  FecharCursor(false);
  rows_.clear();
  defs_.clear();  // a closed query has no fields
  active_ = false;
  state_ = State::Browse;
  First();
}

namespace {

void PreencherEntrada(ThrowStatusWrapper* st, const Preparado& p, std::vector<unsigned char>& buf,
                      const SqlComNomes& nomes, const std::vector<Param>& params, int linha, IAttachment* att,
                      ITransaction* tra) {
  buf.assign(p.tamanhoEntrada, 0);
  for (size_t i = 0; i < p.entradas.size(); ++i) {
    const Param& par = params[nomes.ocorrencias[i]];
    mensagem::Escrever(st, p.entradas[i], buf.data(), par.ValueAt(linha), par.DataType, att, tra);
  }
}

// One execute of the statement with the parameters' values at `linha`; the rows it touched.
long ExecutarLinha(ThrowStatusWrapper* st, const Preparado& p, const SqlComNomes& nomes,
                   const std::vector<Param>& params, int linha, IAttachment* att, ITransaction* tra) {
  std::vector<unsigned char> entrada, saida(p.tamanhoSaida);
  PreencherEntrada(st, p, entrada, nomes, params, linha, att, tra);
  p.stmt->execute(st, tra, p.in.get(), entrada.data(), p.saidas.empty() ? nullptr : p.out.get(),
                  p.saidas.empty() ? nullptr : saida.data());
  return static_cast<long>(p.stmt->getAffectedRecords(st));
}

// One execute of a block prepared with `espacos` rows' slots, holding `linhas` rows from `linha` on.
// Input 0 is the block's row count; the slots after the rows stay null.
void ExecutarBloco(ThrowStatusWrapper* st, const Preparado& bloco, const std::vector<Param>& params, size_t nParams,
                   int espacos, int linhas, int linha, IAttachment* att, ITransaction* tra) {
  std::vector<unsigned char> entrada(bloco.tamanhoEntrada, 0);
  mensagem::Escrever(st, bloco.entradas[0], entrada.data(), Cell{int64_t{linhas}}, FieldKind::Integer, att, tra);
  for (int r = 0; r < espacos; ++r)
    for (size_t k = 0; k < nParams; ++k) {
      const mensagem::Coluna& c = bloco.entradas[1 + r * nParams + k];
      if (r < linhas)
        mensagem::Escrever(st, c, entrada.data(), params[k].ValueAt(linha + r), params[k].DataType, att, tra);
      else
        mensagem::Escrever(st, c, entrada.data(), Cell{}, params[k].DataType, att, tra);
    }
  bloco.stmt->execute(st, tra, bloco.in.get(), entrada.data(), nullptr, nullptr);
}

}  // namespace

void Query::Open() {
  Vigiar([&] { OpenInterno(); });
}

void Query::OpenInterno() {
  Close();
  connection_.EnsureConnected();
  Unidade unidade(connection_, transaction_, true);
  PrepareInterno(unidade.Handle());
  Preparado& p = *impl_->unico;
  IAttachment* att = connection_.Attachment();
  ITransaction* tra = unidade.Handle();
  defs_.clear();
  for (const auto& c : p.saidas) defs_.push_back(mensagem::DefinicaoDoCampo(c));
  Chamar([&](ThrowStatusWrapper* st) {
    std::vector<unsigned char> entrada, saida(p.tamanhoSaida);
    PreencherEntrada(st, p, entrada, parsed_, params_, 0, att, tra);
    auto lerLinha = [&] {
      std::vector<Cell> linha;
      linha.reserve(p.saidas.size());
      for (const auto& c : p.saidas) linha.push_back(mensagem::Ler(st, c, saida.data(), att, tra));
      rows_.push_back(std::move(linha));
    };
    if (p.temCursor) {
      Ref<IResultSet> rs(p.stmt->openCursor(st, tra, p.in.get(), entrada.data(), p.out.get(), 0));
      while (rs->fetchNext(st, saida.data()) == IStatus::RESULT_OK) lerLinha();
      rs->close(st);
      rs.Soltar();
    } else {
      p.stmt->execute(st, tra, p.in.get(), entrada.data(), p.out.get(), saida.data());
      if (!p.saidas.empty()) lerLinha();
    }
  });
  unidade.Terminar();
  active_ = true;
  First();
}

void Query::OpenSliced(int maxRows, size_t maxBytes) {
  Vigiar([&] {
    Close();
    connection_.EnsureConnected();
    auto unidade = std::make_unique<Unidade>(connection_, transaction_, true);
    PrepareInterno(unidade->Handle());
    Preparado& p = *impl_->unico;
    if (!p.temCursor) throw ErroDataset("Não é uma seleção: " + sql_);
    defs_.clear();
    for (const auto& c : p.saidas) defs_.push_back(mensagem::DefinicaoDoCampo(c));
    Chamar([&](ThrowStatusWrapper* st) {
      std::vector<unsigned char> entrada;
      PreencherEntrada(st, p, entrada, parsed_, params_, 0, connection_.Attachment(), unidade->Handle());
      impl_->cursor.Reset(p.stmt->openCursor(st, unidade->Handle(), p.in.get(), entrada.data(), p.out.get(), 0));
    });
    impl_->unidadeDoCursor = std::move(unidade);
    impl_->saida.assign(p.tamanhoSaida, 0);
    impl_->linhasPorFatia = std::max(1, maxRows);
    impl_->bytesPorFatia = maxBytes;
    active_ = true;
    BuscarFatia();
  });
}

bool Query::NextSlice() {
  Vigiar([&] { BuscarFatia(); });
  return !rows_.empty();
}

void Query::BuscarFatia() {
  rows_.clear();
  First();
  if (!impl_->cursor) return;
  try {
    const Preparado& p = *impl_->unico;
    IAttachment* att = connection_.Attachment();
    ITransaction* tra = impl_->unidadeDoCursor->Handle();
    size_t bytes = 0;
    bool fim = false;
    Chamar([&](ThrowStatusWrapper* st) {
      while (static_cast<int>(rows_.size()) < impl_->linhasPorFatia && bytes < impl_->bytesPorFatia) {
        if (impl_->cursor->fetchNext(st, impl_->saida.data()) != IStatus::RESULT_OK) {
          fim = true;
          break;
        }
        std::vector<Cell> linha;
        linha.reserve(p.saidas.size());
        for (const auto& c : p.saidas) {
          linha.push_back(mensagem::Ler(st, c, impl_->saida.data(), att, tra));
          const auto* texto = std::get_if<std::string>(&linha.back());
          bytes += sizeof(Cell) + (texto ? texto->size() : 0);
        }
        rows_.push_back(std::move(linha));
      }
    });
    if (fim) FecharCursor(true);
  } catch (...) {
    rows_.clear();
    FecharCursor(false);
    throw;
  }
  First();
}

// `concluir`: the selection was read to its end, so its private transaction commits.
void Query::FecharCursor(bool concluir) {
  if (impl_->cursor) {
    Ref<IResultSet> rs = std::move(impl_->cursor);  // released here when the close fails
    try {
      Chamar([&](ThrowStatusWrapper* st) { rs->close(st); });
      rs.Soltar();
    } catch (const ErroBanco&) {
      concluir = false;
    }
  }
  if (impl_->unidadeDoCursor && concluir) {
    try {
      impl_->unidadeDoCursor->Terminar();
    } catch (const ErroBanco&) {
      // Nothing was written in it: the rows read stand.
    }
  }
  impl_->unidadeDoCursor.reset();
  impl_->saida.clear();
}

// What sizes this statement's blocks, and the declarations of the block's variables, one per
// distinct parameter name. Needs the statement prepared.
PedidoDeBlocos Query::PedidoDeBlocosDoComando(std::vector<std::string>& declaracoes) const {
  const Preparado& p = *impl_->unico;
  declaracoes.assign(parsed_.nomes.size(), "");
  PedidoDeBlocos pedido{parsed_.nomes.size(), 0, true, !p.temCursor && p.saidas.empty() && !parsed_.blocoExecute,
                        maxBatchRows_, impl_->limiteDeLinhas};
  std::vector<bool> vista(parsed_.nomes.size());
  for (size_t i = 0; i < p.entradas.size() && i < parsed_.ocorrencias.size(); ++i) {
    int nome = parsed_.ocorrencias[i];
    if (vista[nome]) continue;
    vista[nome] = true;
    auto d = mensagem::Declaracao(p.entradas[i]);
    pedido.declaraveis = pedido.declaraveis && d.has_value();
    declaracoes[nome] = d.value_or("");
    pedido.bytesPorLinha += p.entradas[i].tamanho + 8;
  }
  return pedido;
}

// Arrays of this statement go as batches where the connection offers them: statements that
// blocks could also carry (no cursor, no output), without blobs, not row by row by request.
bool Query::EmLote(const PedidoDeBlocos& pedido) {
  if (pedido.parametros == 0 || !pedido.simples || maxBatchRows_ == 0) return false;
  for (const auto& c : impl_->unico->entradas)
    if (c.tipo == SQL_BLOB || c.tipo == SQL_ARRAY) return false;
  return lote::Oferecido(connection_);
}

void Query::ExecutarEmLote(ITransaction* tra, int offset, int n) {
#ifdef FIREBIRD_IBATCH_VERSION
  Preparado& p = *impl_->unico;
  IAttachment* att = connection_.Attachment();
  const int porExecucao = lote::LinhasPorExecucao(p.tamanhoEntrada, maxBatchRows_);
  Chamar([&](ThrowStatusWrapper* st) {
    if (!impl_->lote) impl_->lote = std::make_unique<lote::Lote>(st, p.stmt.get(), p.in.get());
    for (int inicio = offset; inicio < offset + n; inicio += porExecucao) {
      const int linhas = std::min(porExecucao, offset + n - inicio);
      rowsAffected_ += impl_->lote->Executar(st, tra, linhas, p.tamanhoEntrada, [&](int r, unsigned char* buf) {
        for (size_t i = 0; i < p.entradas.size(); ++i) {
          const Param& par = params_[parsed_.ocorrencias[i]];
          mensagem::Escrever(st, p.entradas[i], buf, par.ValueAt(inicio + r), par.DataType, att, tra);
        }
      });
    }
  });
#else
  (void)tra, (void)offset, (void)n;
#endif
}

int Query::LinhasPorBloco() {
  Prepare();
  std::vector<std::string> declaracoes;
  return fb::LinhasPorBloco(PedidoDeBlocosDoComando(declaracoes));
}

void Query::Execute(int n, int offset) {
  Vigiar([&] { ExecuteInterno(n, offset); });
}

void Query::ExecuteInterno(int n, int offset) {
  Close();
  connection_.EnsureConnected();
  Unidade unidade(connection_, transaction_, false);
  PrepareInterno(unidade.Handle());
  int ultimo = n == 0 ? offset : offset + n - 1;
  for (auto& par : params_)
    if (par.Size() <= ultimo) throw ErroDataset("Parâmetro '" + par.Name() + "' sem a linha " + std::to_string(ultimo));
  Preparado& p = *impl_->unico;
  IAttachment* att = connection_.Attachment();
  rowsAffected_ = 0;

  auto executarLinha = [&](ThrowStatusWrapper* st, ITransaction* tra, int linha) {
    rowsAffected_ += ExecutarLinha(st, p, parsed_, params_, linha, att, tra);
  };

  if (n == 0) {
    Chamar([&](ThrowStatusWrapper* st) { executarLinha(st, unidade.Handle(), offset); });
    unidade.Terminar();
    return;
  }

  ITransaction* tra = unidade.Handle();

  std::vector<std::string> declaracoes;
  const PedidoDeBlocos pedido = PedidoDeBlocosDoComando(declaracoes);
  int porBloco = fb::LinhasPorBloco(pedido);
  // An array that one block carries goes as that block: one round trip, atomic by itself. A
  // batch stops at a refused row with the rows before it written, so it runs inside the
  // savepoint, whose two round trips the larger arrays repay.
  if (n > std::max(porBloco, 1) && EmLote(pedido)) {
    unidade.MarcarAntesDeVarias();
    try {
      ExecutarEmLote(tra, offset, n);
    } catch (const ErroBanco&) {
      impl_->prepararDeNovo = true;
      throw;
    }
    unidade.Terminar();
    return;
  }

  if (porBloco == 0) {
    if (n > 1) unidade.MarcarAntesDeVarias();
    Chamar([&](ThrowStatusWrapper* st) {
      for (int linha = offset; linha <= ultimo; ++linha) executarLinha(st, tra, linha);
    });
    unidade.Terminar();
    return;
  }

  int linha = offset;
  while (linha <= ultimo) {
    const int restantes = ultimo - linha + 1;
    if (restantes == 1 || porBloco < 2) {
      if (restantes > 1) unidade.MarcarAntesDeVarias();
      Chamar([&](ThrowStatusWrapper* st) { executarLinha(st, tra, linha); });
      ++linha;
      continue;
    }
    const int espacos = EspacosDoBloco(ultimo - offset + 1, porBloco);
    const int linhas = std::min(restantes, espacos);
    Preparado* bloco = impl_->Bloco(connection_, tra, parsed_, declaracoes, espacos, porBloco);
    if (!bloco) continue;  // too large for one block on this server
    if (linhas < restantes) unidade.MarcarAntesDeVarias();
    Chamar([&](ThrowStatusWrapper* st) {
      ExecutarBloco(st, *bloco, params_, parsed_.nomes.size(), espacos, linhas, linha, att, tra);
    });
    rowsAffected_ += linhas;
    linha += linhas;
  }
  unidade.Terminar();
}

}  // namespace quib::fb
