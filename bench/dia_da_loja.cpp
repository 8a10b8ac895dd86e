// The store's day at scale sent to a fresh office through the movement driver, over the latency
// proxy at several one-way delays: sales with five items and a receivable each (customers matched
// by CPF, some new to the office), receivables of their own, vouchers with their receivables and
// customer traffic. The same day is then sent, through the same proxy, from a fresh store to a fresh
// office by a per-row baseline: per row one prepared upsert at the office, then one ledger insert at
// each side for the tables that have a ledger key, then one commit (retaining) per row at each side.
// The baseline neither maps customers nor sends invoices, so it does less than the driver. Prints
// per kind and in total: rows, seconds, rows per second and round trips per row of the kind (per
// order for sales, per receivable or voucher or traffic row for the others), driver against
// baseline, and the ratios.
//
//   bench_dia_da_loja [sales=2000] [delays ms=0,2,20]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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
#include "sync/movimentos/sincronizar_movimentos.h"

using namespace quib;
using bench::Falhar;
using bench::Relogio;
using bench::Segundos;
using bench::Vincular;

namespace {

const TDateTime kData = CodificarData(2024, 3, 5);
const int kClientes = 200, kNovos = 20, kReceber = 300, kVales = 200, kCirculacao = 100;

void Executar(const teste::BancoDeTeste& banco, const std::string& sql) {
  auto c = banco.Conectar();
  auto q = CriarQuery(*c);
  if (!ExecutarSQL(*q, sql)) Falhar(sql.substr(0, 60));
}

// Grid rows and the generic customer at both ends; the office knows all but the last kNovos
// customers, under codes of its own.
void Cadastros(const teste::BancoDeTeste& banco, bool escritorio) {
  Executar(banco, "execute block as declare i integer = 1; begin while (i <= 50) do begin "
                  "insert into Qtda01 (CodProd, Numero, Loja2) values ('PROD' || lpad(:i, 3, '0'), '001', 100); "
                  "i = i + 1; end insert into Clie01 (CodClie, Nome) values ('000001', 'Consumidor'); end");
  const int n = escritorio ? kClientes - kNovos : kClientes;
  const std::string base = escritorio ? "5000" : "1000";
  Executar(banco, "execute block as declare i integer = 1; begin while (i <= " + std::to_string(n) +
                      ") do begin insert into Clie01 (CodClie, Nome, Cpf, Data_Cad) values (lpad(" + base +
                      " + :i, 6, '0'), 'Cliente ' || :i, 'CPF' || :i, '01.03.2024'); i = i + 1; end end");
  if (escritorio) Executar(banco, "set generator GEN_CLIE01 to 9000");
}

void Preencher(const teste::BancoDeTeste& loja, int vendas) {
  Executar(loja,
           "execute block as declare i integer = 1; declare k integer; declare p varchar(10); declare c varchar(6); "
           "begin while (i <= " + std::to_string(vendas) + ") do begin p = lpad(:i, 10, '0'); "
           "c = lpad(1000 + mod(:i, " + std::to_string(kClientes) + ") + 1, 6, '0'); "
           "insert into Pedi01 (Pedido, Tipo, Data, Loja, Vendedor, Bruto, CodForn, Operador, Obs) values (:p, '1', "
           "'05.03.2024', '02', '000101', 51.25, :c, 7, 'venda ' || :i); k = 1; "
           "while (k <= 5) do begin insert into Movi01 (Pedido, NroItem, Loja, Dta_Ped, CodProd, Numero, Tipo, Preco, "
           "Qtdade, Vl_Bc) values (:p, :k, '02', '05.03.2024', 'PROD' || lpad(mod(:i + :k, 50) + 1, 3, '0'), '001', "
           "'1', 10.25, 1, 10.25); k = k + 1; end "
           "insert into Rece01 (Pedido, Parcela, Loja, CodClie, Data, Vl_Devi) values (:p, '001', '02', :c, "
           "'05.03.2024', 51.25); i = i + 1; end end");
  Executar(loja, "execute block as declare i integer = 1; begin while (i <= " + std::to_string(kReceber) +
                     ") do begin insert into Rece01 (Pedido, Parcela, Loja, CodClie, Data, Vl_Devi) values ('R' || "
                     "lpad(:i, 9, '0'), '001', '02', '000001', '05.03.2024', 10); i = i + 1; end end");
  Executar(loja, "execute block as declare i integer = 1; begin while (i <= " + std::to_string(kVales) +
                     ") do begin insert into Vales (Cod_Vale, Data, Loja, Vendedor, Valor) values (:i, '05.03.2024', "
                     "'02', 'V1', 5); insert into Rece01 (Pedido, Parcela, Loja, CodClie, Data, Vl_Devi) values ("
                     "'VALE' || lpad(:i, 6, '0'), '001', '02', '000001', '05.03.2024', 5); i = i + 1; end end");
  Executar(loja, "execute block as declare i integer = 1; begin while (i <= " + std::to_string(kCirculacao) +
                     ") do begin insert into Clie01_Circula (Loja, Data, Vendedor, VendedorPresenca, QtClientes, "
                     "Cod_Usr) values ('02', '05.03.2024', 'V' || :i, 'P', 3, 7); i = i + 1; end end");
}


// A store table as the baseline sends it: which rows, the office key, and the ledger key of a row
// on one side (no ledger when `chave` is empty).
struct TabelaBase {
  const char* tabela;
  const char* filtro;
  const char* chaves;
  unsigned codigo;
  std::function<std::string(Dataset&, bool ladoLoja)> chave;
};

std::string Campo(Dataset& d, const char* nome) { return d.FieldByName(nome).AsString(); }

// Per row: upsert at the office, a ledger insert at each side, a commit retaining at each side.
void PorLinha(const teste::BancoDeTeste& loja, const teste::BancoDeTeste& escritorio, const std::string& servidor,
              const std::vector<TabelaBase>& tabelas) {
  auto cLoja = loja.Conectar();
  fb::Connection cEscritorio;
  escritorio.Configurar(cEscritorio);
  cEscritorio.Server = servidor;
  cEscritorio.Open();
  auto tLoja = CriarTransacao(*cLoja);
  auto tEscritorio = CriarTransacao(cEscritorio);
  if (!IniciarTransacao(*tLoja) || !IniciarTransacao(*tEscritorio)) Falhar("baseline transactions");
  auto origem = CriarQuery(*cLoja, tLoja.get());
  const std::string ledger =
      "insert into Ac_SincronizacaoDeDados (Id, Tabela, ChaveAndValue, Operacao, ReEnviar) values "
      "(gen_id(Gen_Ac_SincronizacaoDeDados, 1), :Tabela, :ChaveAndValue, 'E', 'N')";
  auto ledgerLoja = CriarQuery(*cLoja, tLoja.get());
  auto ledgerEscritorio = CriarQuery(cEscritorio, tEscritorio.get());
  ledgerLoja->SetSQL(ledger);
  ledgerEscritorio->SetSQL(ledger);
  for (const auto& t : tabelas) {
    if (!AbrirSQL(*origem, std::string("select * from ") + t.tabela + " " + t.filtro, true)) Falhar(t.tabela);
    ListaNomes colunas;
    for (const auto& def : origem->Defs()) colunas.push_back(def.name);
    auto gravar = CriarQuery(cEscritorio, tEscritorio.get());
    gravar->SetSQL(TextoUpsertParametros(t.tabela, colunas, t.chaves));
    for (origem->First(); !origem->Eof(); origem->Next()) {
      Vincular(*origem, *gravar);
      if (!ExecutarQuery(*gravar, 0)) Falhar(std::string("baseline ") + t.tabela);
      if (t.chave) {
        for (bool ladoLoja : {true, false}) {
          Query& q = ladoLoja ? *ledgerLoja : *ledgerEscritorio;
          q.ParamByName("Tabela").AsString(TabelaSincronizacao(t.codigo));
          q.ParamByName("ChaveAndValue").AsString(t.chave(*origem, ladoLoja));
          if (!ExecutarQuery(q, 0)) Falhar("baseline ledger");
        }
      }
      tEscritorio->CommitRetaining();
      tLoja->CommitRetaining();
    }
  }
  tEscritorio->Commit();
  tLoja->Commit();
}

std::vector<TabelaBase> TabelasDoTipo(TTipoMovimento tipo) {
  auto pedi01 = [](Dataset& d, bool lado) { return ChaveSincPedi01(lado, Campo(d, "Pedido")); };
  auto rece01 = [](Dataset& d, bool lado) { return ChaveSincRece01(lado, Campo(d, "Pedido"), Campo(d, "Parcela")); };
  auto vales = [](Dataset& d, bool lado) { return ChaveSincVales(lado, d.FieldByName("Cod_Vale").AsInteger()); };
  auto circula = [](Dataset& d, bool lado) {
    return ChaveSincClie01Circula(lado, Campo(d, "Loja"), Campo(d, "Vendedor"), d.FieldByName("Data").AsDateTime());
  };
  switch (tipo) {
    case tmVenda:
      return {{"Pedi01", "", "Pedido", tsPedi01, pedi01},
              {"Movi01", "", "Pedido,NroItem", 0, nullptr},
              {"Rece01", "where Pedido starting with '0'", "Pedido,Parcela", tsRece01, rece01}};
    case tmContasAReceber: return {{"Rece01", "where Pedido starting with 'R'", "Pedido,Parcela", tsRece01, rece01}};
    case tmVales:
      return {{"Vales", "", "Cod_Vale", tsVales, vales},
              {"Rece01", "where Pedido starting with 'VALE'", "Pedido,Parcela", tsRece01, rece01}};
    default: return {{"Clie01_Circula", "", "Loja,Vendedor,Data", tsClie01Circula, circula}};
  }
}

struct Medida {
  double segundos = 0;
  long voltas = 0;
};

struct Tipo {
  TTipoMovimento tipo;
  const char* nome;
  int linhas;
};

// The day of a fresh store sent by the driver, kind by kind, to a fresh office on the server of
// port `portaEscritorio`, reached through `proxy`.
std::vector<Medida> PeloDriver(const bench::ProxyLatencia& proxy, const std::string& nome, int portaEscritorio,
                               int vendas, const std::vector<Tipo>& tipos) {
  auto loja = teste::NovoBancoDeTeste("bench-dia-loja-" + nome);
  auto escritorio = teste::NovoBancoDeTeste("bench-dia-escritorio-" + nome, portaEscritorio);
  Cadastros(loja, false);
  Cadastros(escritorio, true);
  Preencher(loja, vendas);
  if (!proxy.Aguardar(escritorio)) Falhar("reaching the proxy");
  bench::InstalarPar(loja, escritorio, proxy.Servidor());
  std::vector<Medida> medidas;
  for (const auto& t : tipos) {
    TTiposMovimento escolhidos{};
    escolhidos[t.tipo] = true;
    const long v0 = proxy.Voltas();
    const auto inicio = Relogio::now();
    if (!SincronizarMovimentos(daLojaParaEcritorio, true, escolhidos, kData)) Falhar(t.nome);
    medidas.push_back({Segundos(inicio), proxy.Voltas() - v0});
  }
  LiberarModulos();
  return medidas;
}

Medida Total(const std::vector<Medida>& medidas) {
  Medida t;
  for (const auto& m : medidas) t.segundos += m.segundos, t.voltas += m.voltas;
  return t;
}

// The same day sent by the driver to an office on each server of `portas` (Firebird 3 on 3050,
// Firebird 5 on 3055), the store on the test server: time and round trips, side by side.
int CompararEscritorios(int vendas, const std::string& atrasos, const std::string& portas,
                        const std::vector<Tipo>& tipos) {
  std::vector<int> lista;
  std::stringstream ps(portas);
  for (std::string p; std::getline(ps, p, ',');) lista.push_back(std::atoi(p.c_str()));
  std::stringstream as(atrasos);
  for (std::string atraso; std::getline(as, atraso, ',');) {
    std::printf("one-way delay %s ms, store on port %d, the driver alone:\n", atraso.c_str(), teste::PortaDeTeste());
    std::vector<Medida> totais;
    for (size_t k = 0; k < lista.size(); ++k) {
      auto proxy = bench::ProxyLatencia::Iniciar(atraso, static_cast<int>(k) + 1, lista[k]);
      if (!proxy) {
        std::printf("latency proxy not found (QUIB01_LATENCY_PROXY)\n");
        return 0;
      }
      const auto medidas = PeloDriver(*proxy, atraso + "-" + std::to_string(lista[k]), lista[k], vendas, tipos);
      std::printf("  office on port %d:\n", lista[k]);
      for (size_t i = 0; i < tipos.size(); ++i)
        std::printf("    %-32s %6d rows %8.2f s %7.2f round trips/row\n", tipos[i].nome, tipos[i].linhas,
                    medidas[i].segundos, medidas[i].voltas / static_cast<double>(tipos[i].linhas));
      totais.push_back(Total(medidas));
      std::printf("    total %.2f s, %ld round trips\n", totais.back().segundos, totais.back().voltas);
    }
    for (size_t k = 1; k < lista.size(); ++k)
      std::printf("  office on port %d against port %d: time %.2fx, round trips %.2fx\n", lista[k], lista[0],
                  totais[k].segundos / totais[0].segundos, totais[k].voltas / static_cast<double>(totais[0].voltas));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int vendas = argc > 1 ? std::atoi(argv[1]) : 2000;
  const std::string atrasos = argc > 2 ? argv[2] : "0,2,20";
  if (vendas <= 0 || argc > 4) {
    std::fprintf(stderr, "usage: bench_dia_da_loja [sales=2000] [delays ms=0,2,20] [office ports, e.g. 3050,3055]\n");
    return 2;
  }
  InicializarSqlOrigem();
  DefinirJanela(std::make_shared<bench::JanelaMuda>(bench::LinhaDeErro));
  DefinirCodigoLoja("02");
  const std::vector<Tipo> tipos = {{tmVenda, "sales (5 items, 1 receivable)", vendas},
                                   {tmContasAReceber, "receivables of their own", kReceber},
                                   {tmVales, "vouchers (+ receivable)", kVales},
                                   {tmCirculacaoDeClientes, "customer traffic", kCirculacao}};
  if (argc > 3) return CompararEscritorios(vendas, atrasos, argv[3], tipos);
  std::stringstream lista(atrasos);
  for (std::string atraso; std::getline(lista, atraso, ',');) {
    auto proxy = bench::ProxyLatencia::Iniciar(atraso, std::atoi(atraso.c_str()) + 1);
    if (!proxy) {
      std::printf("latency proxy not found (QUIB01_LATENCY_PROXY)\n");
      return 0;
    }
    const std::vector<Medida> driver = PeloDriver(*proxy, atraso, teste::PortaDeTeste(), vendas, tipos);
    std::vector<Medida> laco;
    auto lojaB = teste::NovoBancoDeTeste("bench-dia-base-loja-" + atraso);
    auto escritorioB = teste::NovoBancoDeTeste("bench-dia-base-escritorio-" + atraso);
    Cadastros(lojaB, false);
    Cadastros(escritorioB, true);
    Preencher(lojaB, vendas);
    for (const auto& t : tipos) {
      const long v0 = proxy->Voltas();
      const auto inicio = Relogio::now();
      PorLinha(lojaB, escritorioB, proxy->Servidor(), TabelasDoTipo(t.tipo));
      const double s = std::chrono::duration<double>(Relogio::now() - inicio).count();
      laco.push_back({s, proxy->Voltas() - v0});
    }
    std::printf("one-way delay %s ms, %d customers of which %d new to the office:\n", atraso.c_str(), kClientes,
                kNovos);
    Medida totalD, totalB;
    int linhas = 0;
    for (size_t i = 0; i < tipos.size(); ++i) {
      const auto& t = tipos[i];
      const double n = t.linhas;
      std::printf("  %-32s %6d rows\n", t.nome, t.linhas);
      std::printf("    driver   %8.2f s %9.1f rows/s %7.2f round trips/row\n", driver[i].segundos,
                  n / driver[i].segundos, driver[i].voltas / n);
      std::printf("    per row  %8.2f s %9.1f rows/s %7.2f round trips/row\n", laco[i].segundos, n / laco[i].segundos,
                  laco[i].voltas / n);
      std::printf("    baseline/driver: time %.2fx, round trips %.2fx\n", laco[i].segundos / driver[i].segundos,
                  laco[i].voltas / static_cast<double>(driver[i].voltas));
      totalD.segundos += driver[i].segundos;
      totalD.voltas += driver[i].voltas;
      totalB.segundos += laco[i].segundos;
      totalB.voltas += laco[i].voltas;
      linhas += t.linhas;
    }
    std::printf("  total %d rows: driver %.2f s %.1f rows/s %ld round trips; per row %.2f s %.1f rows/s %ld round "
                "trips; baseline/driver: time %.2fx, round trips %.2fx\n",
                linhas, totalD.segundos, linhas / totalD.segundos, totalD.voltas, totalB.segundos,
                linhas / totalB.segundos, totalB.voltas, totalB.segundos / totalD.segundos,
                totalB.voltas / static_cast<double>(totalD.voltas));
  }
  return 0;
}
