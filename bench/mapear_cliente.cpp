// Round trips that the customer mapping of a movement row costs through the latency proxy, for a
// customer new to the office, one the office knows under another code, and one already in the
// run's map; beside the baseline of writing one customer row with a prepared upsert and a commit.
//
//   bench_mapear_cliente [customers per case=20] [one-way delay ms=0]

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "banco_teste.h"
#include "db/modulos.h"
#include "proxy_latencia.h"
#include "janela_gravadora.h"
#include "sync/cadastros/sql_origem.h"
#include "sync/movimentos/mapear_cliente.h"
#include "sync/movimentos/tipos_movimento.h"

using namespace quib;
using Relogio = std::chrono::steady_clock;

namespace {

double Segundos(Relogio::time_point inicio) { return std::chrono::duration<double>(Relogio::now() - inicio).count(); }

// Prints the failed step with the last SQL error text and exits with status 1.
void Falhar(const char* oque) {
  std::fprintf(stderr, "%s failed: %s\n", oque, UltimoErroSQL.c_str());
  std::exit(1);
}

// Opens a connection for a single statement; used only for setup, before the proxy starts.
void Executar(const teste::BancoDeTeste& banco, const std::string& sql) {
  auto c = banco.Conectar();
  auto q = CriarQuery(*c);
  if (!ExecutarSQL(*q, sql)) Falhar(sql.c_str());
}

// Six-digit customer codes, which must match the lpad(:i, 6, '0') codes generated below: customer
// 7 is 000007.
std::string Codigo(int i) { return InteiroComZeros(i, 6); }

// Round trips and seconds for one measured case.
struct Medida {
  long voltas;
  double segundos;
};

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int n = argc > 1 ? std::atoi(argv[1]) : 20;
  const std::string atraso = argc > 2 ? argv[2] : "0";
  InicializarSqlOrigem();
  auto janela = teste::InstalarJanelaGravadora();  // the log stays out of the figures

  // Store customers 1..n are new to the office; n+1..2n are office customers 9001.. by CPF.
  auto lojaBd = teste::NovoBancoDeTeste("bench-mapear-loja");
  auto escritorioBd = teste::NovoBancoDeTeste("bench-mapear-escritorio");
  // Creates store customers 1 to 2n, each with CPF 'CPF' followed by its number.
  const std::string gerar = "execute block as declare i integer = 1; begin while (i <= " + std::to_string(2 * n) +
                            ") do begin insert into Clie01 (CodClie, Nome, Cpf, Data_Cad) values (lpad(:i, 6, '0'), "
                            "'Cliente ' || :i, 'CPF' || :i, current_date); i = i + 1; end end";
  Executar(lojaBd, gerar);
  // The office holds customers n + 1 to 2n under code 9000 + i with the same CPF: for n = 20,
  // store 000021 and office 009021 share CPF21.
  Executar(escritorioBd, "execute block as declare i integer = " + std::to_string(n + 1) + "; begin while (i <= " +
                             std::to_string(2 * n) +
                             ") do begin insert into Clie01 (CodClie, Nome, Cpf) values (lpad(9000 + :i, 6, '0'), "
                             "'Antigo ' || :i, 'CPF' || :i); i = i + 1; end end");
  Executar(escritorioBd, "set generator GEN_CLIE01 to 100000");

  // A single proxy carries both databases, so round trips on either connection are counted.
  auto proxy = bench::ProxyLatencia::Iniciar(atraso);
  if (!proxy) {
    std::printf("latency proxy not found (QUIB01_LATENCY_PROXY): round trips not measured\n");
    return 0;
  }
  if (!proxy->Aguardar(lojaBd)) Falhar("reaching the proxy");
  const std::string servidor = proxy->Servidor();

  // Both modules point at the proxy and connect before any measurement starts.
  auto loja = std::make_unique<TDmLoja>(false, false);
  lojaBd.Configurar(loja->FDConnection1);
  loja->FDConnection1.Server = servidor;
  auto escritorio = std::make_unique<TDmEscritorio>(false, false);
  escritorioBd.Configurar(escritorio->FDConnection1);
  escritorio->FDConnection1.Server = servidor;
  InstalarModulos(std::move(loja), std::move(escritorio), std::make_unique<TDmMaster>());
  DmLoja().FDConnection1.Open();
  DmEscritorio().FDConnection1.Open();

  // One kind's working set, as a send of sales holds it.
  auto conjunto = PrepararSincronizacao(daLojaParaEcritorio);
  TExecucaoTipo e{daLojaParaEcritorio, true, tmVenda, Hoje(), DescricaoMovimento(tmVenda), *conjunto};
  AbrirTabelaVirtual(*DmMaster().cdsClie01LojaToEscritorio, true);

  // Counts trips and time over MapearClienteMovimento for codes de to ate; a false result ends the
  // run.
  auto medir = [&](int de, int ate, const char* oque) {
    const long v0 = proxy->Voltas();
    const auto inicio = Relogio::now();
    for (int i = de; i <= ate; ++i) {
      std::string codigo = Codigo(i);
      if (!MapearClienteMovimento(e, codigo)) Falhar(oque);
    }
    const double t = Segundos(inicio);
    return Medida{proxy->Voltas() - v0, t};
  };
  // Order matters here. The third pass covers 1 to 2n after the first two passes have mapped them
  // all, so it measures only lookups in the run's map.
  const Medida novo = medir(1, n, "mapping new customers");
  const Medida existente = medir(n + 1, 2 * n, "mapping known customers");
  const Medida noMapa = medir(1, 2 * n, "mapping customers in the map");

  // Baseline: the same customers' rows written by one prepared upsert each, committed each time.
  const long v0 = proxy->Voltas();
  const auto inicio = Relogio::now();
  {
    auto origem = CriarQuery(DmLoja().FDConnection1);
    // Zero-padded codes compare as text in numeric order, so for n = 20, CodClie <= '000020'
    // selects exactly the first 20 store customers.
    if (!AbrirSQL(*origem, "select * from Clie01 where CodClie<=" + TextoSQLAspas(Codigo(n)), true))
      Falhar("reading the store customers");
    Transaction transacao(DmEscritorio().FDConnection1);
    transacao.StartTransaction();
    Query destino(DmEscritorio().FDConnection1, &transacao);
    destino.SetSQL("update or insert into Clie01 (CodClie, Nome, Cpf) values (:CodClie, :Nome, :Cpf) matching "
                   "(CodClie)");
    destino.Prepare();
    int i = 0;
    for (origem->First(); !origem->Eof(); origem->Next(), ++i) {
      // For n = 20 the new codes run from 200000 to 200019, clear of the store codes 000001 to
      // 000040 and the office codes 009021 to 009040.
      destino.ParamByName("CodClie").AsString(Codigo(200000 + i));
      destino.ParamByName("Nome").AsString(origem->FieldByName("Nome").AsString());
      destino.ParamByName("Cpf").AsString(origem->FieldByName("Cpf").AsString());
      destino.ExecSQL();
      // Commits after every row, so each row's commit round trips count in the baseline.
      transacao.CommitRetaining();
    }
    transacao.Commit();
  }
  const double tBase = Segundos(inicio);
  const long vBase = proxy->Voltas() - v0;
  conjunto.reset();
  LiberarModulos();

  std::printf("customers per case: %d, both databases through the latency proxy (one-way delay %s ms)\n", n,
              atraso.c_str());
  auto linha = [&](const char* oque, const Medida& m, int quantos) {
    // Per-customer averages; the map case divides by 2n because it walks all 2n customers.
    std::printf("%-42s: %6.1f round trips, %7.1f ms per customer\n", oque, double(m.voltas) / quantos,
                m.segundos * 1000 / quantos);
  };
  linha("new to the office (transferred once)", novo, n);
  linha("known to the office under another code", existente, n);
  linha("already in the run's map", noMapa, 2 * n);
  linha("baseline: read + one prepared upsert each", Medida{vBase, tBase}, n);
  int transferencias = 0;
  // Counts the recorded "Importado Cadastro de cliente" log lines, one per transferred customer.
  for (const auto& l : janela->logs) transferencias += l == "Importado Cadastro de cliente";
  std::printf("customer transfers: %d (each customer once)\n", transferencias);
  // Divides total trips by the baseline's total; both cases and the baseline cover n customers, so
  // the totals compare directly.
  std::printf("ratio new/baseline: %.1fx, known/baseline: %.1fx\n", double(novo.voltas) / vBase,
              double(existente.voltas) / vBase);
  return 0;
}
