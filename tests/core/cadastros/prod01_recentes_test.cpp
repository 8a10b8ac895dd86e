// The recent products of the periodic receive on a real office database: the selection driven by
// the date indexes returns, in the same order, exactly the rows of the "or" filter it replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadastros_teste.h"
#include "dois_bancos_teste.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {
namespace {

using teste::cadastros::Executar;
using teste::cadastros::Valor;

// The filter as the products receive always wrote it: every product tested against the items.
std::string FiltroAnterior(const std::string& d, const std::string& hoje) {
  return "select p.*\r\nfrom Prod01 p\r\nwhere (1=1)\r\n and ( (p.data_cad>=" + d +
         ") or (p.CodProd in (select m.codProd from movi01 m where (m.Dta_Ped between " + d + " and " + hoje +
         ") and (m.Tipo in ('1','2','3','4','5','6','A')) group by m.codProd) ))order by p.codprod ";
}

struct Item {
  const char* data;  // Dta_Ped
  const char* tipo;  // nullptr: no kind
};

struct Produto {
  const char* codigo;
  const char* cadastro;  // Data_Cad, nullptr: none
  std::vector<Item> itens;
  bool recente;  // selected with the reference date 10/03/2024 (today is 12/03/2024)
};

const std::vector<Produto> kProdutos = {
    {"A01", "2024-03-10 00:00:00", {}, true},                 // registered at the first instant
    {"A02", "2024-03-09 23:59:59", {}, false},                // one second before
    {"A03", nullptr, {}, false},                              // never registered
    {"A04", "2024-03-13 08:00:00", {}, true},                 // registered after today
    {"B01", "2020-01-01 00:00:00", {{"2024-03-10", "1"}}, true},  // sold on the first day
    {"B02", "2020-01-01 00:00:00", {{"2024-03-12", "A"}}, true},  // and today
    {"B03", "2020-01-01 00:00:00", {{"2024-03-09", "1"}}, false},  // the day before
    {"B04", "2020-01-01 00:00:00", {{"2024-03-13", "1"}}, false},  // after today
    {"C02", nullptr, {{"2024-03-11", "2"}}, true},             // each kind that counts
    {"C03", nullptr, {{"2024-03-11", "3"}}, true},
    {"C04", nullptr, {{"2024-03-11", "4"}}, true},
    {"C05", nullptr, {{"2024-03-11", "5"}}, true},
    {"C06", nullptr, {{"2024-03-11", "6"}}, true},
    {"D01", nullptr, {{"2024-03-11", "7"}, {"2024-03-11", "B"}, {"2024-03-11", nullptr}}, false},  // kinds that don't
    {"D02", nullptr, {{"2024-03-11", "a"}}, false},
    {"E01", "2024-03-11 10:00:00", {{"2024-03-11", "1"}, {"2024-03-12", "2"}, {"2024-03-12", "2"}}, true},  // once
    {"E02", nullptr, {{"2024-03-01", "1"}, {"2024-03-11", "6"}, {"2024-03-20", "1"}}, true},
};

class Prod01RecentesTeste : public teste::cadastros::DoisBancosTeste {
 protected:
  Prod01RecentesTeste() : DoisBancosTeste("prod01recentes") {}
  void SetUp() override {
    DoisBancosTeste::SetUp();
    InicializarSqlOrigem();
    int pedido = 0;
    for (const auto& p : kProdutos) {
      const std::string codigo = TextoSQLAspas(p.codigo);
      Executar(*escritorio_, {"insert into Prod01 (CodProd, Descr, Data_Cad) values (" + codigo + ", 'Produto " +
                                  p.codigo + "', " + (p.cadastro ? "'" + std::string(p.cadastro) + "'" : "null") + ")",
                              "insert into Qtda01 (CodProd, Numero) values (" + codigo + ", 'U')"});
      for (const auto& i : p.itens)
        Executar(*escritorio_, {"insert into Movi01 (Pedido, NroItem, Dta_Ped, CodProd, Numero, Tipo) values ('" +
                                    std::to_string(++pedido) + "', 1, '" + i.data + "', " + codigo + ", 'U', " +
                                    (i.tipo ? TextoSQLAspas(i.tipo) : "null") + ")"});
    }
    // An item of today without a product code belongs to no product.
    Executar(*escritorio_, {"insert into Movi01 (Pedido, NroItem, Dta_Ped, Tipo) values ('X', 1, '2024-03-12', '1')"});
  }
  // The code, name and date of every row of a selection, in its order.
  std::string Linhas(const std::string& sql) {
    return Valor(*escritorio_, "select list(x, ' ') from (select CodProd || ':' || Descr || ':' || "
                               "coalesce(cast(Data_Cad as varchar(24)), '-') as x from (" +
                                   sql + "))");
  }
};

TEST_F(Prod01RecentesTeste, MesmasLinhasQueOFiltroAnterior) {
  std::string esperado;
  for (const auto& p : kProdutos)
    if (p.recente) esperado += std::string(esperado.empty() ? "" : " ") + p.codigo;
  const std::string recentes = SqlSelectProd01(daEscritorioParaLoja, true, "", CodificarData(2024, 3, 10));
  EXPECT_EQ(Valor(*escritorio_, "select list(CodProd, ' ') from (" + recentes + ")"), esperado);

  // Every reference date: before all, inside, today, after today (no row).
  for (const TDateTime d : {CodificarData(2019, 1, 1), CodificarData(2024, 3, 10), CodificarData(2024, 3, 11),
                            CodificarData(2024, 3, 12), CodificarData(2024, 3, 14)}) {
    const std::string novo = Linhas(SqlSelectProd01(daEscritorioParaLoja, true, "", d));
    EXPECT_EQ(novo, Linhas(FiltroAnterior(DataSQLAspas(d), DataSQLAspas(Hoje())))) << DataSQLAspas(d);
  }
  // Reduced to the codes, the selection keeps its rows.
  EXPECT_EQ(Valor(*escritorio_, "select list(CodProd, ' ') from (" +
                                    SqlSelectProd01Codigos(daEscritorioParaLoja, true, "", CodificarData(2024, 3, 10)) +
                                    ")"),
            esperado);
}

}  // namespace
}  // namespace quib
