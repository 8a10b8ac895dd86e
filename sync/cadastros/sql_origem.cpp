/*
 * Holds the base selection text of each office table in one global, filled by
 * InicializarSqlOrigem, and builds the product, supplier and customer selections on top of it.
 * Most bases end in an open where clause, either "(1=1)" or a bare "where ", so the builders
 * append "and" terms and then an order by. SqlSelectProd01 is the core of the only-recent filter.
 * SqlSelectProd01Codigos narrows its column list, and ExisteProdutoRecente wraps that in an exists
 * test. The other tables' selections tie this test to their own rows through a condition.
 */
#include "sync/cadastros/sql_origem.h"

#include "db/bibliotecaDB.h"

namespace quib {

TSqlOrigem SqlOrigem;

// Must run before any builder reads SqlOrigem. Hoje() is read once here, for the rate base.
void InicializarSqlOrigem() {
  TSqlOrigem& s = SqlOrigem;
  s.Cad_Uf = "select * from Cad_Uf cu";
  s.Cad_Cidade = "select * from Cad_Cidade cc";
  s.Cad_Email = "select * from Cad_Email";
  s.Cad_Etiqueta = "select ce.*  from Cad_Etiqueta ce";
  s.Cad_EtiquetaItem = "select cei.* from Cad_EtiquetaItem cei";
  s.Param01 = "select * from Param01";
  s.Param01_Modulo = "select * from Param01_Modulo";
  s.Loja01 = "select * from Loja01";
  s.Loja01_CC = "select * from Loja01_CC";
  s.Loja01_Modulo = "select * from Loja01_Modulo";
  s.PlanoConta = "select * from PlanoConta";
  s.Area01 = "select * from Area01";
  s.Cond01 = "select * from Cond01";
  s.Tipo_Doc = "select * from Tipo_Doc";
  s.Vend01 = "select v.*\r\nfrom Vend01 v\r\nwhere (1=1)";
  s.Usuario = "select * from Usuario";
  s.Modulo = "select * from Modulo";
  s.GCli01 = "select cg.*\r\nfrom GCli01 cg where (1=1)";
  s.Clie01 = "select c.*\r\nfrom Clie01 c\r\nwhere (1=1)\r\n";
  // Only campaigns whose Tipo starts with "M" are selected.
  s.Clie01_Promo =
      "Select cp.Id, cp.Nome, cp.Loja, cp.Tipo, cp.Ativo,\r\n"
      "       cp.Data_cad, cp.DataIni, cp.DataFim, cp.Msg,\r\n"
      "       cp.Desconto, cp.VlVendaMin, cp.Custo, cp.Comissao,\r\n"
      "       cp.Cod_usr\r\n"
      "from Clie01_Promo cp\r\n"
      "where (1=1)\r\n"
      "  and (substring(cp.Tipo from 1 for 1)='M')\r\n";
  s.Forn_Grupo = "select fg.*\r\nfrom Forn_Grupo fg where (1=1)";
  s.Forn01 = "select f.*\r\nfrom Forn01 f\r\nwhere (1=1)\r\n";
  s.Prod01_Ncm = "select pn.*\r\nfrom Prod01_Ncm pn where (1=1)";
  // Keeps the rates whose validity ends on or after today as read at initialisation.
  s.Prod01_NcmTaxa = "select pnt.*\r\nfrom Prod01_NcmTaxa pnt where (pnt.vigenciafim>=" + DataSQLAspas(Hoje()) + ")";
  s.Prod01_Promo = "select pp.*\r\nfrom Prod01_Promo pp where (1=1)";
  s.Prod01_PromoDesc = "select ppd.*\r\nfrom Prod01_PromoDesc ppd where (1=1)";
  s.Grup01 = "select pg.*\r\nfrom Grup01 pg where (1=1)";
  s.Prod01_Cor = "select pc.*\r\nfrom Prod01_Cor pc where (1=1)";
  s.Prod01_Foto = "select pf.*\r\nfrom Prod01_Foto pf where (1=1)";
  // The columns are named rather than pm.*, so only these three reach the store.
  s.Prod01_Marca = "select pm.Cod_Marca, pm.CodForn, pm.Descr\r\nfrom Prod01_Marca pm  where (1=1)";
  s.Prod01_Artigo =
      "select pa.cod_artigo, pa.descr, pa.descr_abrev, pa.pedido_lote\r\nfrom Prod01_Artigo pa where (1=1)";
  s.Prod01 = "select p.*\r\nfrom Prod01 p\r\nwhere (1=1)\r\n";
  // An open column list: SqlSelectQtda01 appends the store columns and its own from clause.
  s.Qtda01 = "select\r\n     q.CodProd, q.Numero, q.CodBarra\r\n";
  s.Devi01 = "select d.CodProd, d.CodClie, d.Defeito\r\nfrom Devi01 d\r\nwhere ";
  // Ends in a bare "where " for the batch condition to follow.
  s.Prod01_LojaPreco = "select Plp.*  \r\nfrom Prod01_LojaPreco Plp\r\nwhere ";
  // Only the text rows of the four product tables, with the table name compared upper-cased.
  s.Ad_Geral_Texto =
      "select agt.*\r\nfrom ad_geral_texto agt\r\nwhere (1=1)\r\n"
      "  and ( upper(agt.Nome_Tabela) in ('PROD01', 'PROD01_LOJAPRECO', 'PROD01_PROMO', 'PROD01_PROMODESC') )\r\n";
}

namespace {

// These are the movement types counted as activity for the only-recent filter.
const char* const kTiposMovidos = "('1','2','3','4','5','6','A')";

// The codes of the products registered on or after d or moved between d and today, each read
// through its own date index; the union leaves each code once.
std::string CodigosRecentes(const std::string& d, const std::string& hoje) {
  // The d and hoje values arrive already quoted. A product registered earlier and moved on d comes
  // once, because union removes the duplicate.
  return "select r.codprod from Prod01 r where (r.data_cad>=" + d + ")\r\n" +
         "           union\r\n" +
         "           select m.codProd from movi01 m where (m.Dta_Ped between " + d + " and " + hoje +
         ") and (m.Tipo in " + kTiposMovidos + ")";
}

}  // namespace

std::string SqlSelectProd01(TDestinoAtualizacao, bool pSoDeHoje, const std::string& pCondicao, TDateTime pData) {
  std::string sql = SqlOrigem.Prod01;
  // Without the flag, the condition alone narrows the selection.
  if (!pSoDeHoje) return sql + (pCondicao.empty() ? "" : " " + pCondicao + "\r\n") + "order by p.codprod ";
  const std::string d = DataSQLAspas(pData), hoje = DataSQLAspas(Hoje());
  if (pCondicao.empty()) {
    // The receive itself starts from the recent codes and finds each product by its key: an
    // "or" over the two dates would walk the whole product table and, per product, the day's
    // items of the whole chain.
    sql.insert(sql.find("where "), "     join (" + CodigosRecentes(d, hoje) + ") n on (n.codprod=p.codprod)\r\n");
    return sql + "order by p.codprod ";
  }
  // Tied to an outer row (exists tests), the condition picks the few products to look at first.
  sql += " " + pCondicao + "\r\n";
  // The movement subquery groups by code, so the IN list holds each code once.
  sql += " and ( (p.data_cad>=" + d + ") or (p.CodProd in (select m.codProd from movi01 m where (m.Dta_Ped between " +
         d + " and " + hoje + ") and (m.Tipo in " + kTiposMovidos + ") group by m.codProd) ))";
  return sql + "order by p.codprod ";
}

std::string SqlSelectProd01Codigos(TDestinoAtualizacao pDestino, bool pSoDeHoje, const std::string& pCondicao,
                                   TDateTime pData) {
  std::string sql = SqlSelectProd01(pDestino, pSoDeHoje, pCondicao, pData);
  // Only the column list: the condition may hold "p.*" of its own.
  const auto p = sql.find("p.*");
  // Replaces only the first "p.*", which is the base's column list because the condition comes
  // after it in the text.
  if (p != std::string::npos) sql.replace(p, 3, "p.codprod");
  return sql;
}

std::string SqlSelectForn01(TDestinoAtualizacao pDestino, bool pSoDeHoje, const std::string& pCondicao,
                            TDateTime pData) {
  std::string sql = SqlOrigem.Forn01;
  // With the flag, a supplier comes when it has a recent product or was registered on or after
  // pData.
  if (pSoDeHoje)
    sql += " and (exists(" + SqlSelectProd01(pDestino, pSoDeHoje, "and (p.codforn=f.codforn)", pData) + "  ) " +
           "      or(f.data_cad>=" + DataSQLAspas(pData) + ") ) " + "\r\n";
  if (!pCondicao.empty()) sql += " " + pCondicao + "\r\n";
  return sql + "order by f.codforn ";
}

std::string SqlSelectClie01(TDestinoAtualizacao pDestino, bool pSoDeHoje, const std::string& pCondicao,
                            const std::string& pCodClie, TDateTime pData) {
  const std::string generico = TextoSQLAspas("000001");
  std::string sql = SqlOrigem.Clie01;
  // Toward the office, without a code: customers with cgc or cpf set, plus the generic one. With a
  // code: that customer only.
  if (pDestino == daLojaParaEcritorio)
    sql += pCodClie.empty() ? "  and ((c.cgc is not null) or (c.cpf is not null) or (c.Codclie=" + generico + ") )\r\n"
                            : " and (c.Codclie=" + TextoSQLAspas(pCodClie) + ")\r\n";
  else  // a code does not narrow a receive
    sql += " and (c.CodClie=" + generico + " or exists (select v.* from vend01 v where v.cpfvend=c.cpf) )\r\n";
  // A named customer ignores the date flag.
  if (pSoDeHoje && pCodClie.empty()) sql += " and (c.data_cad>=" + DataSQLAspas(pData) + ")\r\n";
  if (!pCondicao.empty()) sql += " " + pCondicao + "\r\n";
  return sql + "order by c.Data_Cad, c.CodClie";
}

std::string SelecaoFiltrada(const std::string& base, bool pSoDeHoje, const std::string& adicao,
                            const std::string& ordem) {
  // The text is the base, a newline, the addition only with the flag, then the order. The addition
  // must bring its own trailing newline.
  return base + "\r\n" + (pSoDeHoje ? adicao : std::string()) + ordem;
}

std::string ExisteProdutoRecente(TDestinoAtualizacao pDestino, const std::string& pCondicao, TDateTime pData) {
  // Always passes the flag as true. Callers decide whether the exists test is appended at all.
  return " and exists(" + SqlSelectProd01Codigos(pDestino, true, pCondicao, pData) + ")" + "\r\n";
}

}  // namespace quib
