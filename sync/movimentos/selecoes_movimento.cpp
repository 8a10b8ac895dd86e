/*
 * Builds the SELECT texts that pick each movement table's pending rows, by string concatenation
 * with "\r\n" after each condition. The "where (1=1)" head lets every condition start with "and".
 * Vouchers, cash movements, cheques, customer traffic and deleted payables share one FormaSimples
 * layout rendered by SelecaoSimples. Orders, receivables, payables, items and invoices are built
 * by hand, since they take order kinds, order lists or a single order. The store code comes from
 * CodigoLoja, and the ledger conditions come from FiltroNaoSincronizado or
 * FiltroGrupoNaoSincronizado.
 */
#include "sync/movimentos/selecoes_movimento.h"

#include "db/bibliotecaDB.h"
#include "db/loja_atual.h"
#include "db/modulos.h"
#include "sync/movimentos/chaves_sincronizacao.h"
#include "sync/movimentos/linhas_grupo.h"

namespace quib {

namespace {

// The store code is quoted for SQL and read afresh at each call.
std::string L() { return TextoSQLAspas(CodigoLoja()); }

// Employees' receivables are sent again whole after a full load.
std::string LedgerRece01(TDestinoAtualizacao destino) {
  // With vReprocessar set there is no ledger condition, so every receivable in range is selected,
  // whether sent or not.
  return DmMaster().vReprocessar ? "" : FiltroNaoSincronizado(destino, tsRece01, "r");
}

// The tables that only take the store, the date and the ledger.
struct FormaSimples {
  // The texts are pasted in field order; pecaData and pecaLoja end just before their value, which
  // SelecaoSimples closes with ")".
  const char* cabeca;
  const char* pecaData;
  const char* pecaLoja;
  TTabelaSincronizacao ledger;
  const char* alias;
  // The ledger condition: the plain one, or that of a table replaced in groups.
  std::string (*filtro)(TDestinoAtualizacao, unsigned, const std::string&);
  // Extra conditions placed after the ledger condition; empty except for deleted payables.
  const char* depoisDoLedger;
  const char* pecaOrdem;
};

std::string SelecaoSimples(const FormaSimples& f, TDestinoAtualizacao destino, bool filtrarPorData, TDateTime data) {
  std::string sql = f.cabeca;
  // For vouchers with the date filter on, the text is the head, then "   and (vl.data >= " with
  // the quoted date and ")", then the store condition, then the ledger condition on alias vl, then
  // the ordering.
  if (filtrarPorData) sql += std::string(f.pecaData) + DataSQLAspas(data) + ")" + "\r\n";
  sql += std::string(f.pecaLoja) + L() + ") " + "\r\n";
  sql += f.filtro(destino, f.ledger, f.alias);
  sql += f.depoisDoLedger;
  return sql + f.pecaOrdem + "\r\n";
}

// Cash movements and cheques use the grouped ledger condition; vouchers and customer traffic use
// the plain one.
const FormaSimples kMovContas{"select mc.*\r\nfrom Mov_Contas mc\r\nwhere (1=1)\r\n",
                              "   and (mc.data >= ",
                              "   and (mc.loja = ",
                              tsMovContas,
                              "mc",
                              FiltroGrupoNaoSincronizado,
                              "",
                              "order by mc.Pedido, mc.Parcela"};
const FormaSimples kVales{"select vl.*\r\nfrom Vales vl\r\nwhere (1=1)\r\n",
                          "   and (vl.data >= ",
                          "   and (vl.loja = ",
                          tsVales,
                          "vl",
                          FiltroNaoSincronizado,
                          "",
                          "order by vl.data, vl.Loja, vl.cod_vale"};
const FormaSimples kCheq01{"select *\r\nfrom cheq01 c\r\nwhere (1=1)\r\n",
                           "   and (c.data >= ",
                           "   and (c.loja = ",
                           tsCheq01,
                           "c",
                           FiltroGrupoNaoSincronizado,
                           "",
                           "order by c.Loja, c.Vendedor, c.data"};
const FormaSimples kClie01Circula{"select cc.*\r\nfrom Clie01_Circula cc\r\nwhere (1=1)\r\n",
                                  "   and (cc.data >= ",
                                  "   and (cc.loja = ",
                                  tsClie01Circula,
                                  "cc",
                                  FiltroNaoSincronizado,
                                  "",
                                  "order by cc.Loja, cc.Vendedor, cc.data"};
// Deleted payables share the payables' ledger key; only orders with no payable left are taken.
const FormaSimples kHistoricoPaga01{"select hp.*\r\nfrom historico_paga01 hp\r\nwhere (1=1) ",
                                    "   and (hp.data >= ",
                                    "   and (hp.loja = ",
                                    tsPaga01,
                                    "hp",
                                    FiltroNaoSincronizado,
                                    "  and not exists (select * from Paga01 p\r\n"
                                    "                  where (1=1) and (hp.Pedido=P.Pedido) )\r\n",
                                    " order by hp.data, hp.pedido "};

// Each kind maps to its Pedi01.tipo codes; any other kind adds no condition, so orders of every
// kind of the store qualify.
std::string CondicaoTipoPedi01(TTipoMovimento tipo) {
  switch (tipo) {
    case tmFundoDeCaixa:
      return "   and (p.tipo in ('G', '+', '-')) \r\n";
    case tmVenda:
      // A TIPO B sale with a discount waits until the day after its date.
      return "   and ( (p.tipo in ('1', '7', 'Z', 'W')) or (p.tipo in ('B') and p.tpvenda='X') and ( "
             "(coalesce(p.Desc2,0)=0) or (p.Data<" +
             DataSQLAspas(Hoje()) + ") )" + " ) " + "\r\n";
    case tmCompra:
      return "   and (p.tipo in ('2', 'P')) \r\n";
    case tmTransferencia:
      return "   and (p.tipo in ('3', 'R')) \r\n";
    case tmDevolucaoDeCliente:
      return "   and (p.tipo in ('5', 'Y')) \r\n";
    case tmDevolucaoParaFabrica:
      return "   and (p.tipo in ('6', 'Q')) \r\n";
    default:
      return "";
  }
}

}  // namespace

std::string SqlSelectPedi01(TDestinoAtualizacao destino, bool filtrarPorData, TTipoMovimento tipo, TDateTime data) {
  std::string sql = "select *\r\nfrom Pedi01 p\r\n where (1=1)\r\n";
  if (tipo == tmTransferencia)  // transfers from or to this store
    sql += "   and ( (p.loja=" + L() + ") or (p.Condicao=" + L() + ") ) " + "\r\n";
  else
    sql += "   and (p.loja = " + L() + ") " + "\r\n";
  // The date filter keeps orders from the run's date onward, not only that date.
  if (filtrarPorData) sql += "   and (p.data >= " + DataSQLAspas(data) + ")" + "\r\n";
  sql += CondicaoTipoPedi01(tipo);
  // The ledger condition applies to every kind.
  sql += FiltroNaoSincronizado(destino, tsPedi01, "p");
  return sql + " order by p.data, p.operador, p.pedido " + "\r\n";
}

std::string SqlSelectRece01(TDestinoAtualizacao destino, bool filtrarPorData, TTipoMovimento tipo,
                            const ListaTextos& pedidos, TDateTime data, bool apenasDeFuncionarios) {
  const bool porData = pedidos.empty();
  // The joins on Clie01 and Vend01 by Cpf apply only to a by-date selection towards the store with
  // the option on.
  const bool soFuncionarios = porData && destino == daEscritorioParaLoja && apenasDeFuncionarios;
  // With the joins, "select *" would repeat CodClie and Cpf: only the receivable's columns.
  std::string sql = soFuncionarios ? "select r.*\r\nfrom Rece01 r\r\n" : "select *\r\nfrom Rece01 r\r\n";
  if (soFuncionarios)
    sql += "     inner join Clie01 c on (c.CodClie=r.Codclie) inner join Vend01 v on (v.CpfVend=c.Cpf)\r\n";
  sql += std::string(" where (1=1)") + "\r\n";
  // An order list replaces the store, date and ledger conditions: every receivable of those orders
  // is taken, each order quoted by TextoSQLAspas and the orders separated by commas.
  if (!porData) {
    std::string lista;
    for (const auto& pedido : pedidos) lista += (lista.empty() ? "" : ", ") + TextoSQLAspas(pedido);
    sql += "   and (r.Pedido in (" + lista + ") )" + "\r\n";
  }
  if (porData && filtrarPorData) sql += "   and (r.data >= " + DataSQLAspas(data) + ")" + "\r\n";
  if (porData) sql += "   and (r.loja = " + L() + ") " + "\r\n";
  // For kinds other than receivables and vouchers, a receivable is taken only while its order
  // exists in Pedi01.
  if (tipo != tmContasAReceber && tipo != tmVales)
    sql += " and exists(select * from pedi01 p where p.Pedido=r.pedido)\r\n";
  if (porData) sql += LedgerRece01(destino) + "\r\n";
  return sql + " order by r.data, r.pedido " + "\r\n";
}

std::string SqlSelectRece01Funcionarios(TDestinoAtualizacao destino, bool filtrarPorData, TDateTime data) {
  // Without the date filter the range starts three months before today; there is no store
  // condition, so employees' receivables of any store qualify.
  const TDateTime desde = filtrarPorData ? data : SubtrairMeses(3, Hoje());
  std::string sql =
      "select r.*\r\nfrom Rece01 r\r\n  inner join Clie01 c on (c.CodClie=r.Codclie)\r\n"
      "  inner join Vend01 v on (v.CpfVend=c.Cpf)\r\n where (1=1)\r\n";
  sql += "   and (r.data >= " + DataSQLAspas(desde) + ")" + "\r\n";
  sql += LedgerRece01(destino) + "\r\n";
  return sql + " order by r.data, r.pedido " + "\r\n";
}

std::string SqlSelectPaga01(TDestinoAtualizacao destino, bool filtrarPorData, const std::string& pedido,
                            bool despesasDaLoja, TDateTime data) {
  const std::string umPedido = Aparar(pedido);
  std::string sql = "select * \r\nfrom Paga01 p\r\n where (1=1)\r\n";
  // A non-blank order after trimming replaces the date, store and ledger conditions.
  if (!umPedido.empty()) sql += "   and (p.Pedido = " + TextoSQLAspas(umPedido) + ") " + "\r\n";
  if (umPedido.empty() && filtrarPorData) sql += "   and (p.data >= " + DataSQLAspas(data) + ")" + "\r\n";
  if (umPedido.empty()) sql += "   and (p.loja = " + L() + ") " + "\r\n";
  // The two branches split the payables: store expenses are AMREFE 'L' with tipo 'D', and the
  // other branch takes AMREFE null or other than 'L'.
  sql += despesasDaLoja ? " and ( (p.AMREFE is not null and p.AMREFE='L') and (p.tipo='D') )\r\n"
                        : " and (AMREFE is     null  or AMREFE<>'L')\r\n";
  // One order's payables go whole: its resend deleted them all at the target.
  if (umPedido.empty()) sql += FiltroNaoSincronizado(destino, tsPaga01, "p");
  return sql + " order by p.data, p.pedido " + "\r\n";
}

std::string SqlSelectMovi01(const std::string& pedido) {
  const std::string umPedido = Aparar(pedido);
  std::string sql = "select *\r\nfrom Movi01 m\r\n where (1=1)\r\n";
  // A blank order after trimming adds no condition beyond (1=1).
  if (!umPedido.empty()) sql += "   and (m.Pedido = " + TextoSQLAspas(umPedido) + ") " + "\r\n";
  return sql + " order by m.dta_ped, m.pedido" + "\r\n";
}

std::string SqlSelectNota01(TDestinoAtualizacao destino, bool filtrarPorData, const std::string& pedido,
                            TDateTime data) {
  const std::string umPedido = Aparar(pedido);
  std::string sql = "select *\r\nfrom Nota01 N\r\n where (1=1)\r\n";
  if (!umPedido.empty()) sql += "   and (n.Pedido = " + TextoSQLAspas(umPedido) + ") " + "\r\n";
  // Invoices of that very date only.
  if (umPedido.empty() && filtrarPorData) sql += "   and (n.data = " + DataSQLAspas(data) + ")" + "\r\n";
  // Invoices lacking either XML column are not selected.
  sql += std::string(" and (n.Xml is not null) and (n.XmlDest is not null)") + "\r\n";
  // Unlike payables, invoices keep the ledger condition even when selected by one order.
  sql += FiltroNaoSincronizado(destino, tsNota01, "n");
  return sql + " order by n.data, n.pedido " + "\r\n";
}

std::string SqlSelectMovContas(TDestinoAtualizacao destino, bool filtrarPorData, TDateTime data) {
  return SelecaoSimples(kMovContas, destino, filtrarPorData, data);
}

std::string SqlSelectVales(TDestinoAtualizacao destino, bool filtrarPorData, TDateTime data) {
  return SelecaoSimples(kVales, destino, filtrarPorData, data);
}

std::string SqlSelectCheq01(TDestinoAtualizacao destino, bool filtrarPorData, TDateTime data) {
  return SelecaoSimples(kCheq01, destino, filtrarPorData, data);
}

std::string SqlSelectClie01Circula(TDestinoAtualizacao destino, bool filtrarPorData, TDateTime data) {
  return SelecaoSimples(kClie01Circula, destino, filtrarPorData, data);
}

std::string SqlSelectHistoricoPaga01(TDestinoAtualizacao destino, bool filtrarPorData, TDateTime data) {
  return SelecaoSimples(kHistoricoPaga01, destino, filtrarPorData, data);
}

}  // namespace quib
