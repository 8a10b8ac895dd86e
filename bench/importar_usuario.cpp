// Receives users and their rights (50,000 rights by default) from an office database into a
// store database through ImportarUsuario and, in the same run, through a per-row upsert loop
// (one prepared update-or-insert executed per row, one transaction); prints rows per second,
// their ratio and, through the latency proxy, round trips per 1,000 rights.
//
//   bench_importar_usuario [rights=50000] [rights through the proxy=5000, 0: none] [one-way delay ms=0]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "banco_teste.h"
#include "db/modulos.h"
#include "proxy_latencia.h"
#include "sync/cadastros/cadastros_gerais.h"
#include "sync/cadastros/sql_origem.h"

using namespace quib;
using Relogio = std::chrono::steady_clock;

namespace {

// Rights per user: right i belongs to user i / 100 + 1, so every user has 100 rights except
// possibly the last.
const int kModulosPorUsuario = 100;

double Segundos(Relogio::time_point inicio) { return std::chrono::duration<double>(Relogio::now() - inicio).count(); }

[[noreturn]] void Falhar(const char* oque) {
  std::fprintf(stderr, "%s failed: %s\n", oque, UltimoErroSQL.c_str());
  std::exit(1);
}

// n rights over n / 100 users, generated on the server.
void Preencher(const teste::BancoDeTeste& banco, int n) {
  // Creates users first, ceil(n / 100) of them: n = 50,000 gives 500 and n = 150 gives 2. Every
  // third user gets an empty string in its fourth column, and every even user an empty last
  // column.
  auto c = banco.Conectar();
  auto q = CriarQuery(*c);
  const int usuarios = (n + kModulosPorUsuario - 1) / kModulosPorUsuario;
  if (!ExecutarSQL(*q, "execute block as declare i integer = 1; begin while (i <= " + std::to_string(usuarios) +
                           ") do begin insert into Usuario values (:i, 'Usuário ' || :i, 's''' || :i, "
                           "iif(mod(:i, 3) = 0, '', '01'), 'N', 'A', 1.5, iif(mod(:i, 2) = 0, '', 'V' || :i)); "
                           "i = i + 1; end end"))
    Falhar("filling Usuario");
  // Rights run from i = 0 to n - 1. The user code is the integer division i / 100 + 1 cast to
  // text, so rights 0 to 99 go to user 1 and right 150 goes to user 2. Every fifth right has a
  // null column.
  if (!ExecutarSQL(*q, "execute block as declare i integer = 0; begin while (i < " + std::to_string(n) +
                           ") do begin insert into Modulo values (cast(:i / " + std::to_string(kModulosPorUsuario) +
                           " + 1 as varchar(10)), 'Módulo ' || mod(:i, " + std::to_string(kModulosPorUsuario) +
                           "), 'S', 'N', iif(mod(:i, 5) = 0, null, 'S'), 'N', 'S', 'N'); i = i + 1; end end"))
    Falhar("filling Modulo");
}

// Opens its own connection for each count, so it needs no open connection from the caller.
int Contar(const teste::BancoDeTeste& banco, const std::string& tabela) {
  auto c = banco.Conectar();
  auto q = CriarQuery(*c);
  if (!AbrirSQL(*q, "select count(*) as N from " + tabela, false)) Falhar("count");
  return q->FieldByName("N").AsInteger();
}

// The step on the store and office databases, reached at `servidor`.
double Passo(const teste::BancoDeTeste& escritorioBd, const teste::BancoDeTeste& lojaBd, const std::string& servidor) {
  // Both connections go to the same server, direct or the proxy. They are opened before the clock
  // starts, so the direct timings exclude connecting, while main's proxy trip counts include it.
  auto loja = std::make_unique<TDmLoja>(false, false);
  lojaBd.Configurar(loja->FDConnection1);
  loja->FDConnection1.Server = servidor;
  auto escritorio = std::make_unique<TDmEscritorio>(false, false);
  escritorioBd.Configurar(escritorio->FDConnection1);
  escritorio->FDConnection1.Server = servidor;
  InstalarModulos(std::move(loja), std::move(escritorio), std::make_unique<TDmMaster>());
  DmLoja().FDConnection1.Open();
  DmEscritorio().FDConnection1.Open();
  auto inicio = Relogio::now();
  if (!ImportarUsuario(daEscritorioParaLoja, true, *DmEscritorio().QryConsulta, *DmLoja().QryConsulta))
    Falhar("ImportarUsuario");
  const double t = Segundos(inicio);
  LiberarModulos();
  return t;
}

// The baseline: each table read whole, then one prepared upsert executed per row.
void LacoTabela(Connection& escritorio, Query& destino, const TTabelaCadastro& t) {
  // Reads the whole table with no filter. Each destination parameter is bound to the source field
  // of the same name, and that index is found once, before the row loop.
  Query origem(escritorio);
  origem.SetSQL(t.origem({}));
  origem.Open();
  destino.SetSQL(TextoUpsertLote(t.tabela, t.colunas, t.chaves));
  destino.Prepare();
  std::vector<std::pair<fb::Param*, int>> pares;
  for (auto& p : destino.Params()) pares.push_back({&p, origem.FindFieldIndex(p.Name())});
  for (origem.First(); !origem.Eof(); origem.Next()) {
    for (auto& [par, col] : pares) {
      fb::Field f = origem.Fields(col);
      // A null field or an empty string clears the parameter, so empty strings reach the store as
      // null. Other strings are bound as text, and every non-string field is bound as a float.
      if (f.IsNull() || (f.Kind() == fb::FieldKind::String && f.AsString().empty()))
        par->Clear();
      else if (f.Kind() == fb::FieldKind::String)
        par->AsString(f.AsString());
      else
        par->AsFloat(f.AsFloat());
    }
    // One server execution per row, which is the cost the baseline stands for.
    destino.ExecSQL();
  }
}

double LacoPorLinha(const teste::BancoDeTeste& escritorioBd, const teste::BancoDeTeste& lojaBd,
                    const std::string& servidor) {
  // Connects before the clock starts. Both tables share one transaction committed at the end, and
  // the same destination query is reused with its SQL replaced for each table.
  Connection escritorio, loja;
  escritorioBd.Configurar(escritorio);
  escritorio.Server = servidor;
  lojaBd.Configurar(loja);
  loja.Server = servidor;
  escritorio.Open();
  loja.Open();
  auto inicio = Relogio::now();
  Transaction transacao(loja);
  transacao.StartTransaction();
  Query destino(loja, &transacao);
  LacoTabela(escritorio, destino, CadastroUsuario());
  LacoTabela(escritorio, destino, CadastroModulo());
  transacao.Commit();
  return Segundos(inicio);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int n = argc > 1 ? std::atoi(argv[1]) : 50000;
  const int m = argc > 2 ? std::atoi(argv[2]) : 5000;
  const std::string atraso = argc > 3 ? argv[3] : "0";
  InicializarSqlOrigem();

  auto escritorioBd = teste::NovoBancoDeTeste("bench-usuario-escritorio");
  auto lojaPassoBd = teste::NovoBancoDeTeste("bench-usuario-loja-passo");
  auto lojaLacoBd = teste::NovoBancoDeTeste("bench-usuario-loja-laco");
  Preencher(escritorioBd, n);
  // The server address for the direct runs; both ways reach it over TCP.
  const std::string direto = teste::ServidorDeTeste();
  double tLeitura = 0;
  {
    auto c = escritorioBd.Conectar();
    auto q = CriarQuery(*c);  // warms the server's cache for both ways alike
    auto inicio = Relogio::now();
    // Times both office reads alone, to show how much of each way's time is reading.
    AbrirSQL(*q, SqlOrigem.Usuario, true);
    AbrirSQL(*q, SqlOrigem.Modulo, true);
    tLeitura = Segundos(inicio);
  }
  const double tPasso = Passo(escritorioBd, lojaPassoBd, direto);
  const double tLaco = LacoPorLinha(escritorioBd, lojaLacoBd, direto);
  // Both stores must hold exactly n rights after their runs.
  if (Contar(lojaPassoBd, "Modulo") != n || Contar(lojaLacoBd, "Modulo") != n) Falhar("row count check");
  // Users are counted on the step's store only; with n = 50,000 this prints 500.
  const int usuarios = Contar(lojaPassoBd, "Usuario");
  std::printf("rights: %d of %d users, office -> store over TCP to %s\n", n, usuarios, direto.c_str());
  std::printf("ImportarUsuario (batch upsert) : %9.0f rights/s (%.2f s, users included)\n", n / tPasso, tPasso);
  std::printf("per-row upsert loop            : %9.0f rights/s (%.2f s, users included)\n", n / tLaco, tLaco);
  // Loop time divided by step time: 10 s against 2 s prints 5.0x.
  std::printf("ratio ImportarUsuario/loop     : %9.1fx\n", tLaco / tPasso);
  std::printf("(reading the office rows alone, in both: %.2f s)\n", tLeitura);

  // Round trips: a smaller office through the latency proxy, which counts them.
  if (m <= 0) return 0;
  // The proxy runs use separate office and store databases filled with m rights.
  auto escritorioPq = teste::NovoBancoDeTeste("bench-usuario-escritorio-proxy");
  auto lojaPassoPq = teste::NovoBancoDeTeste("bench-usuario-loja-passo-proxy");
  auto lojaLacoPq = teste::NovoBancoDeTeste("bench-usuario-loja-laco-proxy");
  Preencher(escritorioPq, m);
  auto proxy = bench::ProxyLatencia::Iniciar(atraso);
  if (!proxy) {
    std::printf("latency proxy not found (QUIB01_LATENCY_PROXY): round trips not measured\n");
    return 0;
  }
  // Waits until the proxy forwards to the store database, before either measured way runs through
  // it.
  if (!proxy->Aguardar(lojaPassoPq)) Falhar("reaching the proxy");
  const std::string servidor = proxy->Servidor();
  // The counter is read between the runs, so each way gets its own difference: the step is v1 - v0
  // and the loop v2 - v1. With m = 5,000, 3,000 trips print 600.0.
  const long v0 = proxy->Voltas();
  const double pPasso = Passo(escritorioPq, lojaPassoPq, servidor);
  const long v1 = proxy->Voltas();
  const double pLaco = LacoPorLinha(escritorioPq, lojaLacoPq, servidor);
  const long v2 = proxy->Voltas();
  std::printf("through the proxy (%d rights, one-way delay %s ms): ImportarUsuario %.2f s, loop %.2f s\n", m,
              atraso.c_str(), pPasso, pLaco);
  std::printf("round trips per 1,000 rights (connects, reads and users included): ImportarUsuario %.1f, loop %.1f\n",
              (v1 - v0) * 1000.0 / m, (v2 - v1) * 1000.0 / m);
  return 0;
}
