// Receives products with three grid positions and a barcode each, own-store prices for half of
// them and 1,000 recent audit rows through ImportarProd01 and, in the same run on a fresh store
// database, through a per-row loop (the same selections, one prepared statement executed per
// row, one transaction per table). Prints rows per second per table, the ratio, peak memory and,
// through latency-proxy.py, the round trips per 1,000 products on the office and on the store link,
// barcode delete option on and off, for both ways.
//
//   bench_importar_produtos [products=100000] [products through the proxy=5000, 0: none] [one-way delay ms=0]
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "banco_teste.h"
#include "proxy_latencia.h"
#include "db/loja_atual.h"
#include "db/modulos.h"
#include "plataforma/janela.h"
#include "sync/cadastros/prod01.h"
#include "sync/cadastros/sql_origem.h"

using namespace quib;
using Relogio = std::chrono::steady_clock;

namespace {

// Seconds elapsed since inicio on the steady clock, so changes to the wall clock during a run do
// not skew the figures.
double Segundos(Relogio::time_point inicio) { return std::chrono::duration<double>(Relogio::now() - inicio).count(); }

// Prints the failed step with the last SQL error text and ends the process with status 1, so
// setup, runs and checks below never continue after an error.
[[noreturn]] void Falhar(const std::string& oque) {
  std::fprintf(stderr, "%s failed: %s\n", oque.c_str(), UltimoErroSQL.c_str());
  std::exit(1);
}

// Runs one statement on a new query. On failure only the first 60 characters of the SQL go into
// the message, which keeps the long generated blocks short.
void Executar(Connection& c, const std::string& sql) {
  auto q = CriarQuery(c);
  if (!ExecutarSQL(*q, sql)) Falhar(sql.substr(0, 60));
}

// Wraps corpo in a server-side execute block that loops i from 1 to n, so the body refers to the
// counter as :i and the whole fill is one statement. For n = 3 the body runs with i = 1, 2 and 3.
void Gerar(Connection& c, int n, const std::string& corpo) {
  Executar(c, "execute block as declare i integer = 1; begin while (i <= " + std::to_string(n) + ") do begin " +
                  corpo + " i = i + 1; end end");
}

// Builds the office side for each product i: one Prod01 row coded lpad(i, 8), three Qtda01 grid
// rows (P with a barcode, then M and G), one Devi01 row holding the same barcode, and, for even i
// only, an own-store price for store 01. For i = 7 the code is 00000007, the barcode
// 7890000000007, and there is no price row. For i = 6 Dt_Venda is null and the price is 8.4.
void PreencherEscritorio(Connection& c, int n) {
  Gerar(c, n,
        "insert into Prod01 (CodProd, Descr, Refe, CodForn, Grupo, Cod_Cor, Ncm, Un, QtdaEmb, Data_Cad, Dt_Venda, "
        "Custo, Venda, Promocao, Dtec1, Dtec2, Sit_Trib, L00, L05, L13, Embal, Comissao, PromoId) values "
        "(lpad(:i, 8, '0'), 'Produto número ' || :i, 'REF' || :i, '000001', 'G' || mod(:i, 50), mod(:i, 9), "
        "'61091000', 'UN', 1, '01.01.2024', iif(mod(:i, 3) = 0, null, '10.03.2024 10:00:00'), :i * 0.5, :i * 1.5, "
        "null, 'algodão', 'manga curta', '0102', 1, 5, 13, 'CX', 2.5, mod(:i, 4));"
        "insert into Qtda01 (CodProd, Numero, CodBarra, Loja1, Loja2, Loja5) values (lpad(:i, 8, '0'), 'P', "
        "'789' || lpad(:i, 10, '0'), 3, 4, 5);"
        "insert into Qtda01 (CodProd, Numero, Loja1, Loja2, Loja5) values (lpad(:i, 8, '0'), 'M', 1, 2, 3);"
        "insert into Qtda01 (CodProd, Numero, Loja1, Loja5) values (lpad(:i, 8, '0'), 'G', 0, 1);"
        "insert into Devi01 (CodProd, CodClie, Defeito) values (lpad(:i, 8, '0'), 'P', '789' || lpad(:i, 10, '0'));"
        "if (mod(:i, 2) = 0) then insert into Prod01_LojaPreco (CodProd, Loja, Venda, Promocao, Data_Cad, Cod_Usr) "
        "values (lpad(:i, 8, '0'), '01', :i * 1.4, null, '01.03.2024', 7);");
  // Exactly 1,000 audit rows on PROD01, dated 0 to 3 days before now by mod(i, 4). ImprimirTempos
  // divides by this fixed 1,000.
  Gerar(c, 1000,
        "insert into Ad_Geral_Texto (End_Mac, Versao, Data, Operacao, Nome_Tabela, Nome_ChaveAndValue, Nome_Campo, "
        "Valor_Anterior, Valor_Novo, Cod_Usr) values ('00:11:22:33:44:55', '26.02.001', current_timestamp - "
        "mod(:i, 4), 'A', 'PROD01', 'CODPROD=''' || lpad(:i, 8, '0') || '''', 'VENDA', '1.00', '2.00', 1);");
}

// Registers stores 01, 02 and 05, the stores behind the fixture's Loja1, Loja2 and Loja5 grid
// columns. Every store database gets this before a run.
void PrepararLoja(Connection& c) {
  for (const char* loja : {"01", "02", "05"}) Executar(c, std::string("insert into Loja01 (CodLoja) values ('") + loja + "')");
}

// Row count of one table through a count(*) aliased N; main uses it to check that both ways leave
// the same number of rows.
int Contar(Connection& c, const std::string& tabela) {
  auto q = CriarQuery(c);
  if (!AbrirSQL(*q, "select count(*) as N from " + tabela, false)) Falhar("count");
  return q->FieldByName("N").AsInteger();
}

// Peak resident set of this process so far. getrusage reports ru_maxrss in kilobytes on Linux, and
// main divides it by 1024 for megabytes. Because it is a peak, it never goes down when later work
// frees memory.
long PicoDeMemoriaKb() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_maxrss;
}

// Notes when the step moves from one table to the next, from what it shows.
class JanelaCronometro : public JanelaConsole {
 public:
  // Each mark records the end of the phase it is named after: the "Importado Produto" log line
  // closes prices and "Importado Ad. Produto" closes audit. Lines containing "failed" or "violat"
  // are copied to standard error, since nothing else prints this log.
  void AddLog(const std::string& texto, bool) override {
    if (texto == "Importado Produto") Marcar("precos");
    if (texto == "Importado Ad. Produto") Marcar("auditoria");
    if (texto.find("failed") != std::string::npos || texto.find("violat") != std::string::npos)
      std::fprintf(stderr, "%s\n", texto.c_str());
  }
  // Starting a progress bar counts as a title change, so the phase marks also fire when a phase
  // opens its bar.
  void InicializarBarrasdePrograsso(bool, const std::string& t, int, int) override { DefinirTituloProgresso(t); }
  // The first title containing "Grade [" ends the products phase, and the first containing "Preco
  // por loja" ends the grid phase. The count checks keep later titles of the same phase from
  // moving these marks.
  void DefinirTituloProgresso(const std::string& t) override {
    if (t.find("Grade [") != std::string::npos && !marcas.count("produtos")) Marcar("produtos");
    if (t.find("Preco por loja") != std::string::npos && !marcas.count("grade")) Marcar("grade");
  }
  // Overwrites any earlier time, so a repeated log line moves its mark to the latest occurrence.
  void Marcar(const std::string& nome) { marcas[nome] = Relogio::now(); }
  // Phase name mapped to the time that phase ended; RodarPasso reads it after the step returns.
  std::map<std::string, Relogio::time_point> marcas;
};

// Seconds per phase plus the whole run. Both ways fill the same fields, so ImprimirTempos and the
// ratios compare like with like.
struct Tempos {
  double produtos = 0, grade = 0, precos = 0, auditoria = 0, total = 0;
};

// An empty server name keeps the server that Configurar set, while a non-empty one, a proxy
// address, replaces it. Ownership of both modules passes to InstalarModulos, and callers pair this
// with LiberarModulos.
void Instalar(const teste::BancoDeTeste& escritorioBd, const teste::BancoDeTeste& lojaBd,
              const std::string& servidorEscritorio, const std::string& servidorLoja) {
  auto loja = std::make_unique<TDmLoja>(false, false);
  lojaBd.Configurar(loja->FDConnection1);
  if (!servidorLoja.empty()) loja->FDConnection1.Server = servidorLoja;
  auto escritorio = std::make_unique<TDmEscritorio>(false, false);
  escritorioBd.Configurar(escritorio->FDConnection1);
  if (!servidorEscritorio.empty()) escritorio->FDConnection1.Server = servidorEscritorio;
  InstalarModulos(std::move(loja), std::move(escritorio), std::make_unique<TDmMaster>());
  DmLoja().Loja01_RetornaLista();
}

// Gives the step a fresh window so its marks belong to this run only. Each phase is the gap
// between consecutive marks: products from the start to "produtos", grid to "grade", prices to
// "precos", audit to "auditoria". The window is cleared at the end.
Tempos RodarPasso(bool apagarCodBarras) {
  auto janela = std::make_shared<JanelaCronometro>();
  DefinirJanela(janela);
  const auto inicio = Relogio::now();
  // Office to store, with the barcode delete option as the last argument; a false result ends the
  // process.
  if (!ImportarProd01(daEscritorioParaLoja, false, true, Hoje(), false, apagarCodBarras)) Falhar("ImportarProd01");
  Tempos t;
  t.total = Segundos(inicio);
  auto& m = janela->marcas;
  auto entre = [](Relogio::time_point a, Relogio::time_point b) { return std::chrono::duration<double>(b - a).count(); };
  t.produtos = entre(inicio, m["produtos"]);
  t.grade = entre(m["produtos"], m["grade"]);
  t.precos = entre(m["grade"], m["precos"]);
  t.auditoria = entre(m["precos"], m["auditoria"]);
  DefinirJanela(nullptr);
  return t;
}

// ---- The per-row baseline ----

// Each row of the open source into a prepared statement executed once per row.
void PorLinha(Dataset& origem, Query& destino, const TColunas& colunas) {
  // One array slot, so the statement goes to the server once per row; that per-row cost is what
  // this baseline measures.
  destino.SetArraySize(1);
  TVinculoLote vinculo(origem, destino, colunas);
  for (origem.First(); !origem.Eof(); origem.Next()) {
    destino.SetArraySize(1);  // nulls again
    vinculo.Vincular(0);
    destino.ExecSQL();
  }
}

// Runs the same four phases as the step, each in its own store transaction and timed apart:
// products, grid with barcodes, own-store prices, then audit. The codes read in the first phase
// are grouped into lotes, and the later phases select their source rows one lote at a time.
Tempos LacoSimples(Connection& escritorio, Connection& loja, bool apagarCodBarras) {
  Tempos t;
  const auto inicio = Relogio::now();
  Query origem(escritorio);
  std::vector<ListaTextos> lotes;
  {
    Transaction tr(loja);
    tr.StartTransaction();
    Query destino(loja, &tr);
    origem.SetSQL(SqlSelectProd01(daEscritorioParaLoja, false, "", Hoje()));
    origem.Open();
    destino.SetSQL(TextoUpsertLote("Prod01", ColunasProd01(), "CodProd"));
    PorLinha(origem, destino, ColunasProd01());
    // Walks the already open product rows again to collect the codes. A new lote starts whenever
    // the last one holds kCodigosPorLote codes, so only the final lote can be shorter.
    for (origem.First(); !origem.Eof(); origem.Next()) {
      if (lotes.empty() || lotes.back().size() == kCodigosPorLote) lotes.emplace_back();
      lotes.back().push_back(origem.FieldByName("CodProd").AsString());
    }
    tr.Commit();
  }
  // The products time includes opening the selection and collecting the codes, and it ends after
  // the commit.
  t.produtos = Segundos(inicio);
  auto marca = Relogio::now();
  {
    Transaction tr(loja);
    tr.StartTransaction();
    Query grade(loja, &tr), codigos(loja, &tr), apagar(loja, &tr);
    TColunas colunasGrade = TColunas().Texto({"CodProd", "Numero", "CodBarra"});
    // Adds one float column for each store that LojasDaGrade picks from the registered stores. The
    // upsert matches rows on CodProd and Numero.
    for (int n : LojasDaGrade(LojasCadastradas)) colunasGrade.Flutuante({"Loja" + std::to_string(n)});
    grade.SetSQL(TextoUpsertLote("Qtda01", colunasGrade, "CodProd,Numero"));
    codigos.SetSQL(
        "Update OR Insert Into Devi01 (CodProd, CodClie, Defeito, Entrega) Values (:CodProd, :CodClie, :Defeito, "
        ":Entrega) Matching (Defeito)");
    apagar.SetSQL("delete from Devi01 Where (CodProd = :CodProd) And (CodClie = :CodClie)");
    for (const auto& lote : lotes) {
      origem.Close();
      origem.SetSQL(SqlSelectQtda01(lote));
      origem.Open();
      PorLinha(origem, grade, colunasGrade);
      origem.Close();
      origem.SetSQL(SqlSelectDevi01(lote));
      origem.Open();
      // With the option on, each barcode row is first deleted by product and customer code, and
      // only then upserted on Defeito. The upsert walks the same open rows again from First, so
      // the rows it writes are not removed by the delete.
      if (apagarCodBarras) PorLinha(origem, apagar, TColunas().Texto({"CodProd", "CodClie"}));
      PorLinha(origem, codigos, TColunas().Texto({"CodProd", "CodClie", "Defeito"}));
    }
    tr.Commit();
  }
  t.grade = Segundos(marca);
  marca = Relogio::now();
  {
    Transaction tr(loja);
    tr.StartTransaction();
    Query precos(loja, &tr), apagar(loja, &tr);
    const TColunas colunas = TColunas()
                                 .Texto({"CodProd", "Loja"})
                                 .Flutuante({"Venda", "Promocao"})
                                 .DataHora({"PromocaoIni", "PromocaoFim", "Data_Cad"})
                                 .Inteiro({"Cod_Usr"});
    precos.SetSQL(TextoUpsertLote("Prod01_LojaPreco", colunas, "CodProd, Loja"));
    apagar.SetSQL("delete from Prod01_LojaPreco Plp where (Plp.CodProd = :CodProd) and (Plp.Loja = :Loja)");
    for (const auto& lote : lotes) {
      origem.Close();
      origem.SetSQL(SqlSelectProd01LojaPreco(lote));
      origem.Open();
      // Holds the codes of this lote that have a price row. Every other code in the lote gets a
      // delete of its price for the current store (CodigoLoja, which main sets to 01), one
      // execution per code. In the fixture only even products have a price row.
      std::set<std::string> achados;
      for (origem.First(); !origem.Eof(); origem.Next()) achados.insert(origem.FieldByName("CodProd").AsString());
      PorLinha(origem, precos, colunas);
      for (const auto& codigo : lote)
        if (!achados.count(codigo)) {
          apagar.ParamByName("CodProd").AsString(codigo);
          apagar.ParamByName("Loja").AsString(CodigoLoja());
          apagar.ExecSQL();
        }
    }
    tr.Commit();
  }
  t.precos = Segundos(marca);
  marca = Relogio::now();
  {
    Transaction tr(loja);
    tr.StartTransaction();
    Query apagar(loja, &tr), inserir(loja, &tr);
    origem.Close();
    // The fixture's audit rows are 0 to 3 days old, inside the five days passed here.
    origem.SetSQL(SqlSelectAdGeralTexto(daEscritorioParaLoja, true, "", Hoje() - 5));
    origem.Open();
    // Clears every store audit row of the four product tables in a single statement, inside the
    // same transaction as the inserts.
    apagar.SetSQL(
        "delete from ad_geral_texto agt where upper(agt.Nome_Tabela) in ('PROD01', 'PROD01_LOJAPRECO', "
        "'PROD01_PROMO', 'PROD01_PROMODESC')");
    apagar.ExecSQL();
    const TColunas colunas = TColunas()
                                 .Texto({"End_Mac", "Versao"})
                                 .DataHora({"Data"})
                                 .Texto({"Operacao", "Nome_Tabela", "Nome_ChaveAndValue", "Nome_Campo",
                                         "Valor_Anterior", "Valor_Novo"})
                                 .Inteiro({"Cod_Usr"});
    inserir.SetSQL(TextoInsertLote("Ad_Geral_Texto", colunas));
    PorLinha(origem, inserir, colunas);
    tr.Commit();
  }
  t.auditoria = Segundos(marca);
  t.total = Segundos(inicio);
  return t;
}

// ---- Round trips through the latency proxy ----

void ImprimirTempos(const char* nome, const Tempos& t, int n) {
  // Rates use fixed row counts: n products, 3n grid rows, n / 2 prices and 1,000 audit rows. n / 2
  // is integer division and matches the number of even products, which are the ones with a price:
  // n = 100,001 gives 50,000.
  std::printf("%-34s products %8.0f rows/s | grid+barcodes %8.0f grid rows/s | prices %8.0f rows/s | audit %7.0f "
              "rows/s | total %.2f s\n",
              nome, n / t.produtos, 3.0 * n / t.grade, (n / 2) / t.precos, 1000 / t.auditoria, t.total);
}


// Round trips of one way on a fresh store through two proxies, one per link: per 1,000 products.
template <typename Forma>
void Viagens(const char* nome, const teste::BancoDeTeste& escritorioBd, int m, const std::string& atraso,
             bool apagar, Forma forma) {
  // Each measured run gets a new store database, so every way and option starts from the same
  // empty store.
  auto lojaBd = teste::NovoBancoDeTeste("bench-produtos-loja-proxy");
  {
    auto c = lojaBd.Conectar();
    PrepararLoja(*c);
  }
  // Two proxies, one per link, so office and store round trips are counted separately.
  auto pe = bench::ProxyLatencia::Iniciar(atraso, 1), pl = bench::ProxyLatencia::Iniciar(atraso, 2);
  if (!pe || !pl) Falhar("starting the proxies");
  if (!pe->Aguardar(escritorioBd)) Falhar("proxy on " + pe->Servidor());
  if (!pl->Aguardar(lojaBd)) Falhar("proxy on " + pl->Servidor());
  // Counters are read after Aguardar, so its traffic is left out, while the connects made inside
  // forma are counted. With m = 5,000 and 12,000 office trips, the line prints 2400.0.
  const long e0 = pe->Voltas(), l0 = pl->Voltas();
  const auto inicio = Relogio::now();
  forma(escritorioBd, lojaBd, pe->Servidor(), pl->Servidor(), apagar);
  const double s = Segundos(inicio);
  const long e = pe->Voltas() - e0, l = pl->Voltas() - l0;
  std::printf("%-26s delete option %-3s: office %8.1f, store %8.1f round trips per 1,000 products (%.2f s)\n", nome,
              apagar ? "on" : "off", e * 1000.0 / m, l * 1000.0 / m, s);
}

// Installs, runs and releases the step inside the measured span, so its connects fall within the
// counted trips.
void PassoPor(const teste::BancoDeTeste& e, const teste::BancoDeTeste& l, const std::string& se,
              const std::string& sl, bool apagar) {
  Instalar(e, l, se, sl);
  RodarPasso(apagar);
  LiberarModulos();
}

// The baseline, with each connection pointed at its own proxy before it opens.
void LacoPor(const teste::BancoDeTeste& e, const teste::BancoDeTeste& l, const std::string& se, const std::string& sl,
             bool apagar) {
  Connection escritorio, loja;
  e.Configurar(escritorio);
  escritorio.Server = se;
  l.Configurar(loja);
  loja.Server = sl;
  escritorio.Open();
  loja.Open();
  LacoSimples(escritorio, loja, apagar);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int m = argc > 2 ? std::atoi(argv[2]) : 5000;
  const std::string atraso = argc > 3 ? argv[3] : "0";
  // n must be positive, and m may be 0 to skip the proxy part. atoi returns 0 for non-numeric
  // text, so a bad first argument also prints the usage.
  if (n <= 0 || m < 0) {
    std::fprintf(stderr, "usage: bench_importar_produtos [products=100000] [through the proxy=5000] [delay ms=0]\n");
    return 2;
  }
  InicializarSqlOrigem();
  // Store 01 is the store that has own-store prices in the fixture, and the one whose prices
  // LacoSimples deletes.
  DefinirCodigoLoja("01");
  auto escritorioBd = teste::NovoBancoDeTeste("bench-produtos-escritorio");
  {
    auto c = escritorioBd.Conectar();
    PreencherEscritorio(*c, n);
  }
  std::printf("office: %d products, %d grid rows, %d barcodes, %d own-store prices, 1000 audit rows; stores 01 02 05\n",
              n, 3 * n, n, n / 2);

  // The step first (both options), so the peak memory is its own; then the baseline.
  Tempos passo[2], laco[2];
  // The step's store databases are kept so that each baseline store can later be compared with
  // them table by table.
  std::vector<teste::BancoDeTeste> lojasPasso;
  for (int apagar = 0; apagar <= 1; ++apagar) {
    lojasPasso.push_back(teste::NovoBancoDeTeste("bench-produtos-loja-passo"));
    auto c = lojasPasso.back().Conectar();
    PrepararLoja(*c);
    // Drops the setup connection before the step installs its own.
    c.reset();
    Instalar(escritorioBd, lojasPasso.back(), "", "");
    passo[apagar] = RodarPasso(apagar);
    LiberarModulos();
  }
  // Read before any baseline run, so the peak covers only setup and the step runs.
  const long memoria = PicoDeMemoriaKb();
  for (int apagar = 0; apagar <= 1; ++apagar) {
    auto lojaLaco = teste::NovoBancoDeTeste("bench-produtos-loja-laco");
    {
      auto c = lojaLaco.Conectar();
      PrepararLoja(*c);
    }
    {
      auto e = escritorioBd.Conectar();
      auto l = lojaLaco.Conectar();
      laco[apagar] = LacoSimples(*e, *l, apagar);
    }
    auto lp = lojasPasso[apagar].Conectar();
    auto ll = lojaLaco.Conectar();
    // After both ways run with the same option, each table must hold the same number of rows in
    // both stores; a mismatch ends the run.
    for (const char* t : {"Prod01", "Qtda01", "Devi01", "Prod01_LojaPreco", "Ad_Geral_Texto"})
      if (Contar(*lp, t) != Contar(*ll, t)) Falhar(std::string("row count check of ") + t);
  }
  for (int apagar = 0; apagar <= 1; ++apagar) {
    std::printf("\nbarcode delete option %s\n", apagar ? "on" : "off");
    ImprimirTempos("ImportarProd01 (batches)", passo[apagar], n);
    ImprimirTempos("per-row loop", laco[apagar], n);
    // Values above 1 mean the per-row loop was slower: 12 s against 3 s prints 4.0x.
    std::printf("ratio per-row/ImportarProd01: total %.1fx (products %.1fx, grid+barcodes %.1fx, prices %.1fx)\n",
                laco[apagar].total / passo[apagar].total, laco[apagar].produtos / passo[apagar].produtos,
                laco[apagar].grade / passo[apagar].grade, laco[apagar].precos / passo[apagar].precos);
  }
  std::printf("\npeak memory of the process after the ImportarProd01 runs: %.1f MB\n", memoria / 1024.0);

  if (m == 0) return 0;
  // The proxy runs use their own office of m products, so the direct figures above are unaffected.
  auto escritorioPq = teste::NovoBancoDeTeste("bench-produtos-escritorio-proxy");
  {
    auto c = escritorioPq.Conectar();
    PreencherEscritorio(*c, m);
  }
  std::printf("\nthrough the proxy: %d products, one-way delay %s ms (connects and reads included)\n", m,
              atraso.c_str());
  for (int apagar = 0; apagar <= 1; ++apagar) {
    Viagens("ImportarProd01 (batches)", escritorioPq, m, atraso, apagar, PassoPor);
    Viagens("per-row loop", escritorioPq, m, atraso, apagar, LacoPor);
  }
  return 0;
}
