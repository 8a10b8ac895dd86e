/*
 * Sends the orders of one movement kind, read on QryOrigem1, each order with what hangs on it as
 * one unit at the target through EnviarUnidade: customer mapping, the whole-order block or its
 * step-by-step fallback, deletion history, a purchase's payables, items and invoices, then a
 * commit. Payable and invoice keys are recorded only after that commit. Sales are not recorded at
 * once: VendasPendentes queues them, brings their receivables back in batches and records them
 * afterwards, while other kinds are recorded one by one. Nested reads use QryOrigem2 so the order
 * cursor stays put; writes go through QryDestino or the prepared statements of TComandosPedido.
 */
#include "sync/movimentos/pedi01.h"

#include "db/modulos.h"
#include "plataforma/versao.h"
#include "sync/movimentos/bloco_pedido.h"
#include "sync/movimentos/chaves_sincronizacao.h"
#include "sync/movimentos/convencoes_transferencia.h"
#include "sync/movimentos/mapear_cliente.h"
#include "sync/movimentos/marcar_chaves.h"
#include "sync/movimentos/movi01.h"
#include "sync/movimentos/nota01.h"
#include "sync/movimentos/paga01.h"
#include "sync/movimentos/rece01.h"
#include "sync/movimentos/selecoes_movimento.h"
#include "sync/movimentos/unidade_envio.h"

namespace quib {

namespace {

// CodClie is left out: it is added after its mapping.
const char* const kColunasHistorico[] = {"Pedido", "Vendedor",         "Bruto",         "Desconto",     "Data",
                                         "Loja",   "Tipo",             "Usuario_Exclusao", "Data_Exclusao",
                                         "Hora_Exclusao", "Condicao",  "Motivo",        "UsuarioGerente"};

// A blank or all-space code gives SQL null; any other is quoted untrimmed.
std::string CodigoOuNull(const std::string& codigo) {
  return Aparar(codigo).empty() ? "null" : TextoSQLAspas(codigo);
}

// Binds Pedido into one of the prepared delete statements and runs it.
bool ApagarDoPedido(Query& apagar, const std::string& pedido) {
  apagar.ParamByName("Pedido").AsString(pedido);
  return ExecutarQuery(apagar, 0);
}

// Ledger keys of the orders, both sides, in one statement per database.
bool RegistrarPedidos(const TExecucaoTipo& e, const ListaTextos& pedidos) {
  // An empty list writes nothing and counts as success.
  if (pedidos.empty()) return true;
  return RegistrarNosLedgers(e, [&](Query& ledger, bool ladoLoja) {
    ListaTextos chaves;
    chaves.reserve(pedidos.size());
    // Keys built per side, then all marked in one call for that ledger.
    for (const auto& p : pedidos) chaves.push_back(ChaveSincPedi01(ladoLoja, p));
    return MarcarSincronizadosChaves(e.destino, ledger, tsPedi01, chaves);
  }, pedidos.size());
}

// Sales committed and waiting for their receivables: a sale is recorded only once they are
// back at the target (its row deleted them there).
class VendasPendentes {
 public:
  explicit VendasPendentes(TExecucaoTipo& e) : e_(e) {}
  bool Adicionar(const std::string& pedido) {
    pedidos_.push_back(pedido);
    // Flushes when the list reaches kVendasPorLote: with 1000, the 1000th sale sends the batch and
    // the answer is Fechar's.
    return pedidos_.size() < kVendasPorLote || Fechar();
  }
  bool Fechar() {
    if (pedidos_.empty()) return true;
    ListaTextos lote;
    // The list is emptied before the batch is sent, so a later Fechar never sends these orders
    // again.
    lote.swap(pedidos_);
    // Recorded only when the receivables came back.
    return SincronizarRece01(e_, lote) && RegistrarPedidos(e_, lote);
  }

 private:
  TExecucaoTipo& e_;
  ListaTextos pedidos_;
};

// Only these order Tipo values have deletion history rows read.
bool TemHistorico(const std::string& tipo) { return tipo == "Z" || tipo == "V" || tipo == "W" || tipo == "Y"; }

bool TemItensENotas(TTipoMovimento tipo) {
  // Items and invoices go with these kinds; fund-of-cash and purchase orders carry neither.
  return tipo == tmVenda || tipo == tmTransferencia || tipo == tmDevolucaoDeCliente || tipo == tmDevolucaoParaFabrica;
}

// The order's statements one by one: the way for what the whole-order block does not carry (a
// missing grid row, a value the server refuses: each step then reports its own failure).
bool EscreverPassoAPasso(TExecucaoTipo& e, TComandosPedido& c, Dataset& origem, const std::string& tipo) {
  const std::string pedido = origem.FieldByName("Pedido").AsString();
  // Each step runs only when the one before succeeded; items only for kinds that have them, and
  // the B rewrite only for a sale whose Tipo is "B".
  return SincronizarPedi01Registro(e, c, origem) && (!TemItensENotas(e.tipo) || SincronizarMovi01(e, c, pedido)) &&
         (e.tipo != tmVenda || tipo != "B" || ReescreverVendaTipoB(e, pedido));
}

// Everything of one order, committed as one unit; the records of what needs one follow.
TEnvioUnidade EnviarPedido(TExecucaoTipo& e, TComandosPedido& c, Dataset& origem, VendasPendentes& vendas) {
  const std::string pedido = origem.FieldByName("Pedido").AsString();
  const std::string tipo = CampoComoTexto(origem, "Tipo");
  ChavesPaga01 pagar;
  ChavesNota01 notas;
  // The customer first: its transfer commits by itself, before anything of the order is written.
  std::string codigo = CampoComoTexto(origem, "CodForn");
  // codigo is mapped first and then handed to the block, which writes the order under it.
  bool escrito = MapearClienteMovimento(e, codigo);
  if (escrito) {
    switch (EscreverPedidoEmBloco(e, c, origem, codigo, TemItensENotas(e.tipo), e.tipo == tmVenda && tipo == "B")) {
      case TEscritaPedido::Escrito: break;
      // The block gave way: the same order is written again statement by statement, each reporting
      // its own failure.
      case TEscritaPedido::PassoAPasso: escrito = EscreverPassoAPasso(e, c, origem, tipo); break;
      case TEscritaPedido::Falhou: escrito = false; break;
    }
  }
  // Runs after the order itself: payables and invoices only fill pagar and notas here; their
  // ledger keys wait for the commit.
  escrito = escrito && (!TemHistorico(tipo) || SincronizarHistoricoPedi01(e, pedido)) &&
            (e.tipo != tmCompra || SincronizarPaga01(e, pedido, false, &pagar)) &&
            (!TemItensENotas(e.tipo) || SincronizarNota01(e, pedido, &notas));
  if (!escrito) {
    // Any failure rolls back the whole order; FalhaDaEscrita chooses what the unit answers.
    DesfazerEscrita(e);
    return FalhaDaEscrita(e);
  }
  // Committed before any record, so no ledger key names an uncommitted order.
  ConfirmarEscrita(e);
  // A record failing after the commit stops the kind's loop.
  if (!RegistrarPaga01(e, pagar) || !RegistrarNota01(e, notas)) return TEnvioUnidade::Parar;
  if (e.tipo == tmVenda) return vendas.Adicionar(pedido) ? TEnvioUnidade::Enviada : TEnvioUnidade::Parar;
  return RegistrarPedidos(e, {pedido}) ? TEnvioUnidade::Enviada : TEnvioUnidade::Parar;
}

// One order as a unit that may wait alone with what hangs on it.
TEnvioUnidade TentarPedido(TExecucaoTipo& e, TComandosPedido& c, Dataset& origem, VendasPendentes& vendas) {
  const std::string pedido = origem.FieldByName("Pedido").AsString();
  // Keyed by the untrimmed order number, dated at the order's day, labelled with the trimmed
  // number.
  const TUnidadeEnvio unidade{TabelaSincronizacao(tsPedi01), pedido,
                              DataSemHora(origem.FieldByName("Data").AsDateTime()), "Pedido " + Aparar(pedido), false};
  return EnviarUnidade(e, unidade, [&] { return EnviarPedido(e, c, origem, vendas); });
}

}  // namespace

// "Quib01" followed by the program's version.
std::string TextoObsVendaTipoB() { return "Venda=Versão " + std::string("Quib01") + VersaoDoPrograma(); }

bool SincronizarPedi01Registro(TExecucaoTipo& e, TComandosPedido& c, Dataset& pedido) {
  std::string codigo = CampoComoTexto(pedido, "CodForn");
  // Mapped here too, as the step-by-step path reaches this without the block.
  if (!MapearClienteMovimento(e, codigo)) return false;
  Query& gravar = *c.gravarPedi01;
  // One row, bound at array index 0.
  gravar.SetArraySize(1);
  ArrayDMLCampos(pedido, gravar, 0, kColunasPedi01);
  if (Aparar(codigo).empty())
    gravar.ParamByName("CodForn").SetNull(0);
  else
    gravar.ParamByName("CodForn").SetString(0, codigo);
  const std::string numero = pedido.FieldByName("Pedido").AsString();
  // After the order row, the target's receivables and payables of that order are deleted; a sale's
  // receivables come back through VendasPendentes, a purchase's payables later in the same unit.
  return ExecutarQuery(gravar, 0) && ApagarDoPedido(*c.apagarRece01, numero) &&
         ApagarDoPedido(*c.apagarPaga01, numero);
}

bool SincronizarHistoricoPedi01(TExecucaoTipo& e, const std::string& pedido) {
  const std::string titulo = e.label + "[Hist.Pedi01=" + Aparar(pedido) + "]";
  MostrarInicioTabela(e, titulo);
  Query& origem = *e.conjunto.QryOrigem2;
  switch (AbrirSelecao(origem,
                       "select * from Historico_Pedi01 hp" + std::string(" where (hp.Pedido=") +
                           TextoSQLAspas(pedido) + ")",
                       true)) {
    // For one order, a failed read fails the order, unlike the kind pass below.
    case TResultadoSelecao::Falhou: return false;
    case TResultadoSelecao::Vazia: return true;
    case TResultadoSelecao::ComLinhas: break;
  }
  for (origem.First(); !origem.Eof(); origem.Next()) {
    MostrarProgressoLinha(e, titulo, origem);
    std::string codigo = CampoComoTexto(origem, "CodClie");
    if (!MapearClienteMovimento(e, codigo)) return false;  // before the statement is built
    TComandoSql comando;
    for (const char* coluna : kColunasHistorico) comando.CampoDoRegistro(coluna, origem);
    comando.AdicionarCampo("CodClie", CodigoOuNull(codigo));
    if (!comando.UpdateOrInsert(*e.conjunto.QryDestino, "Historico_Pedi01", "Pedido")) return false;
  }
  e.conjunto.QryDestino->Close();
  origem.Close();
  return true;
}

// Three statements in order, stopping at the first failure; the two item updates split B items on
// whether pedidoorigem is 'T5'.
bool ReescreverVendaTipoB(TExecucaoTipo& e, const std::string& pedido) {
  Query& destino = *e.conjunto.QryDestino;
  const std::string p = TextoSQLAspas(pedido);
  return ExecutarSQL(destino, "update pedi01 set tipo = '1', OBSP2 = " + TextoSQLAspas(TextoObsVendaTipoB()) +
                                  "where pedido = " + p) &&
         ExecutarSQL(destino, " update movi01 set tipo = '1'  where pedido = " + p +
                                  "   and tipo = 'B' and (pedidoorigem is null or pedidoorigem <> 'T5')") &&
         ExecutarSQL(destino, " update movi01 set tipo = '5'  where pedido = " + p +
                                  "   and tipo = 'B' and (pedidoorigem is not null and pedidoorigem = 'T5') ");
}

bool SincronizarPedi01(TExecucaoTipo& e) {
  MostrarInicioTabela(e, e.label);
  Query& origem = *e.conjunto.QryOrigem1;
  switch (AbrirSelecao(origem, SqlSelectPedi01(e.destino, e.filtrarPorData, e.tipo, e.data), true)) {
    case TResultadoSelecao::Falhou: return true;  // logged and counted in the run; the next tables still go
    case TResultadoSelecao::Vazia: return true;
    case TResultadoSelecao::ComLinhas: break;
  }
  // Built once and shared by every order of the pass.
  TComandosPedido comandos(e);
  VendasPendentes vendas(e);
  bool ok = true;
  for (origem.First(); !origem.Eof(); origem.Next()) {
    MostrarProgressoLinha(e, e.label, origem);
    const TEnvioUnidade r = TentarPedido(e, comandos, origem, vendas);
    // Parar ends the loop; Recusada only marks the pass failed and goes on.
    if (r == TEnvioUnidade::Parar) {
      ok = false;
      break;
    }
    if (r == TEnvioUnidade::Recusada) ok = false;
  }
  // Also on a stop: the sales already committed get their receivables back and their record.
  return vendas.Fechar() && ok;
}

}  // namespace quib
