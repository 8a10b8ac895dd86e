// Upserts product-like rows through the toolkit's array execution and, in the same run, through a
// minimal per-row loop written directly on the Firebird OO API; prints rows per second, their
// ratio, and round trips per 1,000 rows through the latency proxy. The server's own limit is
// measured in the same run: the same upserts looped by one EXECUTE BLOCK on the server, values
// built there, no client in between.
//
// The limit and the array do the same work, pass for pass: an insert pass into the emptied table
// (its pages already allocated by an untimed fill) and an update pass of every row; the old row
// versions are swept between passes. An insert costs the server about twice an update, so
// timing one against the other would say nothing about the path in between.
//
// Two more measures tell the toolkit's share from the server's: the toolkit's own block texts sent
// by a bare client (same passes), and the server taking in the blocks' parameters with no row run,
// which bounds every path that sends rows as parameters at limit / (limit + intake).
//
// Where the server and the client library take batches (Firebird 5 on QUIB01_FB_PORT=3055 through
// its client library), the array goes as a batch and the same passes run again as blocks, for
// the ratios batch/limit and batch/blocks.
//
//   bench_array_upsert [rows=50000] [one-way delay ms for the proxy=0]
#include <firebird/Interface.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "banco_teste.h"
#include "db/bibliotecaDB.h"
#include "db/firebird/bloco_execute.h"
#include "proxy_latencia.h"

using namespace quib;
using Relogio = std::chrono::steady_clock;

namespace {

const char* kTabela =
    "create table BENCH_PROD (CodProd varchar(15) not null primary key, Descricao varchar(60),"
    " Unidade varchar(3), Preco numeric(15,2), Custo numeric(15,4), Peso double precision,"
    " Estoque integer, Grupo integer, Data_Cad date, Alterado timestamp, Ncm varchar(10))";
const char* kUpsert =
    "update or insert into BENCH_PROD (CodProd,Descricao,Unidade,Preco,Custo,Peso,Estoque,Grupo,Data_Cad,Alterado,Ncm)"
    " values (:CodProd,:Descricao,:Unidade,:Preco,:Custo,:Peso,:Estoque,:Grupo,:Data_Cad,:Alterado,:Ncm)"
    " matching (CodProd)";

struct Linha {
  std::string cod, desc;
  double preco, custo, peso;
  int estoque, grupo;
};

Linha LinhaN(int i, int rodada) {
  return {"P" + std::to_string(i), "Produto de teste número " + std::to_string(i) + " rodada " + std::to_string(rodada),
          i * 0.01 + rodada, i * 0.0001, i * 0.5, i % 1000, i % 50};
}

// Where the array execution's time went.
struct Gasto {
  double preencher = 0;   // filling the parameter rows
  double executar = 0;    // executing and committing
  double cpu = 0;         // this process's CPU time, filling and executing
  uint64_t preparos = 0;  // statement texts prepared
};

double CpuDoProcesso() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The same upserts, values built on the server the way LinhaN builds them.
double LimiteDoServidor(Connection& con, int n, int rodada) {
  auto trans = CriarTransacao(con);
  auto q = CriarQuery(con, trans.get());
  const std::string r = std::to_string(rodada);
  std::string sql =
      "execute block as declare i integer = 0; begin while (i < " + std::to_string(n) +
      ") do begin update or insert into BENCH_PROD (CodProd,Descricao,Unidade,Preco,Custo,Peso,Estoque,Grupo,"
      "Data_Cad,Alterado,Ncm) values ('P' || :i, 'Produto de teste número ' || :i || ' rodada " + r +
      "', 'UN', :i * 0.01 + " + r + ", :i * 0.0001, :i * 0.5, mod(:i, 1000), mod(:i, 50), current_date, "
      "cast(current_date as timestamp) + 0.5, '12345678') matching (CodProd); i = i + 1; end end";
  auto inicio = Relogio::now();
  IniciarTransacao(*trans);
  if (!ExecutarSQL(*q, sql)) {
    std::fprintf(stderr, "server loop failed: %s\n", UltimoErroSQL.c_str());
    std::exit(1);
  }
  trans->Commit();
  return std::chrono::duration<double>(Relogio::now() - inicio).count();
}

void Sql(Connection& con, const std::string& sql) {
  auto trans = CriarTransacao(con);
  auto q = CriarQuery(con, trans.get());
  IniciarTransacao(*trans);
  if (!ExecutarSQL(*q, sql)) {
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), UltimoErroSQL.c_str());
    std::exit(1);
  }
  trans->Commit();
}

// Reads every row once, so the server collects the versions the last pass left behind.
void Varrer(Connection& con) {
  auto q = CriarQuery(con);
  if (!AbrirSQL(*q, "select count(*) from BENCH_PROD", true)) {
    std::fprintf(stderr, "sweep failed: %s\n", UltimoErroSQL.c_str());
    std::exit(1);
  }
}

void Esvaziar(Connection& con) {
  Sql(con, "delete from BENCH_PROD");
  Varrer(con);
}

// The benchmark's upsert on a toolkit query; QUIB01_BENCH_LOTE caps its rows per block, for
// trying other block sizes (the bare-client blocks follow the same cap).
void PrepararUpsert(Query& q) {
  q.SetSQL(kUpsert);
  if (const char* lote = std::getenv("QUIB01_BENCH_LOTE")) q.SetMaxBatchRows(std::atoi(lote));
}

double Toolkit(Connection& con, int n, int rodada, Gasto* gasto = nullptr) {
  auto trans = CriarTransacao(con);
  auto q = CriarQuery(con, trans.get());
  PrepararUpsert(*q);
  auto inicio = Relogio::now();
  double cpu0 = CpuDoProcesso();
  q->SetArraySize(n);
  TDateTime hoje = Hoje();
  for (int i = 0; i < n; ++i) {
    Linha l = LinhaN(i, rodada);
    q->ParamByName("CodProd").SetString(i, l.cod);
    q->ParamByName("Descricao").SetString(i, l.desc);
    q->ParamByName("Unidade").SetString(i, "UN");
    q->ParamByName("Preco").SetCurrency(i, l.preco);
    q->ParamByName("Custo").SetCurrency(i, l.custo);
    q->ParamByName("Peso").SetFloat(i, l.peso);
    q->ParamByName("Estoque").SetInteger(i, l.estoque);
    q->ParamByName("Grupo").SetInteger(i, l.grupo);
    q->ParamByName("Data_Cad").SetDateTime(i, hoje);
    q->ParamByName("Alterado").SetDateTime(i, hoje + 0.5);
    q->ParamByName("Ncm").SetString(i, "12345678");
  }
  IniciarTransacao(*trans);
  auto preenchido = Relogio::now();
  uint64_t preparos0 = con.Uso().preparos;
  if (!ExecutarQuery(*q, n)) {
    std::fprintf(stderr, "array execution failed: %s\n", UltimoErroSQL.c_str());
    std::exit(1);
  }
  trans->Commit();
  if (gasto)
    *gasto = {std::chrono::duration<double>(preenchido - inicio).count(),
              std::chrono::duration<double>(Relogio::now() - preenchido).count(), CpuDoProcesso() - cpu0,
              con.Uso().preparos - preparos0};
  return std::chrono::duration<double>(Relogio::now() - inicio).count();
}

// A bare attachment on the client API, for the baselines that bypass the toolkit.
class Anexo {
 public:
  explicit Anexo(const std::string& alvo)
      : master_(Firebird::fb_get_master_interface()), st_(master_->getStatus()), prov_(master_->getDispatcher()) {
    using namespace Firebird;
    IXpbBuilder* dpb = master_->getUtilInterface()->getXpbBuilder(&st_, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st_, isc_dpb_user_name, teste::UsuarioDeTeste().c_str());
    dpb->insertString(&st_, isc_dpb_password, teste::SenhaDeTeste().c_str());
    dpb->insertString(&st_, isc_dpb_lc_ctype, "UTF8");
    att_ = prov_->attachDatabase(&st_, alvo.c_str(), dpb->getBufferLength(&st_), dpb->getBuffer(&st_));
    dpb->dispose();
    Data hoje = DecodificarData(Hoje());
    data_ = master_->getUtilInterface()->encodeDate(hoje.ano, hoje.mes, hoje.dia);
    ts_ = {data_, master_->getUtilInterface()->encodeTime(12, 0, 0, 0)};
  }
  ~Anexo() {
    att_->detach(&st_);
    prov_->release();
  }
  Firebird::ThrowStatusWrapper* St() { return &st_; }
  Firebird::IAttachment* Att() { return att_; }

  // The statement's inputs from `primeira` on get row `l`'s values, as LinhaN builds them.
  void EscreverLinha(Firebird::IMessageMetadata* meta, unsigned char* buf, unsigned primeira, const Linha& l) {
    auto put = [&](unsigned i, const void* v, unsigned len) {
      std::memcpy(buf + meta->getOffset(&st_, primeira + i), v, len);
      *reinterpret_cast<short*>(buf + meta->getNullOffset(&st_, primeira + i)) = 0;
    };
    auto putStr = [&](unsigned i, const std::string& s) {
      uint16_t len = static_cast<uint16_t>(s.size());
      put(i, &len, 2);
      std::memcpy(buf + meta->getOffset(&st_, primeira + i) + 2, s.data(), s.size());
    };
    int64_t preco = static_cast<int64_t>(l.preco * 100 + 0.5), custo = static_cast<int64_t>(l.custo * 10000 + 0.5);
    putStr(0, l.cod);
    putStr(1, l.desc);
    putStr(2, "UN");
    put(3, &preco, 8);
    put(4, &custo, 8);
    put(5, &l.peso, 8);
    put(6, &l.estoque, 4);
    put(7, &l.grupo, 4);
    put(8, &data_, 4);
    put(9, &ts_, sizeof ts_);
    putStr(10, "12345678");
  }

 private:
  Firebird::IMaster* master_;
  Firebird::ThrowStatusWrapper st_;
  Firebird::IProvider* prov_;
  Firebird::IAttachment* att_ = nullptr;
  ISC_DATE data_;
  ISC_TIMESTAMP ts_;
};

// The baseline: one prepared statement executed once per row in one transaction.
double LoopOO(const std::string& alvo, int n, int rodada) {
  Anexo a(alvo);
  auto inicio = Relogio::now();
  Firebird::ITransaction* tra = a.Att()->startTransaction(a.St(), 0, nullptr);
  const std::string sql = fb::AnalisarSql(kUpsert).ComInterrogacoes();
  Firebird::IStatement* stmt = a.Att()->prepare(a.St(), tra, 0, sql.c_str(), SQL_DIALECT_V6, 0);
  Firebird::IMessageMetadata* meta = stmt->getInputMetadata(a.St());
  std::vector<unsigned char> buf(meta->getMessageLength(a.St()));
  for (int i = 0; i < n; ++i) {
    a.EscreverLinha(meta, buf.data(), 0, LinhaN(i, rodada));
    stmt->execute(a.St(), tra, meta, buf.data(), nullptr, nullptr);
  }
  tra->commit(a.St());
  double s = std::chrono::duration<double>(Relogio::now() - inicio).count();
  meta->release();
  stmt->free(a.St());
  return s;
}

// The toolkit's own block text for this statement, sent by a bare client with the values written
// straight into each block's message: what any client can do with these blocks.
//   Linhas: each block runs its rows; timed from the prepare to the commit, as the toolkit's passes.
//   SoEntrada: a row count of 0, so the server takes in every block's values and runs no row but
//   each block's first (rolled back); timed over the executes alone. Any path that carries the
//   rows as parameters pays this on top of the rows' own work.
enum class Blocos { Linhas, SoEntrada };

double BlocosSemToolkit(Blocos modo, const std::string& alvo, int porBloco, const std::vector<std::string>& declaracoes,
                        int n, int rodada) {
  Anexo a(alvo);
  auto inicio = Relogio::now();
  Firebird::ITransaction* tra = a.Att()->startTransaction(a.St(), 0, nullptr);
  const std::string texto = fb::TextoDoBloco(fb::AnalisarSql(kUpsert), declaracoes, porBloco);
  Firebird::IStatement* stmt = a.Att()->prepare(a.St(), tra, 0, texto.c_str(), SQL_DIALECT_V6, 0);
  Firebird::IMessageMetadata* meta = stmt->getInputMetadata(a.St());
  std::vector<unsigned char> buf(meta->getMessageLength(a.St()));
  const unsigned porLinha = static_cast<unsigned>(declaracoes.size());
  if (modo == Blocos::SoEntrada) inicio = Relogio::now();
  for (int base = 0; base < n; base += porBloco) {
    std::fill(buf.begin(), buf.end(), 0);
    const int linhas = std::min(porBloco, n - base);
    const int contagem = modo == Blocos::Linhas ? linhas : 0;
    std::memcpy(buf.data() + meta->getOffset(a.St(), 0), &contagem, sizeof contagem);
    for (int r = 0; r < porBloco; ++r) {
      if (r < linhas) a.EscreverLinha(meta, buf.data(), 1 + r * porLinha, LinhaN(base + r, rodada));
      else
        for (unsigned k = 0; k < porLinha; ++k)
          *reinterpret_cast<short*>(buf.data() + meta->getNullOffset(a.St(), 1 + r * porLinha + k)) = -1;
    }
    stmt->execute(a.St(), tra, meta, buf.data(), nullptr, nullptr);
  }
  double s = 0;
  if (modo == Blocos::Linhas) {
    tra->commit(a.St());
    s = std::chrono::duration<double>(Relogio::now() - inicio).count();
  } else {
    s = std::chrono::duration<double>(Relogio::now() - inicio).count();
    tra->rollback(a.St());
  }
  meta->release();
  stmt->free(a.St());
  return s;
}

}  // namespace

int Executar(int argc, char** argv);

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  try {
    return Executar(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "benchmark failed: %s\n", e.what());
    return 1;
  }
}

int Executar(int argc, char** argv) {
  char* fim = nullptr;
  const long pedidas = argc > 1 ? std::strtol(argv[1], &fim, 10) : 50000;
  char* fimAtraso = nullptr;
  const double atrasoMs = argc > 2 ? std::strtod(argv[2], &fimAtraso) : 0;
  if (argc > 3 || pedidas < 1 || pedidas > 10000000 || (fim && *fim) || (fimAtraso && *fimAtraso) || atrasoMs < 0) {
    std::fprintf(stderr, "usage: bench_array_upsert [rows=50000] [one-way delay ms for the proxy=0]\n");
    return 2;
  }
  const int n = static_cast<int>(pedidas);
  const std::string atraso = argc > 2 ? argv[2] : "0";
  auto banco = teste::NovoBancoDeTeste("bench-array");
  {
    auto con = banco.Conectar();
    auto q = CriarQuery(*con);
    if (!ExecutarSQL(*q, kTabela)) return 1;
  }

  // Speed: every way straight to the server over TCP, the limit and the array pass for pass.
  Connection con;
  banco.Configurar(con);
  con.Open();
  LimiteDoServidor(con, n, 0);  // allocates the table's pages once, for both insert passes
  Esvaziar(con);
  double limite[2], array[2];
  Gasto gastos[2];
  limite[0] = LimiteDoServidor(con, n, 1);
  Esvaziar(con);
  array[0] = Toolkit(con, n, 1, &gastos[0]);
  Varrer(con);
  limite[1] = LimiteDoServidor(con, n, 2);
  Varrer(con);
  array[1] = Toolkit(con, n, 3, &gastos[1]);
  Varrer(con);
  // Where the array went as a batch, the same passes as EXECUTE BLOCK on the same server.
  const bool lotes = con.ArraysEmLotes();
  double blocos[2] = {0, 0};
  if (lotes) {
    con.PermitirLotes = false;
    Esvaziar(con);
    blocos[0] = Toolkit(con, n, 7);
    Varrer(con);
    blocos[1] = Toolkit(con, n, 8);
    Varrer(con);
    con.PermitirLotes = true;
  }
  int porBloco = 0;
  std::vector<std::string> declaracoes;
  {
    auto q = CriarQuery(con);
    PrepararUpsert(*q);
    porBloco = q->LinhasPorBloco();
    declaracoes = q->Declaracoes();
  }
  if (porBloco == 0) {
    std::fprintf(stderr, "the toolkit sends this statement's rows one by one: no blocks to compare\n");
    return 1;
  }
  const std::string alvo = teste::ServidorDeTeste() + ":" + banco.caminho;
  const double tEntrada = BlocosSemToolkit(Blocos::SoEntrada, alvo, porBloco, declaracoes, n, 1) +
                          BlocosSemToolkit(Blocos::SoEntrada, alvo, porBloco, declaracoes, n, 3);
  double semToolkit[2];
  Esvaziar(con);
  semToolkit[0] = BlocosSemToolkit(Blocos::Linhas, alvo, porBloco, declaracoes, n, 5);
  Varrer(con);
  semToolkit[1] = BlocosSemToolkit(Blocos::Linhas, alvo, porBloco, declaracoes, n, 6);
  Varrer(con);
  con.Close();
  double tLoop = LoopOO(alvo, n, 4);
  const double tLimite = limite[0] + limite[1], tArray = array[0] + array[1];
  auto linha = [&](const char* nome, const double t[2]) {
    std::printf("%s: insert %9.0f rows/s (%.2f s), update %9.0f rows/s (%.2f s)\n", nome, n / t[0], t[0], n / t[1], t[1]);
  };
  std::printf("rows: %d over TCP to %s, an insert pass and an update pass each, commit included\n", n,
              teste::ServidorDeTeste().c_str());
  linha("server limit (PSQL loop)", limite);
  linha(lotes ? "toolkit array (batches)  " : "toolkit array execution ", array);
  if (lotes) {
    linha("toolkit array as blocks ", blocos);
    std::printf("ratio batch/limit       : %9.2f (insert %.2f, update %.2f)\n", tLimite / tArray,
                limite[0] / array[0], limite[1] / array[1]);
    std::printf("ratio batch/blocks      : %9.2f (insert %.2f, update %.2f)\n", (blocos[0] + blocos[1]) / tArray,
                blocos[0] / array[0], blocos[1] / array[1]);
  }
  linha("same blocks, bare client ", semToolkit);
  std::printf("per-row loop (OO API)   : update %9.0f rows/s (%.2f s)\n", n / tLoop, tLoop);
  std::printf("ratio array/limit       : %9.2f (insert %.2f, update %.2f)\n", tLimite / tArray, limite[0] / array[0],
              limite[1] / array[1]);
  std::printf("ratio array/loop        : %9.1fx (update)\n", tLoop / array[1]);
  std::printf("ratio bare blocks/limit : %9.2f (the toolkit's blocks with no toolkit in between)\n",
              tLimite / (semToolkit[0] + semToolkit[1]));
  std::printf("server taking in the parameters alone: %.2f s for both passes' values (the toolkit's blocks of %d"
              " rows, none run but each block's first); a path sending the rows as parameters is at most"
              " limit/(limit+intake) = %.2f of the limit\n",
              tEntrada, porBloco, tLimite / (tLimite + tEntrada));
  Gasto gasto{gastos[0].preencher + gastos[1].preencher, gastos[0].executar + gastos[1].executar,
              gastos[0].cpu + gastos[1].cpu, gastos[0].preparos + gastos[1].preparos};
  std::printf("array time, both passes: filling the rows %.2f s, executing %.2f s; client CPU %.2f s, the rest"
              " waiting (%.2f s); %llu statements prepared\n",
              gasto.preencher, gasto.executar, gasto.cpu, std::max(0.0, tArray - gasto.cpu),
              static_cast<unsigned long long>(gasto.preparos));

  // Round trips: a smaller run of both through the latency proxy, which counts them.
  const int m = std::min(n, 5000);
  auto proxy = bench::ProxyLatencia::Iniciar(atraso);
  if (!proxy) {
    std::printf("latency proxy not found (QUIB01_LATENCY_PROXY): round trips not measured\n");
    return 0;
  }
  std::string servidor = proxy->Servidor();
  con.Server = servidor;
  if (!proxy->Aguardar(banco)) {
    std::fprintf(stderr, "the latency proxy at %s never answered\n", servidor.c_str());
    return 1;
  }
  con.Open();
  long v0 = proxy->Voltas();
  double pArray = Toolkit(con, m, 5);
  long v1 = proxy->Voltas();
  double pBlocos = 0;
  long vb = v1;
  if (lotes) {
    con.PermitirLotes = false;
    pBlocos = Toolkit(con, m, 9);
    vb = proxy->Voltas();
    con.PermitirLotes = true;
  }
  con.Close();
  double pLoop = LoopOO(servidor + ":" + banco.caminho, m, 6);
  long v2 = proxy->Voltas();
  std::printf("through the proxy (%d rows, one-way delay %s ms): array %.2f s, loop %.2f s", m, atraso.c_str(), pArray,
              pLoop);
  if (lotes) std::printf(", blocks %.2f s", pBlocos);
  std::printf("\nround trips per 1,000 rows: array %.1f, loop %.1f", (v1 - v0) * 1000.0 / m, (v2 - vb) * 1000.0 / m);
  if (lotes) std::printf(", blocks %.1f", (vb - v1) * 1000.0 / m);
  std::printf("\n");
  return 0;
}
