/*
 * Defines the copied column lists of orders and items, and prepares the statements that write an
 * order at the target. These are an upsert of Pedi01 matched on Pedido, deletes of Rece01, Paga01
 * and Movi01 by order, and an insert of Movi01 rows. All of them are created on the target
 * connection inside the run's transaction, so one order's writes commit or roll back together.
 */
#include "sync/movimentos/comandos_pedido.h"

#include "sync/movimentos/convencoes_transferencia.h"

namespace quib {

// The names double as column and parameter names in the generated statements, so each must exist
// in Pedi01 at the target.
const ListaNomes kColunasPedi01 = {
    "PEDIDO",       "TIPO",          "DATA",          "LOJA",          "VENDEDOR",        "BRUTO",
    "DESCONTO",     "CONDICAO",      "TPG",           "BANCO",         "FONE",            "DTA_PROC",
    "DTA_FATU",     "VL_FATU",       "PAGTOS",        "CPF",           "OBS",             "RETIRADAS",
    "ENCARGOS",     "TRANSP",        "PEDIDOIMP",     "NF",            "NUMNOTA",         "FRETE",
    "FRETEPORCONTA", "CODACES",      "CODAREA",       "OBSP1",         "OBSP2",           "OBSP3",
    "OBSP4",        "TPVENDA",       "CODCARG",       "PERCENTUAL",    "QTPARCELA",       "DESC1",
    "DESC2",        "PONTUAL",       "DESCPF",        "VCOMISSAO",     "PCOMISSAO",       "PEDIDOORIGEM",
    "PEDIDO_LOTE",  "DTA_PRODUCAO",  "DATA_ENVIO_CONT", "NFE_CHAVE",   "VL_ICMS",         "VL_BC_ICMS_ST",
    "VL_ICMS_ST",   "ENTR_QTDIARIA", "ENTR_CONTATO",  "ENTR_ENDERECO", "ENTR_FONE",       "ENTR_KM",
    "ENTR_TAXA_ENTREGA", "OPERADOR", "CliepromoId"};

const ListaNomes kColunasMovi01 = {
    "PEDIDO",        "NROITEM",       "LOJA",          "DTA_PED",          "CODPROD",   "NUMERO",
    "TIPO",          "PRECO",         "QTDADE",        "IPI",              "PCUSTO",    "PEDNOVO",
    "CUSTO",         "QTDADESOL",     "PEDIDOORIGEM",  "PRECO_BRUTO",      "DESCONTO",  "PRODUZIDO",
    "PEDIDO_LOTE",   "DATACONF",      "CST",           "CFOP",             "VL_BC",     "VL_BC_ICMS_ST",
    "VL_BC_PIS_COFINS", "ALIQ_ICMS",  "ALIQ_ST",       "ALIQ_IPI",         "ALIQ_PIS",  "ALIQ_COFINS",
    "VL_ICMS",       "VL_ICMS_ST",    "VL_IPI",        "VL_PIS",           "VL_COFINS", "ALIQ_OUTROS",
    "AMBIENTE",      "IDLOTE"};

namespace {

// Each query runs on the target database within e.conjunto.Transacao, so its work is committed or
// undone by ConfirmarEscrita and DesfazerEscrita together with the other statements.
std::unique_ptr<Query> Preparada(TExecucaoTipo& e, const std::string& sql) {
  auto q = CriarQuery(e.conjunto.destino, e.conjunto.Transacao.get());
  q->SetSQL(sql);
  return q;
}

// Works on a copy so the shared kColunasPedi01 stays without CodForn, whose value is bound
// separately instead of copied from the source row.
ListaNomes ComCodForn() {
  ListaNomes colunas = kColunasPedi01;
  colunas.push_back("CodForn");
  return colunas;
}

// Unlike TextoUpsertParametros, this produces a plain insert with no Matching clause.
std::string TextoInsertParametros(const std::string& tabela, const ListaNomes& colunas) {
  TComandoSql comando;
  comando.AdicionarParametros(colunas);
  return comando.TextoInsert(tabela);
}

}  // namespace

// Members are built in their declared order, each SQL text set once, so the loop over a kind's
// orders only binds parameters and executes.
TComandosPedido::TComandosPedido(TExecucaoTipo& e)
    : gravarPedi01(Preparada(e, TextoUpsertParametros("Pedi01", ComCodForn(), "Pedido"))),
      apagarRece01(Preparada(e, "delete from Rece01 where (Pedido=:Pedido)")),
      apagarPaga01(Preparada(e, "delete from Paga01 where (Pedido=:Pedido)")),
      apagarMovi01(Preparada(e, "delete from Movi01 where (Pedido=:Pedido)")),
      inserirMovi01(Preparada(e, TextoInsertParametros("Movi01", kColunasMovi01))) {}

}  // namespace quib
