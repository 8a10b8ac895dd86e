// The pending-send refresh (AtualizarPendentes: one grouped count per selection) against a
// per-row baseline in the same run (each selection read whole, its rows counted per date in the
// client), on a store with two years of orders, a ledger as large and a share still unsent;
// then the round trips of each through the latency proxy, at two pending sizes.
//
//   bench_pendentes [orders=300000] [pending=20000] [one-way delay ms=2] [runs=3]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "banco_teste.h"
#include "db/loja_atual.h"
#include "db/modulos.h"
#include "plataforma/janela.h"
#include "janela_muda.h"
#include "par_de_bancos.h"
#include "proxy_latencia.h"
#include "sync/cadastros/sql_origem.h"
#include "sync/movimentos/pendentes.h"

using namespace quib;
using bench::Falhar;
using bench::Relogio;
using bench::Segundos;
using bench::Vincular;

namespace {

// n orders of store 02 over 730 days before 10.03.2024, cash float, sales and customer returns in
// turn; all but the first `pendentes` recorded as sent. Also a few hundred invoices, deposits and
// customer-traffic rows so every counted selection has rows.
void Preencher(const teste::BancoDeTeste& loja, int n, int pendentes) {
  auto c = loja.Conectar();
  auto q = CriarQuery(*c);
  const std::string n_ = std::to_string(n), p_ = std::to_string(pendentes);
  const std::string sql =
      "execute block as declare i integer = 1; declare k varchar(10); begin "
      "while (i <= " + n_ + ") do begin "
      "k = 'P' || lpad(i, 9, '0'); "
      "insert into Pedi01 (Pedido, Tipo, Data, Loja, Vendedor, Bruto, Operador, Obs) values (:k, "
      "case mod(:i, 3) when 0 then 'G' when 1 then '1' else '5' end, dateadd(-mod(:i, 730) day to date '2024-03-09'), "
      "'02', '000101', (:i * 1.5), 7, 'pedido de teste'); "
      "if (i > " + p_ + ") then insert into Ac_SincronizacaoDeDados (Tabela, ChaveAndValue, Operacao, ReEnviar) "
      "values ('Pedi01', :k, 'E', 'N'); "
      "if (mod(i, 1000) = 0) then begin "
      "insert into Mov_Contas (Pedido, Parcela, Loja, Data) values (:k, '001', '02', dateadd(-mod(:i, 730) day to date '2024-03-09')); "
      "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes) values ('02', dateadd(-mod(:i, 730) day to date '2024-03-09'), "
      "lpad(:i, 6, '0'), 1); end "
      "i = i + 1; end end";
  if (!ExecutarSQL(*q, sql)) Falhar("filling the store");
}

// Sum of every count, and the number of dates.
std::string Totais(const std::map<double, std::map<std::string, long long>>& porData) {
  long long total = 0;
  for (const auto& [data, campos] : porData)
    for (const auto& [campo, n] : campos) total += n;
  return std::to_string(porData.size()) + " dates, " + std::to_string(total) + " records";
}

std::string Refresh() {
  if (!AtualizarPendentes(daLojaParaEcritorio)) Falhar("AtualizarPendentes");
  MemTable& t = TabelaPendentes(daLojaParaEcritorio);
  std::map<double, std::map<std::string, long long>> porData;
  for (t.First(); !t.Eof(); t.Next())
    for (const auto& campo : CamposPendentes(daLojaParaEcritorio))
      if (!t.FieldByName(campo).IsNull()) porData[t.FieldByName("Data").AsDateTime()][campo] += t.FieldByName(campo).AsLargeInt();
  return Totais(porData);
}

// The baseline: every selection read whole and counted in the client.
std::string PorLinha() {
  const Controles c = Controles::DoLayout();
  auto q = CriarQuery(DmLoja().FDConnection1);
  std::map<double, std::map<std::string, long long>> porData;
  for (const auto& s : SelecoesPendentes(daLojaParaEcritorio, c, Hoje())) {
    if (!AbrirSQL(*q, s.sql, true)) continue;
    const int coluna = q->FindFieldIndex("Data");
    for (q->First(); !q->Eof(); q->Next()) ++porData[std::floor(q->Fields(coluna).AsDateTime())][s.campo];
    q->Close();
  }
  return Totais(porData);
}

struct Medida {
  double segundos;
  std::string totais;
};

Medida Melhor(int vezes, std::string (*f)()) {
  Medida m{1e30, ""};
  for (int i = 0; i < vezes; ++i) {
    const auto inicio = Relogio::now();
    m.totais = f();
    m.segundos = std::min(m.segundos, Segundos(inicio));
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int n = argc > 1 ? std::atoi(argv[1]) : 300000;
  const int pendentes = argc > 2 ? std::atoi(argv[2]) : 20000;
  const std::string atraso = argc > 3 ? argv[3] : "2";
  const int vezes = argc > 4 ? std::atoi(argv[4]) : 3;
  InicializarSqlOrigem();
  DefinirJanela(std::make_shared<bench::JanelaMuda>());
  DefinirCodigoLoja("02");
  DefinirRelogio([] { return CodificarData(2024, 3, 10) + 0.5; });

  const auto loja = teste::NovoBancoDeTeste("bench-pendentes-loja");
  const auto escritorio = teste::NovoBancoDeTeste("bench-pendentes-escritorio");
  auto inicio = Relogio::now();
  Preencher(loja, n, pendentes);
  std::printf("store: %d orders over 730 days, %d unsent, a ledger of %d (filled in %.1f s)\n", n, pendentes,
              n - pendentes, Segundos(inicio));

  bench::InstalarPar(loja, escritorio, "");
  Refresh();  // the server's cache is warm for both
  const Medida contagem = Melhor(vezes, Refresh);
  const Medida laco = Melhor(vezes, PorLinha);
  if (contagem.totais != laco.totais) Falhar("totals differ: " + contagem.totais + " and " + laco.totais);
  std::printf("AtualizarPendentes (grouped counts) : %8.3f s  (%s, best of %d)\n", contagem.segundos,
              contagem.totais.c_str(), vezes);
  std::printf("per-row baseline (rows read whole)  : %8.3f s\n", laco.segundos);
  std::printf("ratio                               : %8.1fx\n", laco.segundos / contagem.segundos);

  auto proxy = bench::ProxyLatencia::Iniciar(atraso);
  if (!proxy) {
    std::printf("latency proxy not available (QUIB01_LATENCY_PROXY): round trips not measured\n");
    return 0;
  }
  LiberarModulos();
  bench::InstalarPar(loja, escritorio, "", proxy->Servidor());
  for (int tentativa = 0; !DmLoja().FDConnection1.Connected(); ++tentativa) {  // until the proxy listens
    try {
      DmLoja().FDConnection1.Open();
    } catch (const fb::ErroBanco&) {
      if (tentativa == 50) Falhar("connecting through the latency proxy");
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  auto voltas = [&](std::string (*f)()) {
    DmLoja().FDConnection1.EnsureConnected();
    const long antes = proxy->Voltas();
    const auto t0 = Relogio::now();
    f();
    const double s = Segundos(t0);
    return std::make_pair(proxy->Voltas() - antes, s);
  };
  for (int restantes : {pendentes, pendentes / 10}) {
    if (restantes != pendentes) {
      // Mark all but `restantes` of the unsent orders as sent.
      auto c = loja.Conectar();
      auto q = CriarQuery(*c);
      if (!ExecutarSQL(*q, "insert into Ac_SincronizacaoDeDados (Tabela, ChaveAndValue, Operacao, ReEnviar) "
                           "select 'Pedi01', Pedido, 'E', 'N' from Pedi01 where Pedido > 'P' || lpad(" +
                               std::to_string(restantes) + ", 9, '0') and Pedido <= 'P' || lpad(" +
                               std::to_string(pendentes) + ", 9, '0')"))
        Falhar("marking");
    }
    const auto [vc, sc] = voltas(Refresh);
    const auto [vl, sl] = voltas(PorLinha);
    std::printf("%6d unsent, %s ms one way: refresh %4ld round trips (%.2f s), baseline %5ld (%.2f s)\n", restantes,
                atraso.c_str(), vc, sc, vl, sl);
  }
  return 0;
}
