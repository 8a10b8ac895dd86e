// Sends a store's sales (each with five items and a receivable; grid rows present at both ends,
// customer 000001) to a fresh office database through the movement driver and, in the same run,
// through a per-row baseline (per sale: an upsert and a commit retaining, then per item an insert
// and a commit retaining, per receivable an upsert, a commit retaining and a record in each
// ledger, then the sale's own records). Prints sales per second and their ratio, then the same
// through the latency proxy on the office connection only: round trips per sale and sales per
// second at the given one-way delay.
//
//   bench_enviar_pedidos [sales=10000] [baseline sales=sales] [proxy sales=1000] [one-way delay ms=2]
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
#include "sync/movimentos/chaves_sincronizacao.h"
#include "sync/movimentos/convencoes_transferencia.h"
#include "sync/movimentos/marcar_sincronizado.h"
#include "sync/movimentos/selecoes_movimento.h"
#include "sync/movimentos/sincronizar_movimentos.h"

using namespace quib;
using bench::Falhar;
using bench::Relogio;
using bench::Segundos;
using bench::Vincular;

namespace {

const TDateTime kData = CodificarData(2024, 3, 5);
// kItens is the number of items each sale gets. kProdutos is the number of grid rows Cadastros
// creates, and every item's product code cycles through that range.
const int kItens = 5, kProdutos = 50;

// Each call opens its own connection and query, so nothing is shared between calls. A failed
// statement ends the run through Falhar, labelled with the first 50 characters of the SQL.
void Executar(const teste::BancoDeTeste& banco, const std::string& sql) {
  auto c = banco.Conectar();
  auto q = CriarQuery(*c);
  if (!ExecutarSQL(*q, sql)) Falhar(sql.substr(0, 50));
}

// The grid rows and the generic customer, at both ends.
void Cadastros(const teste::BancoDeTeste& banco) {
  // This runs on both the store and the office before any sale is written, so every product an
  // item names and customer 000001 exist at both ends. It creates PROD001 to PROD050, each with
  // Numero '001'.
  Executar(banco, "execute block as declare i integer = 1; begin while (i <= " + std::to_string(kProdutos) +
                      ") do begin insert into Qtda01 (CodProd, Numero, Loja2) values ('PROD' || lpad(:i, 3, '0'), "
                      "'001', 100); i = i + 1; end "
                      "insert into Clie01 (CodClie, Nome) values ('000001', 'Consumidor'); end");
}

// n sales of store 02, five items and a receivable each.
void Preencher(const teste::BancoDeTeste& loja, int n) {
  // The sale key p is i padded to ten characters, and the sale's five items and its receivable all
  // reuse it. The product is mod(i + k, 50) + 1, which always lands in 1..50. For example, i = 1
  // gives items PROD003 to PROD007. Bruto 51.25 equals five items at 10.25 and equals the
  // receivable's Vl_Devi.
  Executar(loja,
           "execute block as declare i integer = 1; declare k integer; declare p varchar(10); begin "
           "while (i <= " + std::to_string(n) + ") do begin p = lpad(:i, 10, '0'); "
           "insert into Pedi01 (Pedido, Tipo, Data, Loja, Vendedor, Bruto, CodForn, Operador, Obs) values (:p, '1', "
           "'05.03.2024', '02', '000101', 51.25, '000001', 7, 'venda ' || :i); k = 1; "
           "while (k <= " + std::to_string(kItens) + ") do begin "
           "insert into Movi01 (Pedido, NroItem, Loja, Dta_Ped, CodProd, Numero, Tipo, Preco, Qtdade, Vl_Bc) values "
           "(:p, :k, '02', '05.03.2024', 'PROD' || lpad(mod(:i + :k, " + std::to_string(kProdutos) +
           ") + 1, 3, '0'), '001', '1', 10.25, 1, 10.25); k = k + 1; end "
           "insert into Rece01 (Pedido, Parcela, Loja, CodClie, TipoDoc, Data, Dta_Venci, Vl_Devi) values (:p, '001', "
           "'02', '000001', 'DP', '05.03.2024 10:00:00', '05.04.2024', 51.25); i = i + 1; end end");
}

// The driver's way: steps 1 and 2 (orders, invoices) and the receivables pass of kind 1.
void PeloDriver() {
  // The array is value-initialised, so only the sale kind is selected. kData is passed to the
  // driver as the date.
  TTiposMovimento tipos{};
  tipos[tmVenda] = true;
  if (!SincronizarMovimentos(daLojaParaEcritorio, true, tipos, kData)) Falhar("SincronizarMovimentos");
}

// Returns the selection's field names in their order. The statement texts below are built from
// this list, so their parameters carry the same names as the selected columns.
ListaNomes Colunas(Dataset& origem) {
  ListaNomes colunas;
  for (const auto& def : origem.Defs()) colunas.push_back(def.name);
  return colunas;
}

// Builds a plain insert from the column list. For example, {Pedido, NroItem} gives "insert into
// Movi01 (Pedido,NroItem) values (:Pedido,:NroItem)".
std::string TextoInsert(const std::string& tabela, const ListaNomes& colunas) {
  std::string nomes, valores;
  for (const auto& c : colunas) {
    nomes += (nomes.empty() ? "" : ",") + c;
    valores += (valores.empty() ? ":" : ",:") + c;
  }
  return "insert into " + tabela + " (" + nomes + ") values (" + valores + ")";
}

// Writes one key to the office ledger and then one to the store ledger. tsPedi01 keys on the sale
// alone. Any other table code builds a Rece01 key from the sale and the parcela.
void Registrar(TConjuntoSincronizacao& conjunto, unsigned tabela, const std::string& pedido,
               const std::string& parcela) {
  for (bool ladoLoja : {false, true}) {
    const std::string chave = tabela == tsPedi01 ? ChaveSincPedi01(ladoLoja, pedido)
                                                 : ChaveSincRece01(ladoLoja, pedido, parcela);
    Query& ledger = ladoLoja ? *conjunto.QryLedgerLoja : *conjunto.QryLedgerEscritorio;
    if (!MarcarSincronizado(daLojaParaEcritorio, ledger, tabela, chave)) Falhar("baseline ledger");
  }
}

// The baseline, statements prepared once.
void PorLinha() {
  // The set supplies the transaction, both source queries and both ledger queries. The five write
  // queries below are created on the office connection inside that same transaction, so each
  // CommitRetaining covers their work.
  auto conjunto = PrepararSincronizacao(daLojaParaEcritorio);
  Connection& escritorio = DmEscritorio().FDConnection1;
  Transaction& transacao = *conjunto->Transacao;
  Query& pedidos = *conjunto->QryOrigem1;
  Query& filhos = *conjunto->QryOrigem2;
  // Only the sale selection stays open across the loop. filhos is reopened for each sale, first
  // for its items and then for its receivables.
  if (!AbrirSQL(pedidos, SqlSelectPedi01(daLojaParaEcritorio, true, tmVenda, kData), true)) Falhar("sales");
  Query gravarPedido(escritorio, &transacao), apagarItens(escritorio, &transacao), inserirItem(escritorio, &transacao),
      apagarReceber(escritorio, &transacao), gravarReceber(escritorio, &transacao);
  gravarPedido.SetSQL(TextoUpsertParametros("Pedi01", Colunas(pedidos), "Pedido"));
  // Items are written with a plain insert, so the sale's existing items and receivables at the
  // office are deleted first. Without this, the office rows would not come only from this pass.
  apagarItens.SetSQL("delete from Movi01 where (Pedido=:Pedido)");
  apagarReceber.SetSQL("delete from Rece01 where (Pedido=:Pedido)");
  // The item insert and receivable upsert texts are set once, from the columns of the first sale's
  // selections. Every later sale reuses them, because the same selection functions produce its
  // columns.
  bool itensPreparados = false, receberPreparado = false;
  for (pedidos.First(); !pedidos.Eof(); pedidos.Next()) {
    const std::string pedido = pedidos.FieldByName("Pedido").AsString();
    Vincular(pedidos, gravarPedido);
    if (!ExecutarQuery(gravarPedido, 0)) Falhar("baseline sale");
    // The receivables are deleted before the items. Both deletes are committed together with the
    // sale upsert in one CommitRetaining.
    for (Query* apagar : {&apagarReceber, &apagarItens}) {
      apagar->ParamByName("Pedido").AsString(pedido);
      if (!ExecutarQuery(*apagar, 0)) Falhar("baseline delete");
    }
    transacao.CommitRetaining();
    // A separate item selection runs on the store side for every sale.
    if (!AbrirSQL(filhos, SqlSelectMovi01(pedido), true)) Falhar("items");
    if (!itensPreparados) inserirItem.SetSQL(TextoInsert("Movi01", Colunas(filhos)));
    itensPreparados = true;
    for (filhos.First(); !filhos.Eof(); filhos.Next()) {
      Vincular(filhos, inserirItem);
      if (!ExecutarQuery(inserirItem, 0)) Falhar("baseline item");
      transacao.CommitRetaining();
    }
    // The {pedido} list limits the receivable selection to the current sale.
    if (!AbrirSQL(filhos, SqlSelectRece01(daLojaParaEcritorio, true, tmVenda, {pedido}, kData, false), true))
      Falhar("receivables");
    if (!receberPreparado) gravarReceber.SetSQL(TextoUpsertParametros("Rece01", Colunas(filhos), "Pedido,Parcela"));
    receberPreparado = true;
    for (filhos.First(); !filhos.Eof(); filhos.Next()) {
      Vincular(filhos, gravarReceber);
      if (!ExecutarQuery(gravarReceber, 0)) Falhar("baseline receivable");
      transacao.CommitRetaining();
      // Each receivable is recorded in both ledgers right after its own commit. The sale's own
      // records follow only after all of its children are done.
      Registrar(*conjunto, tsRece01, pedido, filhos.FieldByName("Parcela").AsString());
    }
    Registrar(*conjunto, tsPedi01, pedido, "");
  }
}

// Returns the office counts as one string, sales/items/receivables/ledger. main compares these
// strings between the two ways.
std::string Contagem(const teste::BancoDeTeste& banco) {
  auto c = banco.Conectar();
  auto q = CriarQuery(*c);
  if (!AbrirSQL(*q,
                "select (select count(*) from Pedi01) || '/' || (select count(*) from Movi01) || '/' || "
                "(select count(*) from Rece01) || '/' || (select count(*) from Ac_SincronizacaoDeDados) as N "
                "from rdb$database",
                false))
    Falhar("count");
  return q->FieldByName("N").AsString();
}

struct Resultado {
  double segundos;
  std::string contagem;
};

// One way of sending, from a fresh store to a fresh office.
Resultado Medir(const std::string& nome, int n, void (*enviar)(), const std::string& servidor = "") {
  auto loja = teste::NovoBancoDeTeste("bench-ped-" + nome + "-loja");
  auto escritorio = teste::NovoBancoDeTeste("bench-ped-" + nome + "-escritorio");
  Cadastros(loja);
  Cadastros(escritorio);
  Preencher(loja, n);
  bench::InstalarPar(loja, escritorio, servidor);
  const auto inicio = Relogio::now();
  enviar();
  const double s = Segundos(inicio);
  LiberarModulos();
  return {s, Contagem(escritorio)};
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int nLaco = argc > 2 ? std::atoi(argv[2]) : n;
  const int m = argc > 3 ? std::atoi(argv[3]) : 1000;
  const std::string atraso = argc > 4 ? argv[4] : "2";
  // n and nLaco divide the rates below, so both must be positive. m = 0 is allowed and skips the
  // proxy part.
  if (n <= 0 || nLaco <= 0 || m < 0) {
    std::fprintf(stderr, "usage: bench_enviar_pedidos [sales=10000] [baseline sales] [proxy sales=1000] [delay ms=2]\n");
    return 2;
  }
  InicializarSqlOrigem();
  DefinirJanela(std::make_shared<bench::JanelaMuda>(bench::LinhaDeErro));
  DefinirCodigoLoja("02");

  const Resultado driver = Medir("driver", n, PeloDriver);
  const Resultado laco = Medir("laco", nLaco, PorLinha);
  // The counts are compared only when both ways sent the same number of sales.
  if (nLaco == n && driver.contagem != laco.contagem)
    Falhar("row counts differ: " + driver.contagem + " and " + laco.contagem);
  std::printf("sales with %d items and a receivable each, store -> office over TCP (office sales/items/receivables/"
              "ledger)\n",
              kItens);
  std::printf("driver           : %8.0f sales/s (%d sales, %.2f s, %s)\n", n / driver.segundos, n, driver.segundos,
              driver.contagem.c_str());
  std::printf("per-row baseline : %8.0f sales/s (%d sales, %.2f s, %s)\n", nLaco / laco.segundos, nLaco,
              laco.segundos, laco.contagem.c_str());
  // The ratio is the driver rate over the baseline rate. For example, 10000 sales in 2 s against
  // 10000 in 20 s gives 5000 / 500 = 10.0x.
  std::printf("ratio of rates   : %8.1fx\n", (n / driver.segundos) / (nLaco / laco.segundos));

  if (m == 0) return 0;
  auto proxy = bench::ProxyLatencia::Iniciar(atraso);
  if (!proxy) {
    std::printf("latency proxy not found (QUIB01_LATENCY_PROXY): round trips not measured\n");
    return 0;
  }
  // A missing proxy ends the run quietly. A proxy that is present but cannot be reached with the
  // probe database is fatal.
  if (!proxy->Aguardar(teste::NovoBancoDeTeste("bench-ped-sonda"))) Falhar("reaching the proxy");
  // Voltas is read between runs, and the differences v1 - v0 and v2 - v1 are each run's round
  // trips. Both runs send m sales, so the counts can be compared.
  const long v0 = proxy->Voltas();
  const Resultado driverP = Medir("driver-proxy", m, PeloDriver, proxy->Servidor());
  const long v1 = proxy->Voltas();
  const Resultado lacoP = Medir("laco-proxy", m, PorLinha, proxy->Servidor());
  const long v2 = proxy->Voltas();
  // Round trips per sale. For example, 3000 round trips over 1000 sales gives 3.0.
  const double rtDriver = (v1 - v0) / static_cast<double>(m), rtLaco = (v2 - v1) / static_cast<double>(m);
  std::printf("through the proxy, office connection only, one-way delay %s ms, %d sales:\n", atraso.c_str(), m);
  std::printf("driver           : %8.1f sales/s (%.2f s), %6.1f round trips per sale\n", m / driverP.segundos,
              driverP.segundos, rtDriver);
  std::printf("per-row baseline : %8.1f sales/s (%.2f s), %6.1f round trips per sale\n", m / lacoP.segundos,
              lacoP.segundos, rtLaco);
  // Both runs sent m sales, so the time ratio lacoP / driverP equals the ratio of their rates.
  std::printf("ratio            : %8.1fx throughput, %.1fx fewer round trips\n", lacoP.segundos / driverP.segundos,
              rtLaco / rtDriver);
  return 0;
}
