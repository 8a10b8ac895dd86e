/*
 * Holds the one table of movement kinds and the functions that add each kind's pending-count
 * selections. Each entry names its box as a pointer to a Controles member, so Habilitada reads
 * that box's enabled flag on whatever Controles is passed in. An entry's pendentes function
 * appends zero or more selections (name, select text, table and a ts constant) to the caller's
 * vector. The table is built on the first call and returned by reference; TipoDoCatalogo finds an
 * entry by number and throws for a number without one.
 */
#include "sync/movimentos/catalogo_movimentos.h"

#include <stdexcept>
#include <string>

#include "sync/movimentos/chaves_sincronizacao.h"
#include "sync/movimentos/selecoes_movimento.h"

namespace quib {

namespace {

// Reads the box's enabled flag, not its checked state.
bool Habilitada(const Controles& c, const TTipoCatalogo& t) { return (c.*t.caixa).enabled; }

// Joins "Pedi01_Tipo" with the kind's Pedi01 TIPO: a sale gives "Pedi01_Tipo1", a cash fund
// "Pedi01_TipoG". Only entries with a tipoPedido use this function.
void PendentesPedido(const TTipoCatalogo& t, TDestinoAtualizacao d, const Controles& c, TDateTime hoje,
                     std::vector<TSelecaoPendente>& s) {
  if (Habilitada(c, t))
    s.push_back({std::string("Pedi01_Tipo") + t.tipoPedido, SqlSelectPedi01(d, false, t.tipo, hoje), "Pedi01",
                 tsPedi01});
}

// Receivables of the receivables' own kind, whose box this is: no order needed.
void PendentesRece01(const TTipoCatalogo& t, TDestinoAtualizacao d, const Controles& c, TDateTime hoje,
                     std::vector<TSelecaoPendente>& s) {
  // The employees-only box's checked state narrows this Rece01 selection; that box's own entry
  // counts nothing.
  if (Habilitada(c, t))
    s.push_back({"Rece01",
                 SqlSelectRece01(d, false, tmContasAReceber, {}, hoje, c.cbSicronizarRece01_ApenasDeFuncionarios.checked),
                 "Rece01", tsRece01});
}

void PendentesPaga01(const TTipoCatalogo& t, TDestinoAtualizacao d, const Controles& c, TDateTime hoje,
                     std::vector<TSelecaoPendente>& s) {
  // The store-expenses flag is true only for that kind, so one function serves both payable kinds.
  if (Habilitada(c, t))
    s.push_back({"Paga01", SqlSelectPaga01(d, false, "", t.tipo == tmDespesasDaLoja, hoje), "Paga01", tsPaga01});
}

// The store expenses close the payables: their history when either payable box is enabled, then
// the invoices, always.
void PendentesDespesas(const TTipoCatalogo& t, TDestinoAtualizacao d, const Controles& c, TDateTime hoje,
                       std::vector<TSelecaoPendente>& s) {
  PendentesPaga01(t, d, c, hoje, s);
  // The payables entry is found by number in the same table, so either box enables the history;
  // with expenses disabled and payables enabled, only the history and Nota01 are added here.
  if (Habilitada(c, TipoDoCatalogo(tmContasAPagar)) || Habilitada(c, t))
    s.push_back({"Historico_Paga01", SqlSelectHistoricoPaga01(d, false, hoje), "Historico_Paga01", tsPaga01});
  s.push_back({"Nota01", SqlSelectNota01(d, false, "", hoje), "Nota01", tsNota01});
}

void PendentesDeposito(const TTipoCatalogo& t, TDestinoAtualizacao d, const Controles& c, TDateTime hoje,
                       std::vector<TSelecaoPendente>& s) {
  // The selection is named "MovContas" but its table is "Mov_Contas".
  if (Habilitada(c, t)) s.push_back({"MovContas", SqlSelectMovContas(d, false, hoje), "Mov_Contas", tsMovContas});
}

void PendentesVales(const TTipoCatalogo& t, TDestinoAtualizacao d, const Controles& c, TDateTime hoje,
                    std::vector<TSelecaoPendente>& s) {
  if (Habilitada(c, t)) s.push_back({"Vales", SqlSelectVales(d, false, hoje), "Vales", tsVales});
}

void PendentesCheq01(const TTipoCatalogo& t, TDestinoAtualizacao d, const Controles& c, TDateTime hoje,
                     std::vector<TSelecaoPendente>& s) {
  if (Habilitada(c, t)) s.push_back({"Cheq01", SqlSelectCheq01(d, false, hoje), "Cheq01", tsCheq01});
}

void PendentesCirculacao(const TTipoCatalogo& t, TDestinoAtualizacao d, const Controles& c, TDateTime hoje,
                         std::vector<TSelecaoPendente>& s) {
  // The selection is named "Clie01Circula" but its table is "Clie01_Circula".
  if (Habilitada(c, t))
    s.push_back({"Clie01Circula", SqlSelectClie01Circula(d, false, hoje), "Clie01_Circula", tsClie01Circula});
}

}  // namespace

const std::vector<TTipoCatalogo>& CatalogoMovimentos() {
  using C = Controles;
  // A static local, built once on the first call; the reference returned stays valid for the
  // program's life. An empty {} timer has no interval, and a nullptr label means the timer shows
  // no countdown.
  static const std::vector<TTipoCatalogo> tipos = {
      {tmFundoDeCaixa, "Fundo de caixa", "G", &C::cbSicronizarPedi01_TpG, "cbSicronizarPedi01_TpG", "Fundo de caixa",
       true, {"Pedi01_TpG", "vTimerEnviar_Pedi01_TpG", &C::LblTimerEnviarPedi01TpG, "Fundo de caixa : "},
       PendentesPedido},
      {tmVenda, "Venda", "1", &C::cbSicronizarPedi01_Tp1, "cbSicronizarPedi01_Tp1", "Vendas", true,
       {"Pedi01_Tp1", "vTimerEnviar_Pedi01_Tp1", &C::LblTimerEnviarPedi01Tp1, "Vendas ........: "}, PendentesPedido},
      {tmCompra, "Compra", "2", &C::cbSicronizarPedi01_Tp2, "cbSicronizarPedi01_Tp2", "Compras", true, {},
       PendentesPedido},
      {tmTransferencia, "Transferência", "3", &C::cbSicronizarPedi01_Tp3, "cbSicronizarPedi01_Tp3", "Transferências",
       true, {"Pedi01_Tp3", "vTimerEnviar_Pedi01_Tp3", nullptr, ""}, PendentesPedido},
      {tmDevolucaoDeCliente, "Devolução de cliente", "5", &C::cbSicronizarPedi01_Tp5, "cbSicronizarPedi01_Tp5",
       "Devolução de clientes", false,
       {"Pedi01_Tp5", "vTimerEnviar_Pedi01_Tp5", &C::LblTimerEnviarPedi01Tp5, "Dev. clientes .: "}, PendentesPedido},
      {tmDevolucaoParaFabrica, "Devolução para fábrica", "6", &C::cbSicronizarPedi01_Tp6, "cbSicronizarPedi01_Tp6",
       "Devolução para fábrica", false, {}, PendentesPedido},
      {tmContasAReceber, "Contas a receber", nullptr, &C::cbSicronizarRece01, "cbSicronizarRece01",
       "Contas a receber", false, {}, PendentesRece01},
      {tmContasAReceberDeFuncionarios, "Contas a receber de funcionarios", nullptr,
       &C::cbSicronizarRece01_ApenasDeFuncionarios, "cbSicronizarRece01_ApenasDeFuncionarios",
       "Contas a receber de funcionários", false, {}, nullptr},
      {tmContasAPagar, "Contas a pagar", nullptr, &C::cbSicronizarPaga01, "cbSicronizarPaga01", "Contas a pagar",
       false, {}, PendentesPaga01},
      {tmDespesasDaLoja, "Despesas da loja", nullptr, &C::cbSicronizarPaga01DespLoja, "cbSicronizarPaga01DespLoja",
       "Despesas da loja", true,
       {"Paga01DespLoja", "vTimerEnviar_Paga01DespLoja", &C::LblTimerEnviarPaga01DespLoja, "Despesas loja .: "},
       PendentesDespesas},
      {tmDeposito, "Depósito", nullptr, &C::cbSicronizarPaga01Deposito, "cbSicronizarPaga01Deposito", "Depósito",
       true, {"Paga01Deposito", "vTimerEnviar_Paga01Deposito", &C::LblTimerEnviarDeposito, "Depósito ......: "},
       PendentesDeposito},
      {tmVales, "Vales", nullptr, &C::cbSicronizarVales, "cbSicronizarVales", "Vales", true,
       {"Vales", "vTimerEnviar_Vales", nullptr, ""}, PendentesVales},
      {tmFechamentoCaixaPorValores, "Fechamento Caixa por Valores", nullptr, &C::cbSicronizarCheq01,
       "cbSicronizarCheq01", "Fechamento Caixa por Valores", true,
       {"Cheq01", "vTimerEnviar_Cheq01", &C::LblTimerEnviarCheq01, "Fech. Caixa ...: "}, PendentesCheq01},
      // No display name of its own: its titles and log lines say "Movimento não programado".
      {tmCirculacaoDeClientes, nullptr, nullptr, &C::cbSicronizarClie01Circula, "cbSicronizarClie01Circula",
       "Circulação de clientes", true,
       {"Clie01Circula", "vTimerEnviar_Clie01Circula", &C::LblTimerEnviarClie01Circula, "Circ. clientes.: "},
       PendentesCirculacao},
  };
  return tipos;
}

const TTipoCatalogo& TipoDoCatalogo(int tipo) {
  // A linear search over the 14 entries, first match wins.
  for (const auto& t : CatalogoMovimentos())
    if (t.tipo == tipo) return t;
  // A number without an entry, e.g. one outside the table, throws rather than returning a default
  // entry.
  throw std::out_of_range("Tipo de movimento sem entrada no catálogo: " + std::to_string(tipo));
}

}  // namespace quib
