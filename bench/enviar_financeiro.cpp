// Sends a store's receivables and vouchers (kind 10: vouchers, their receivables, then the
// receivables by date) to a fresh office database through the movement driver and, in the same
// run, through a per-row baseline (one upsert, one commit retaining and one MarcarSincronizado
// per side for every row); prints rows per second, their ratio, and round trips per 1,000
// receivables through the latency proxy on the office connection.
//
//   bench_enviar_financeiro [receivables=20000] [baseline receivables=receivables] [proxy rows=2000]
//                           [one-way delay ms=2]
//
// The baseline pays a commit per row and per ledger record; a smaller count for it keeps a run short.
//
// Each receivable run also carries one voucher, with a receivable of its own, per four receivables.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "banco_teste.h"
#include "janela_muda.h"
#include "par_de_bancos.h"
#include "proxy_latencia.h"
#include "db/loja_atual.h"
#include "db/modulos.h"
#include "plataforma/janela.h"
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

// QUIB01_BENCH_DETALHE: the time of each log line and table title.
class JanelaDetalhe : public bench::JanelaMuda {
 public:
  void AddLog(const std::string& t, bool) override { Detalhe(t); }
  void InicializarBarrasdePrograsso(bool, const std::string& t, int p, int) override {
    if (p == -1) Detalhe(t);
  }

 private:
  static void Detalhe(const std::string& t) {
    static const bool ativo = std::getenv("QUIB01_BENCH_DETALHE") != nullptr;
    static const auto inicio = Relogio::now();
    if (ativo) std::printf("  %8.2f s  %s\n", std::chrono::duration<double>(Relogio::now() - inicio).count(), t.c_str());
  }
};

// n receivables of store 02 and n/4 vouchers, each with a receivable VALE + its code.
void Preencher(const teste::BancoDeTeste& loja, int n) {
  auto c = loja.Conectar();
  auto q = CriarQuery(*c);
  const std::string sql =
      "execute block as declare i integer = 1; begin "
      "while (i <= " + std::to_string(n) + ") do begin "
      "insert into Rece01 (Pedido, Parcela, Loja, CodClie, TipoDoc, Data, Dta_Venci, Vl_Devi, Vl_Desc, Pagou, Cpf, "
      "Obs, Devi_Real, TefNomeAdquirente, Usuario_Incl) values ('R' || lpad(:i, 9, '0'), '001', '02', '000123', 'DP', "
      "'05.03.2024 10:00:00', '05.04.2024', :i * 1.5, 0, 'N', '123.456.789-00', 'parcela de teste ' || :i, :i * 1.5, "
      "'CIELO', 7); i = i + 1; end "
      "i = 1; while (i <= " + std::to_string(n / 4) + ") do begin "
      "insert into Vales (Cod_Vale, Data, Loja, Vendedor, Valor, Obs, Operador) values (:i, '05.03.2024 09:00:00', "
      "'02', 'V01', 10.5, 'vale ' || :i, 3); "
      "insert into Rece01 (Pedido, Parcela, Loja, CodClie, Data, Vl_Devi, Obs) values ('VALE' || lpad(:i, 6, '0'), "
      "'001', '02', '000123', '05.03.2024 09:00:00', 10.5, 'vale'); i = i + 1; end end";
  if (!ExecutarSQL(*q, sql)) Falhar("filling the store");
}

// The driver's way: one array per table, keys recorded in bulk.
void EmLote() {
  TTiposMovimento tipos{};
  tipos[tmVales] = true;
  if (!SincronizarMovimentos(daLojaParaEcritorio, true, tipos, kData)) Falhar("SincronizarMovimentos");
}

// The baseline: per row one upsert, one commit retaining and a record in each ledger.
void PorLinha() {
  auto conjunto = PrepararSincronizacao(daLojaParaEcritorio);
  Query& origem = *conjunto->QryOrigem1;
  Query& destino = *conjunto->QryDestino;
  struct Tabela {
    std::string selecao, tabela, chaves;
    unsigned ledger;
  };
  const Tabela tabelas[] = {
      {SqlSelectVales(daLojaParaEcritorio, true, kData), "Vales", "Cod_Vale", tsVales},
      {SqlSelectRece01(daLojaParaEcritorio, true, tmVales, {}, kData, false), "Rece01", "Pedido,Parcela", tsRece01}};
  for (const auto& t : tabelas) {
    if (!AbrirSQL(origem, t.selecao, true)) Falhar("baseline selection");
    ListaNomes colunas;
    for (const auto& def : origem.Defs()) colunas.push_back(def.name);
    destino.Close();
    destino.SetSQL(TextoUpsertParametros(t.tabela, colunas, t.chaves));
    for (origem.First(); !origem.Eof(); origem.Next()) {
      Vincular(origem, destino);
      if (!ExecutarQuery(destino, 0)) Falhar("baseline upsert");
      conjunto->Transacao->CommitRetaining();
      for (bool ladoLoja : {false, true}) {
        const std::string chave =
            t.ledger == tsVales ? ChaveSincVales(ladoLoja, origem.FieldByName("Cod_Vale").AsInteger())
                                : ChaveSincRece01(ladoLoja, origem.FieldByName("Pedido").AsString(),
                                                  origem.FieldByName("Parcela").AsString());
        Query& ledger = ladoLoja ? *conjunto->QryLedgerLoja : *conjunto->QryLedgerEscritorio;
        if (!MarcarSincronizado(daLojaParaEcritorio, ledger, t.ledger, chave)) Falhar("baseline ledger");
      }
    }
  }
}

std::string Contagem(const teste::BancoDeTeste& banco) {
  auto c = banco.Conectar();
  auto q = CriarQuery(*c);
  if (!AbrirSQL(*q,
                "select (select count(*) from Rece01) || '/' || (select count(*) from Vales) || '/' || "
                "(select count(*) from Ac_SincronizacaoDeDados) as N from rdb$database",
                false))
    Falhar("count");
  return q->FieldByName("N").AsString();
}

struct Resultado {
  double segundos;
  std::string contagem;
};

// One way of sending, on a fresh store and a fresh office.
Resultado Medir(const std::string& nome, int n, void (*enviar)(), const std::string& servidor = "") {
  auto loja = teste::NovoBancoDeTeste("bench-fin-" + nome + "-loja");
  auto escritorio = teste::NovoBancoDeTeste("bench-fin-" + nome + "-escritorio");
  Preencher(loja, n);
  bench::InstalarPar(loja, escritorio, servidor);
  auto inicio = Relogio::now();
  enviar();
  const double s = Segundos(inicio);
  LiberarModulos();
  return {s, Contagem(escritorio)};
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int n = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int nLaco = argc > 2 ? std::atoi(argv[2]) : n;
  const int m = argc > 3 ? std::atoi(argv[3]) : 2000;
  const std::string atraso = argc > 4 ? argv[4] : "2";
  InicializarSqlOrigem();
  DefinirJanela(std::make_shared<JanelaDetalhe>());
  DefinirCodigoLoja("02");

  const int linhas = n + n / 4, linhasLaco = nLaco + nLaco / 4;  // receivables written
  const Resultado lote = Medir("lote", n, EmLote);
  const Resultado laco = Medir("laco", nLaco, PorLinha);
  if (nLaco == n && lote.contagem != laco.contagem)
    Falhar("row counts differ: " + lote.contagem + " and " + laco.contagem);
  std::printf("receivables + vouchers with a receivable each, store -> office over TCP (office rows/vouchers/ledger)\n");
  std::printf("driver, array batches : %9.0f receivables/s (%d + %d vouchers, %.2f s, %s)\n", linhas / lote.segundos, n,
              n / 4, lote.segundos, lote.contagem.c_str());
  std::printf("per-row baseline      : %9.0f receivables/s (%d + %d vouchers, %.2f s, %s)\n",
              linhasLaco / laco.segundos, nLaco, nLaco / 4, laco.segundos, laco.contagem.c_str());
  std::printf("ratio of rates        : %9.1fx\n", (linhas / lote.segundos) / (linhasLaco / laco.segundos));

  // The latency proxy in front of the server, for the office connection only.
  auto proxy = bench::ProxyLatencia::Iniciar(atraso);
  if (!proxy || !proxy->Aguardar(teste::NovoBancoDeTeste("bench-fin-sonda"))) {
    std::printf("latency proxy not available (QUIB01_LATENCY_PROXY): round trips not measured\n");
    return 0;
  }
  const int mLaco = std::min(m, nLaco);
  const int linhasProxy = m + m / 4, linhasProxyLaco = mLaco + mLaco / 4;
  long v0 = proxy->Voltas();
  const Resultado loteP = Medir("lote-proxy", m, EmLote, proxy->Servidor());
  long v1 = proxy->Voltas();
  const Resultado lacoP = Medir("laco-proxy", mLaco, PorLinha, proxy->Servidor());
  long v2 = proxy->Voltas();
  std::printf("through the proxy, office connection only (one-way delay %s ms):\n", atraso.c_str());
  std::printf("driver, array batches : %9.0f receivables/s (%d receivables, %.2f s), %.1f round trips per 1,000\n",
              linhasProxy / loteP.segundos, linhasProxy, loteP.segundos, (v1 - v0) * 1000.0 / linhasProxy);
  std::printf("per-row baseline      : %9.0f receivables/s (%d receivables, %.2f s), %.1f round trips per 1,000\n",
              linhasProxyLaco / lacoP.segundos, linhasProxyLaco, lacoP.segundos, (v2 - v1) * 1000.0 / linhasProxyLaco);
  std::printf("ratio of rates        : %9.1fx\n",
              (linhasProxy / loteP.segundos) / (linhasProxyLaco / lacoP.segundos));
  return 0;
}
