// Office time of one store's periodic products receive (products registered or moved today) as
// the items the whole chain sold today grow: the selection the receive runs beside the "or"
// filter it replaced, on the same office database in the same run.
//
//   bench_receber_periodico [products=20000] [items of the day, ascending=4000,40000,160000] [old filter=1]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "banco_teste.h"
#include "db/bibliotecaDB.h"
#include "par_de_bancos.h"
#include "sync/cadastros/sql_origem.h"

using namespace quib;
using bench::Falhar;
using bench::Relogio;
using bench::Segundos;

namespace {

void Executar(Connection& c, const std::string& sql, const char* oque) {
  auto q = CriarQuery(c);
  if (!ExecutarSQL(*q, sql)) Falhar(oque);
}

// n products registered years ago, one grid row each, and a year of past items (one per product
// every few days) so the date index has history on both sides of today.
void Catalogo(Connection& c, int n) {
  Executar(c,
           "execute block as declare i integer = 1; declare k varchar(15); begin while (i <= " + std::to_string(n) +
               ") do begin k = 'P' || lpad(i, 8, '0'); "
               "insert into Prod01 (CodProd, Descr, Data_Cad, Venda) values (:k, 'Produto ' || :k, "
               "timestamp '2020-01-01 08:00:00', :i * 0.5); "
               "insert into Qtda01 (CodProd, Numero) values (:k, 'U'); "
               "insert into Movi01 (Pedido, NroItem, Dta_Ped, CodProd, Numero, Tipo) values ('H' || :i, 1, "
               "dateadd(-(1 + mod(:i, 365)) day to current_date), :k, 'U', '1'); "
               "i = i + 1; end end",
           "filling the catalogue");
}

// Items of today numbered from `de` to `ate`, spread over the n products in turn.
void VendasDoDia(Connection& c, int de, int ate, int n) {
  Executar(c,
           "execute block as declare i integer = " + std::to_string(de) + "; begin while (i <= " +
               std::to_string(ate) + ") do begin "
               "insert into Movi01 (Pedido, NroItem, Dta_Ped, CodProd, Numero, Tipo) values ('D' || :i, 1, "
               "current_date, 'P' || lpad(1 + mod(:i * 7, " + std::to_string(n) + "), 8, '0'), 'U', '1'); "
               "i = i + 1; end end",
           "filling the day's items");
}

// The filter the receive used before: every product tested against the day's items.
std::string FiltroAnterior(const std::string& d) {
  return "select p.*\r\nfrom Prod01 p\r\nwhere (1=1)\r\n and ( (p.data_cad>=" + d +
         ") or (p.CodProd in (select m.codProd from movi01 m where (m.Dta_Ped between " + d + " and " + d +
         ") and (m.Tipo in ('1','2','3','4','5','6','A')) group by m.codProd) ))order by p.codprod ";
}

struct Medida {
  double segundos;
  int linhas;
};

// The best of `vezes` runs of opening and reading a selection whole.
Medida Medir(Connection& c, const std::string& sql, int vezes) {
  Medida m{1e9, 0};
  for (int i = 0; i < vezes; ++i) {
    auto q = CriarQuery(c);
    const auto inicio = Relogio::now();
    if (!AbrirSQL(*q, sql, true)) Falhar("the selection");
    int linhas = 0;
    for (q->First(); !q->Eof(); q->Next()) ++linhas;
    m = {std::min(m.segundos, Segundos(inicio)), linhas};
  }
  return m;
}

std::vector<int> Tamanhos(const char* texto) {
  std::vector<int> r;
  std::stringstream s(texto);
  for (std::string parte; std::getline(s, parte, ',');) r.push_back(std::atoi(parte.c_str()));
  return r;
}

// "160k" for 160000, the number itself when it is not whole thousands.
std::string RotuloDoTamanho(int n) { return n % 1000 ? std::to_string(n) : std::to_string(n / 1000) + "k"; }

}  // namespace

int main(int argc, char** argv) {
  const int produtos = argc > 1 ? std::atoi(argv[1]) : 20000;
  const std::vector<int> tamanhos = Tamanhos(argc > 2 ? argv[2] : "4000,40000,160000");
  const bool anterior = argc > 3 ? std::atoi(argv[3]) != 0 : true;
  if (argc > 4 || produtos <= 0 || tamanhos.empty() || !std::is_sorted(tamanhos.begin(), tamanhos.end()) ||
      tamanhos.front() <= 0) {
    std::fprintf(stderr, "usage: bench_receber_periodico [products=20000] [items of the day=4000,40000,160000] "
                         "[old filter=1]\n");
    return 2;
  }
  InicializarSqlOrigem();
  auto banco = teste::NovoBancoDeTeste("bench-periodico");
  auto c = banco.Conectar();
  Catalogo(*c, produtos);
  std::printf("office: %d products, %d past items; selection read whole over loopback, best of 3 (old: 1)\n",
              produtos, produtos);
  const std::string hoje = DataSQLAspas(Hoje());
  const std::string novo = SqlSelectProd01(daEscritorioParaLoja, true, "", Hoje());
  std::vector<double> tempos;
  int feitos = 0;
  for (int n : tamanhos) {
    VendasDoDia(*c, feitos + 1, n, produtos);
    feitos = n;
    Executar(*c, "set statistics index IDX_MOVI01_DTA_PED", "index statistics");
    const Medida m = Medir(*c, novo, 3);
    tempos.push_back(m.segundos);
    std::printf("items of the day %7d: %6d products, receive selection %8.1f ms", n, m.linhas, m.segundos * 1000);
    if (anterior) {
      const Medida a = Medir(*c, FiltroAnterior(hoje), 1);
      if (a.linhas != m.linhas) Falhar("the old filter returns other rows");
      std::printf(", old filter %9.1f ms", a.segundos * 1000);
    }
    std::printf("\n");
  }
  std::printf("chain growth ratio (%s / %s) : %.2f\n", RotuloDoTamanho(tamanhos.back()).c_str(),
              RotuloDoTamanho(tamanhos.front()).c_str(), tempos.back() / tempos.front());
  return 0;
}
