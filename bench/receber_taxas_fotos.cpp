// Receives NCM codes and tax rates through ImportarProd01Ncm and, in the same run, through a
// per-row loop (one delete and one upsert per rate, one transaction); prints rates per second,
// their ratio and round trips per 1,000 rates through the latency proxy. Then receives photos
// through ImportarProd01Foto, and through the same table read whole, in child processes, and
// prints each one's peak memory for two photo counts.
//
//   bench_receber_taxas_fotos [rates=30000] [photos=500] [photo KB=200] [one-way delay ms=0]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "banco_teste.h"
#include "db/modulos.h"
#include "proxy_latencia.h"
#include "sync/cadastros/prod01_ncm.h"
#include "sync/cadastros/prod01_referencias.h"
#include "sync/cadastros/sql_origem.h"

using namespace quib;
using Relogio = std::chrono::steady_clock;

namespace {

double Segundos(Relogio::time_point inicio) { return std::chrono::duration<double>(Relogio::now() - inicio).count(); }

// Ends the whole run with status 1 after printing what failed and the last SQL error. The checks
// below rely on it never returning, so no code after a failed check runs.
[[noreturn]] void Falhar(const std::string& oque) {
  std::fprintf(stderr, "%s failed: %s\n", oque.c_str(), UltimoErroSQL.c_str());
  std::exit(1);
}

// Opens a connection of its own on each call. A failure is named only by the first 60 characters
// of the SQL.
void Executar(const teste::BancoDeTeste& banco, const std::string& sql) {
  auto c = banco.Conectar();
  auto q = CriarQuery(*c);
  if (!ExecutarSQL(*q, sql)) Falhar(sql.substr(0, 60));
}

// Reads field 0 of the current row as an integer, so `sql` must be a single-value query such as a
// count.
int Contar(const teste::BancoDeTeste& banco, const std::string& sql) {
  auto c = banco.Conectar();
  auto q = CriarQuery(*c);
  if (!AbrirSQL(*q, sql, false)) Falhar(sql);
  return q->Fields(0).AsInteger();
}

// n rates: 30 states for each of n/30 codes, each code used by one product; the store already
// holds every rate, older (a daily receive).
void PreencherTaxas(const teste::BancoDeTeste& escritorio, const std::vector<teste::BancoDeTeste>& lojas, int n) {
  // Rate i gets state lpad(mod(i, 30), 2) and code lpad(i / 30, 8). For example, i = 61 gives
  // state '01' and code '00000002'. FONTE is a placeholder replaced below.
  const std::string taxas = "execute block as declare i integer = 1; begin while (i <= " + std::to_string(n) +
                            ") do begin insert into Prod01_NcmTaxa values (:i, lpad(mod(:i, 30), 2, '0'), "
                            "lpad(:i / 30, 8, '0'), 0, 1, 4.2345, 10.1, 18.0001, 2, '01.01.2024', '31.12.2099', "
                            "'K' || :i, '24.1', FONTE, 0.5); i = i + 1; end end";
  // Replaces the single FONTE placeholder with a quoted source. Office rates read 'IBPT' and store
  // rates read 'antiga'. The rate check later counts store rows whose source is not 'IBPT'.
  auto comFonte = [&](const std::string& fonte) {
    std::string s = taxas;
    s.replace(s.find("FONTE"), 5, fonte);
    return s;
  };
  Executar(escritorio, comFonte("'IBPT'"));
  // Runs from 0 to n/30 inclusive, so every code that i / 30 yields has a code row and one product
  // pointing at it. For n = 30000 that is 1001 codes, the n / 30 + 1 printed later.
  Executar(escritorio, "execute block as declare i integer = 0; begin while (i <= " + std::to_string(n / 30) +
                           ") do begin insert into Prod01_Ncm values (lpad(:i, 8, '0'), 'NCM ' || :i, null, 'S'); "
                           "insert into Prod01 (CodProd, Ncm) values ('P' || :i, lpad(:i, 8, '0')); i = i + 1; end end");
  for (const auto& loja : lojas) Executar(loja, comFonte("'antiga'"));
}

// A non-empty server routes both the store and the office through the same proxy. Both connections
// are opened here, so connecting happens before any timing in the callers.
void Instalar(const teste::BancoDeTeste& escritorio, const teste::BancoDeTeste& loja, const std::string& servidor) {
  auto l = std::make_unique<TDmLoja>(false, false);
  loja.Configurar(l->FDConnection1);
  auto e = std::make_unique<TDmEscritorio>(false, false);
  escritorio.Configurar(e->FDConnection1);
  if (!servidor.empty()) l->FDConnection1.Server = e->FDConnection1.Server = servidor;
  InstalarModulos(std::move(l), std::move(e), std::make_unique<TDmMaster>());
  DmLoja().FDConnection1.Open();
  DmEscritorio().FDConnection1.Open();
}

// Only ImportarProd01Ncm is timed. The modules are freed afterwards so that the next call can
// install them again.
double PeloPasso(const teste::BancoDeTeste& escritorio, const teste::BancoDeTeste& loja, const std::string& servidor) {
  Instalar(escritorio, loja, servidor);
  auto inicio = Relogio::now();
  if (!ImportarProd01Ncm(daEscritorioParaLoja, false, true, Hoje(), DmEscritorio().FDConnection1,
                         DmLoja().FDConnection1))
    Falhar("ImportarProd01Ncm");
  const double t = Segundos(inicio);
  LiberarModulos();
  return t;
}

// The baseline: the same selections, then per row one prepared delete by Id and one prepared
// upsert (codes: one upsert), all in one transaction.
double PorLinha(const teste::BancoDeTeste& escritorioBd, const teste::BancoDeTeste& lojaBd,
                const std::string& servidor) {
  // Uses plain connections rather than the installed modules, so it runs whether or not modules
  // are installed.
  fb::Connection escritorio, loja;
  escritorioBd.Configurar(escritorio);
  lojaBd.Configurar(loja);
  if (!servidor.empty()) escritorio.Server = loja.Server = servidor;
  escritorio.Open();
  loja.Open();
  auto inicio = Relogio::now();
  // Every delete and upsert on the store goes through this one transaction, committed once after
  // both tables. The office selections are opened outside it.
  Transaction transacao(loja);
  transacao.StartTransaction();
  const TFiltro f{daEscritorioParaLoja, false, Hoje()};
  // Codes first, then rates. Each gets its own source selection, delete and upsert.
  for (const TTabelaCadastro* t : {&CadastroProd01Ncm(), &CadastroProd01NcmTaxa()}) {
    Query origem(escritorio);
    origem.SetSQL(t->origem(f));
    origem.Open();
    Query apagar(loja, &transacao), upsert(loja, &transacao);
    // Only tables with apagarAntesPor get the delete. It always matches Prod01_NcmTaxa rows by Id.
    if (!t->apagarAntesPor.empty()) apagar.SetSQL("delete\r\nfrom Prod01_NcmTaxa\r\nwhere (Id=:Id)");
    upsert.SetSQL(TextoUpsertLote(t->tabela, t->colunas, t->chaves));
    upsert.Prepare();
    TVinculoLote vinculo(origem, upsert, t->colunas);
    for (origem.First(); !origem.Eof(); origem.Next()) {
      if (!t->apagarAntesPor.empty()) {
        apagar.ParamByName("Id").AsInteger(origem.FieldByName("Id").AsInteger());
        apagar.ExecSQL();
      }
      // Fills parameter row 0 of the upsert from the current source row before executing it.
      vinculo.Vincular(0);
      upsert.ExecSQL();
      upsert.SetArraySize(1);  // back to nulls for the next row
    }
  }
  transacao.Commit();
  return Segundos(inicio);
}

// ---- Photos ----

void PreencherFotos(const teste::BancoDeTeste& escritorio, int n, int kb) {
  auto c = escritorio.Conectar();
  auto q = CriarQuery(*c);
  // Every photo is a copy of the same blob of kb * 1024 bytes. For example, 200 KB gives 204800
  // bytes.
  std::string bytes(static_cast<size_t>(kb) * 1024, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) % 251);
  q->SetSQL("insert into Prod01_Foto (CodProd, FOTO, DATA) values ('MODELO', :FOTO, current_timestamp)");
  q->ParamByName("FOTO").DataType = fb::FieldKind::Blob;
  q->ParamByName("FOTO").SetBlob(0, bytes);
  if (!ExecutarQuery(*q, 0)) Falhar("photo model");
  // The loop stops before n, so together with 'MODELO' the table holds n rows. Each copy is keyed
  // by lpad(i, 15, '0').
  if (!ExecutarSQL(*q, "execute block as declare i integer = 1; begin while (i < " + std::to_string(n) +
                           ") do begin insert into Prod01_Foto select lpad(:i, 15, '0'), FOTO, DATA from "
                           "Prod01_Foto where CodProd = 'MODELO'; i = i + 1; end end"))
    Falhar("photos");
}

// Child: receives the photos and exits; the parent reads its peak memory.
int ReceberFotos(const std::string& escritorio, const std::string& loja, bool emFatias) {
  // Runs in the child started by PicoDeMemoria, with the database paths it passed on the command
  // line.
  Instalar(teste::BancoDeTeste{escritorio}, teste::BancoDeTeste{loja}, "");
  TTabelaCadastro fotos = CadastroProd01Foto();
  if (!emFatias) fotos.fatiaEmBytes = 0;  // the whole selection and one parameter array
  const bool ok = ImportarCadastro(fotos, {daEscritorioParaLoja, false, Hoje()}, *DmEscritorio().QryConsulta,
                                   *DmLoja().QryConsulta);
  LiberarModulos();
  // Exits with 0 only when the import returned true and left no SQL error. The parent treats any
  // other status as failure.
  return ok && UltimoErroSQL.empty() ? 0 : 1;
}

// Peak resident memory in MB of a child receiving the photos.
double PicoDeMemoria(const char* programa, const teste::BancoDeTeste& escritorio, bool emFatias) {
  // Each measurement receives into a new, empty store database.
  auto loja = teste::NovoBancoDeTeste("bench-fotos-loja");
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    // Re-runs this same program in its --fotos mode, which main checks before any other argument.
    execl(programa, programa, "--fotos", escritorio.caminho.c_str(), loja.caminho.c_str(), emFatias ? "1" : "0",
          static_cast<char*>(nullptr));
    // Reached only if execl fails. The exit code 127 makes the parent's status check fail.
    _exit(127);
  }
  int estado = 0;
  rusage uso{};
  // wait4 returns the child's own resource usage, so the parent's memory does not enter the peak.
  if (pid < 0 || wait4(pid, &estado, 0, &uso) != pid || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
    Falhar("photo receive child");
  // Every office photo must have arrived in the store, otherwise the run ends.
  const int fotos = Contar(loja, "select count(*) from Prod01_Foto");
  if (fotos != Contar(escritorio, "select count(*) from Prod01_Foto")) Falhar("photo count check");
  // ru_maxrss is in kilobytes on Linux, so 524288 reads as 512.0 MB.
  return uso.ru_maxrss / 1024.0;
}

int Taxas(int n, const std::string& atraso) {
  auto escritorio = teste::NovoBancoDeTeste("bench-taxas-escritorio");
  auto lojaPasso = teste::NovoBancoDeTeste("bench-taxas-loja-passo");
  auto lojaLinha = teste::NovoBancoDeTeste("bench-taxas-loja-linha");
  PreencherTaxas(escritorio, {lojaPasso, lojaLinha}, n);

  double tLeitura;  // both selections read alone, which also warms the server's cache for both ways
  {
    auto c = escritorio.Conectar();
    auto q = CriarQuery(*c);
    auto inicio = Relogio::now();
    const TFiltro f{daEscritorioParaLoja, false, Hoje()};
    // Both selections are opened on one query, the second open replacing the first. The time
    // covers opening both.
    if (!AbrirSQL(*q, CadastroProd01Ncm().origem(f), true) || !AbrirSQL(*q, CadastroProd01NcmTaxa().origem(f), true))
      Falhar("reading the rates");
    tLeitura = Segundos(inicio);
  }
  // Each way writes into its own store database, so both start from the same 'antiga' rates.
  const double tPasso = PeloPasso(escritorio, lojaPasso, "");
  const double tLinha = PorLinha(escritorio, lojaLinha, "");
  const char* sobra = "select count(*) from Prod01_NcmTaxa where Fonte <> 'IBPT'";
  // Any store rate still not from 'IBPT' means that way missed rows.
  if (Contar(lojaPasso, sobra) != 0 || Contar(lojaLinha, sobra) != 0) Falhar("rate check");
  std::printf("rates: %d (and %d codes), office -> store over TCP to %s\n", n, n / 30 + 1,
              teste::ServidorDeTeste().c_str());
  std::printf("ImportarProd01Ncm (array delete + batch upsert): %8.0f rates/s (%.2f s)\n", n / tPasso, tPasso);
  std::printf("per-row delete + upsert, one transaction       : %8.0f rates/s (%.2f s)\n", n / tLinha, tLinha);
  std::printf("ratio                                          : %8.1fx\n", tLinha / tPasso);
  std::printf("(reading the office codes and rates alone, in both: %.2f s)\n", tLeitura);

  // Round trips: both again through the latency proxy, which counts them.
  auto proxy = bench::ProxyLatencia::Iniciar(atraso);
  if (!proxy) {
    std::printf("latency proxy not found (QUIB01_LATENCY_PROXY): round trips not measured\n");
    return 0;
  }
  if (!proxy->Aguardar(escritorio)) Falhar("connecting through the proxy");
  const std::string servidor = proxy->Servidor();
  // Restores the older source on both stores, so the proxied runs start from the state the direct
  // runs saw.
  Executar(lojaPasso, "update Prod01_NcmTaxa set Fonte = 'antiga'");
  Executar(lojaLinha, "update Prod01_NcmTaxa set Fonte = 'antiga'");
  // Round trips are differences between counter readings. They include connecting, because both
  // measured calls open their connections through the proxy. Each reading can wait up to about 5 s
  // for a fresh statistics write.
  const long v0 = proxy->Voltas();
  const double pPasso = PeloPasso(escritorio, lojaPasso, servidor);
  const long v1 = proxy->Voltas();
  const double pLinha = PorLinha(escritorio, lojaLinha, servidor);
  const long v2 = proxy->Voltas();
  std::printf("through the proxy (one-way delay %s ms): step %.2f s, per row %.2f s\n", atraso.c_str(), pPasso,
              pLinha);
  // Scaled to 1,000 rates. For example, 600 round trips for n = 30000 prints 20.0.
  std::printf("round trips per 1,000 rates: step %.1f, per row %.1f\n", (v1 - v0) * 1000.0 / n,
              (v2 - v1) * 1000.0 / n);
  return 0;
}

// Measures two photo counts, n / 4 and n: 500 gives 125 and 500. Each count gets a fresh office
// database, and the sliced and whole receives each run in their own child process.
void Fotos(const char* programa, int n, int kb) {
  std::printf("photos of %d KB, peak resident memory of the receiving process:\n", kb);
  for (int quantas : {n / 4, n}) {
    auto escritorio = teste::NovoBancoDeTeste("bench-fotos-escritorio");
    PreencherFotos(escritorio, quantas, kb);
    const double fatias = PicoDeMemoria(programa, escritorio, true);
    const double inteiro = PicoDeMemoria(programa, escritorio, false);
    // Total photo size in MB. 500 photos of 200 KB print 97.7.
    std::printf("  %5d photos (%6.1f MB): ImportarProd01Foto %7.1f MB, read whole %7.1f MB\n", quantas,
                quantas * kb / 1024.0, fatias, inteiro);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  InicializarSqlOrigem();
  // Child mode is recognised before argument parsing. argv[4] starting with '1' selects the sliced
  // receive.
  if (argc == 5 && std::string(argv[1]) == "--fotos") return ReceberFotos(argv[2], argv[3], argv[4][0] == '1');
  const int taxas = argc > 1 ? std::atoi(argv[1]) : 30000;
  const int fotos = argc > 2 ? std::atoi(argv[2]) : 500;
  const int kb = argc > 3 ? std::atoi(argv[3]) : 200;
  // The delay stays text and is passed unchanged into the proxy's command line.
  const std::string atraso = argc > 4 ? argv[4] : "0";
  try {
    // A count of 0 skips that part. Failed checks end the run inside Falhar. Exceptions thrown by
    // connections or queries land in the catch below.
    if (taxas > 0 && Taxas(taxas, atraso) != 0) return 1;
    if (fotos > 0) Fotos(argv[0], fotos, kb);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "benchmark failed: %s\n", e.what());
    return 1;
  }
  return 0;
}
