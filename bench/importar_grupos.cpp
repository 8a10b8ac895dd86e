// Receives product groups from an office database into a store database through ImportarGrup01
// and, in the same run, through a minimal per-row loop on fb::Query (one prepared upsert
// executed per row in one transaction); prints rows per second and their ratio.
//
//   bench_importar_grupos [rows=100000]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "banco_teste.h"
#include "db/modulos.h"
#include "sync/cadastros/grup01.h"
#include "sync/cadastros/sql_origem.h"

using namespace quib;
using Relogio = std::chrono::steady_clock;

namespace {

// The upsert names all 22 Grup01 columns, keyed on Grupo. Each parameter carries the name of a
// source column, which lets LacoSimples map parameters to columns with FindFieldIndex.
const char* kUpsert =
    "update or insert into Grup01 (Grupo,Titulo,Calcado,L00,L01,L02,L03,L04,L05,L06,L07,L08,L09,L10,L11,L12,L13,"
    "Entrou,Saiu,AEntrar,Cobertura,Pedido_Lote) values (:Grupo,:Titulo,:Calcado,:L00,:L01,:L02,:L03,:L04,:L05,"
    ":L06,:L07,:L08,:L09,:L10,:L11,:L12,:L13,:Entrou,:Saiu,:AEntrar,:Cobertura,:Pedido_Lote) matching (Grupo)";

double Segundos(Relogio::time_point inicio) { return std::chrono::duration<double>(Relogio::now() - inicio).count(); }

// Prints the label with UltimoErroSQL and exits with status 1.
void Falhar(const char* oque) {
  std::fprintf(stderr, "%s failed: %s\n", oque, UltimoErroSQL.c_str());
  std::exit(1);
}

// The insert has no column list, so its values follow the table's column order. Grupo is i padded
// to six digits, Calcado is 'S' for even i, and the thirteenth size column is null on every
// seventh row.
void Preencher(Connection& escritorio, int n) {
  auto q = CriarQuery(escritorio);
  // Every column filled, a few nulls on the way, generated on the server.
  std::string sql =
      "execute block as declare i integer = 1; begin while (i <= " + std::to_string(n) +
      ") do begin insert into Grup01 values (lpad(:i, 6, '0'), 'Grupo de produtos ' || :i, iif(mod(:i, 2) = 0, "
      "'S', 'N'), :i * 0.5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, iif(mod(:i, 7) = 0, null, 13.25), :i, 0, 1.5, "
      "0.25, 'LOTE' || mod(:i, 100)); i = i + 1; end end";
  if (!ExecutarSQL(*q, sql)) Falhar("filling the office table");
}

int Contar(const teste::BancoDeTeste& banco) {
  auto c = banco.Conectar();
  auto q = CriarQuery(*c);
  if (!AbrirSQL(*q, "select count(*) as N from Grup01", false)) Falhar("count");
  return q->FieldByName("N").AsInteger();
}

// The baseline: read the office rows, then one prepared upsert executed per row, one transaction.
double LacoSimples(const teste::BancoDeTeste& escritorioBd, const teste::BancoDeTeste& lojaBd) {
  // Both connections are opened before the clock starts, so connecting is left out of the loop's
  // time. Reading the office rows is counted.
  auto escritorio = escritorioBd.Conectar();
  auto loja = lojaBd.Conectar();
  auto inicio = Relogio::now();
  Query origem(*escritorio);
  origem.SetSQL("select * from Grup01 order by Grupo");
  origem.Open();
  Transaction transacao(*loja);
  transacao.StartTransaction();
  Query destino(*loja, &transacao);
  destino.SetSQL(kUpsert);
  destino.Prepare();
  std::vector<std::pair<fb::Param*, int>> pares;  // parameter and source column, resolved once
  // Each parameter is paired with its column index once, so the row loop does no lookups by name.
  for (auto& p : destino.Params()) pares.push_back({&p, origem.FindFieldIndex(p.Name())});
  for (origem.First(); !origem.Eof(); origem.Next()) {
    for (auto& [par, col] : pares) {
      fb::Field f = origem.Fields(col);
      // Nulls clear the parameter and strings stay strings. Every other kind goes through AsFloat.
      if (f.IsNull())
        par->Clear();
      else if (f.Kind() == fb::FieldKind::String)
        par->AsString(f.AsString());
      else
        par->AsFloat(f.AsFloat());
    }
    destino.ExecSQL();
  }
  // All rows are committed once, at the end of a single transaction.
  transacao.Commit();
  return Segundos(inicio);
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  auto escritorioBd = teste::NovoBancoDeTeste("bench-grupos-escritorio");
  auto lojaPassoBd = teste::NovoBancoDeTeste("bench-grupos-loja-passo");
  auto lojaLacoBd = teste::NovoBancoDeTeste("bench-grupos-loja-laco");
  double tLeitura = 0;
  {
    auto c = escritorioBd.Conectar();
    Preencher(*c, n);
    // The query reads the whole table once right after filling it, and that time is printed as
    // tLeitura.
    auto q = CriarQuery(*c);  // warms the server's cache for both ways alike
    auto inicio = Relogio::now();
    AbrirSQL(*q, "select * from Grup01 order by Grupo", true);
    tLeitura = Segundos(inicio);
  }

  InicializarSqlOrigem();
  // The store module points at lojaPassoBd and the office module at escritorioBd. Both connections
  // are opened before ImportarGrup01 runs on their consult queries.
  auto loja = std::make_unique<TDmLoja>(false, false);
  lojaPassoBd.Configurar(loja->FDConnection1);
  auto escritorio = std::make_unique<TDmEscritorio>(false, false);
  escritorioBd.Configurar(escritorio->FDConnection1);
  InstalarModulos(std::move(loja), std::move(escritorio), std::make_unique<TDmMaster>());
  DmLoja().FDConnection1.Open();
  DmEscritorio().FDConnection1.Open();

  auto inicio = Relogio::now();
  if (!ImportarGrup01(daEscritorioParaLoja, false, true, Hoje(), *DmEscritorio().QryConsulta, *DmLoja().QryConsulta))
    Falhar("ImportarGrup01");
  const double tPasso = Segundos(inicio);
  // The modules are released before the loop, which opens its own connections to a different store
  // database.
  LiberarModulos();

  const double tLaco = LacoSimples(escritorioBd, lojaLacoBd);

  // Both stores must hold exactly n rows, or the run fails.
  if (Contar(lojaPassoBd) != n || Contar(lojaLacoBd) != n) Falhar("row count check");
  std::printf("rows: %d product groups, office -> store over TCP to %s\n", n, teste::ServidorDeTeste().c_str());
  std::printf("ImportarGrup01 (batch upsert)     : %9.0f rows/s (%.2f s)\n", n / tPasso, tPasso);
  std::printf("per-row loop on fb::Query         : %9.0f rows/s (%.2f s)\n", n / tLaco, tLaco);
  // The ratio is tLaco / tPasso. For example, 10 s against 2 s gives 5.0x.
  std::printf("ratio ImportarGrup01/loop         : %9.1fx\n", tLaco / tPasso);
  std::printf("(reading the office rows alone, in both: %.2f s)\n", tLeitura);
  return 0;
}
