// The product column list and the selections of the grid, barcodes, own-store prices and audit rows.
#include "db/bibliotecaDB.h"
#include "db/loja_atual.h"
#include "db/modulos.h"
#include "sync/cadastros/prod01.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {

namespace {

// " (alias.CodProd in (codes)) ", or a condition no row meets when the batch is empty.
std::string CondicaoDoLote(const std::string& coluna, const ListaTextos& pCodigos) {
  // An empty IN list would be invalid SQL, so an empty batch selects nothing through an
  // always-false test.
  return pCodigos.empty() ? "(1<>1)" : " (" + coluna + " in (" + CodigosSQL(pCodigos) + ")) ";
}

}  // namespace

// The typed list is built on first use and then shared by every caller.
const TColunas& ColunasProd01() {
  static const TColunas colunas =
      TColunas()
          .Texto({"CodProd", "Descr", "Refe", "CodForn", "Grupo", "Cod_Marca"})
          .Inteiro({"Cod_Cor", "Cod_Artigo"})
          .Texto({"Ncm", "Un"})
          .Inteiro({"QtdaEmb"})
          .DataHora({"Dt_Reaju", "Dt_Compra", "Dt_Venda", "Data_Cad", "IniProm", "FimProm", "Dta_Inc", "Acabou"})
          .Flutuante({"Lucro", "Custo", "Medio", "Promocao", "Venda"})
          .Texto({"Premiacao", "Dtec1", "Dtec2", "Dtec3", "Dtec4", "Dtec5", "Dtec6", "Dtec7", "Dtec8", "Dtec9",
                  "Dtec0", "DtecA", "DtecB", "DtecC", "DtecD", "DtecE", "Sit_Trib", "Indexa"})
          .Flutuante({"MdCusto", "MdMedio", "MdVenda", "ProdIpi", "ProdIcm", "IcmI", "Icm_Recucao", "ProdPis",
                      "ProdCofins", "ProdFrete", "ProdOutro", "Cred_Icm", "Credito", "Debito", "PerCusto",
                      "PromAtac", "PromVare"})
          .Texto({"Aliquota"})
          .Flutuante(Serie("L", 0, 13, 2))
          .Texto({"Embal", "Tabela"})
          .Flutuante({"Comissao", "Grama"})
          .Texto({"Pedido_Lote"})
          .Flutuante({"Desconto"})
          .Inteiro({"PromoId"});
  return colunas;
}

// Joins each code, quoted by TextoSQLAspas, with ", " between them. An empty list yields an empty
// string, which CondicaoDoLote guards against.
std::string CodigosSQL(const ListaTextos& pCodigos) {
  std::string lista;
  for (const auto& codigo : pCodigos) {
    if (!lista.empty()) lista += ", ";
    lista += TextoSQLAspas(codigo);
  }
  return lista;
}

// Turns store names into grid column numbers. For example, ["3", "70", "12"] gives [3, 12], since
// only 1 to 60 have a loja column. A non-integer throws before any number is returned.
std::vector<int> LojasDaGrade(const ListaTextos& pLojas) {
  std::vector<int> numeros;
  for (const auto& loja : pLojas) {
    int n = 0;
    if (!TextoEhInteiro(loja, n)) throw ErroConversao("'" + loja + "' não é um número inteiro válido");
    if (n >= 1 && n <= 60) numeros.push_back(n);
  }
  return numeros;
}

std::string SqlSelectQtda01(const ListaTextos& pCodigos) {
  std::string sql = SqlOrigem.Qtda01;
  // Only the registered stores' columns are selected, each appended with a leading comma after the
  // fixed columns of the base.
  const std::vector<int> lojas = LojasDaGrade(LojasCadastradas);
  if (!lojas.empty()) {
    sql += "     ";
    for (int n : lojas) sql += ", q.loja" + std::to_string(n);
    sql += "\r\n";
  }
  // The group by has no aggregate. It folds back into one row the duplicates that the Devi01 join
  // gives for a product and number, and it lists all sixty loja columns whatever stores are
  // registered.
  return sql + "from Qtda01 q" + "\r\n" + "     left join Devi01 d on (d.CodProd=q.CodProd) and (d.codclie=q.numero)" +
         "\r\n" + "where " + CondicaoDoLote("q.CodProd", pCodigos) + "\r\n" +
         "group by q.CodProd, q.Numero, q.CodBarra, q.loja1,  q.loja2,  q.loja3,  q.loja4,  q.loja5,  q.loja6,  "
         "q.loja7,  q.loja8,  q.loja9,  q.loja10, " +
         "\r\n" +
         "     q.loja11, q.loja12, q.loja13, q.loja14, q.loja15, q.loja16, q.loja17, q.loja18, q.loja19, q.loja20, "
         "q.loja21, q.loja22, q.loja23, q.loja24, q.loja25, q.loja26, q.loja27, q.loja28, q.loja29, q.loja30, " +
         "\r\n" +
         "     q.loja31, q.loja32, q.loja33, q.loja34, q.loja35, q.loja36, q.loja37, q.loja38, q.loja39, q.loja40, "
         "q.loja41, q.loja42, q.loja43, q.loja44, q.loja45, q.loja46, q.loja47, q.loja48, q.loja49, q.loja50, " +
         "\r\n" +
         "     q.loja51, q.loja52, q.loja53, q.loja54, q.loja55, q.loja56, q.loja57, q.loja58, q.loja59, q.loja60  " +
         "\r\n" + "order by q.CodProd, q.Numero";
}

std::string SqlSelectDevi01(const ListaTextos& pCodigos) {
  // The Devi01 base ends in a bare "where ", so the batch condition is its first test.
  return SqlOrigem.Devi01 + CondicaoDoLote("d.CodProd", pCodigos) + "\r\n" + "order by d.CodProd, d.CodClie";
}

std::string SqlSelectProd01LojaPreco(const ListaTextos& pCodigos) {
  // Limited to this store's own code, the same filter that the price import's delete applies.
  return SqlOrigem.Prod01_LojaPreco + CondicaoDoLote("Plp.CodProd", pCodigos) + "\r\n" +
         "  and (Plp.Loja=" + TextoSQLAspas(CodigoLoja()) + ")" + "\r\n" + "order by Plp.CodProd, Plp.Loja";
}

std::string SqlSelectAdGeralTexto(TDestinoAtualizacao, bool pFiltrarData, const std::string& pCondicao,
                                  TDateTime pData) {
  // The condition is appended as given, so it must begin with its own "and". The date filter keeps
  // rows dated on or after pData.
  std::string sql = SqlOrigem.Ad_Geral_Texto;
  if (!pCondicao.empty()) sql += " " + pCondicao + "\r\n";
  if (pFiltrarData) sql += " and (agt.Data>=" + DataSQLAspas(pData) + ")" + "\r\n";
  return sql + "order by agt.Data";
}

}  // namespace quib
