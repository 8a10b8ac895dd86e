/*
 * Sends vouchers as one array upsert into Vales keyed by Cod_Vale and records the sent codes in
 * both ledgers. It then transfers the receivables of the orders named after those vouchers. The
 * TTransferenciaLinhas built by Vales supplies the statement and the record step to
 * TransferirLinhas. It also collects each sent voucher's order, which SincronizarVales passes to
 * SincronizarRece01.
 */
#include "sync/movimentos/vales.h"

#include <cstdio>

#include "db/erros_tratados.h"
#include "db/utilitarios.h"
#include "sync/movimentos/convencoes_transferencia.h"
#include "sync/movimentos/marcar_sincronizado.h"
#include "sync/movimentos/rece01.h"
#include "sync/movimentos/selecoes_movimento.h"
#include "sync/movimentos/transferencia_linhas.h"

namespace quib {

std::string PedidoDoVale(int codVale) {
  char numero[16];
  // The code is zero-padded to six digits, and a wider code prints in full, so 1234567 gives
  // VALE1234567.
  std::snprintf(numero, sizeof numero, "%06d", codVale);
  return std::string("VALE") + numero;
}

namespace {

void Preparar(Query& destino, int linhas) {
  // The text is built once for the process; only the array size changes per batch.
  static const std::string sql =
      TextoUpsertParametros("Vales", {"Cod_Vale", "Data", "Loja", "Vendedor", "Valor", "Obs", "Operador"}, "Cod_Vale");
  destino.Close();
  destino.SetSQL(sql);
  destino.SetArraySize(linhas);
}

// The source's current voucher at array position linha.
void Vincular(Dataset& origem, Query& destino, int linha) {
  ArrayDMLIntegers(origem, destino, linha, {"Cod_Vale", "Operador"});
  ArrayDMLDateTimes(origem, destino, linha, {"Data"});
  ArrayDMLStrings(origem, destino, linha, {"Loja", "Vendedor", "Obs"});
  ArrayDMLCurrencys(origem, destino, linha, {"Valor"});
}

bool Registrar(TExecucaoTipo& e, const ListaInteiros& codigos) {
  return RegistrarNosLedgers(e, [&](Query& ledger, bool ladoLoja) {
    // The marker is given each ledger query and whether it is the store's side, and the number of
    // codes is passed along.
    return MarcarSincronizadosVales(e.destino, ledger, ladoLoja, codigos);
  }, codigos.size());
}

TUnidadeEnvio Unidade(Dataset& origem) {
  const std::string codigo = std::to_string(origem.FieldByName("Cod_Vale").AsInteger());
  // The registry keys a voucher by its code in table Vales and files it under the voucher's date
  // without its time.
  return {"Vales", codigo, DataSemHora(origem.FieldByName("Data").AsDateTime()), "Vale " + codigo, false};
}

// The vouchers as one batch, committed and recorded; a batch the target refuses goes again
// voucher by voucher. pedidos: the orders of the vouchers that went.
TTransferenciaLinhas Vales(TExecucaoTipo& e, ListaTextos& pedidos) {
  Query& destino = *e.conjunto.QryDestino;
  auto codigo = [](Dataset& o) { return o.FieldByName("Cod_Vale").AsInteger(); };
  // There is no espera and no lotes, so every voucher row goes in one batch. The lambdas hold
  // destino, e and pedidos by reference, so the result must not outlive them.
  return {.titulo = e.label,
          .unidade = Unidade,
          .array = TEscritaArray{.preparar = [&destino](int linhas) { Preparar(destino, linhas); },
                                 .vincular =
                                     [&destino](Dataset& o, int linha) {
                                       Vincular(o, destino, linha);
                                       // Binding never fails here, so only the execution can
                                       // refuse or interrupt a batch.
                                       return true;
                                     },
                                 .tentar = [&destino](int linhas) { return TentarExecutar(destino, linhas); },
                                 .executar = [&destino] { return ExecutarQuery(destino, 1); }},
          .registrar =
              [&e, codigo](Query& o, const TLoteLinhas& linhas) { return Registrar(e, ValoresDasLinhas(o, linhas, codigo)); },
          .enviada = [&pedidos, codigo](Dataset& o) { pedidos.push_back(PedidoDoVale(codigo(o))); }};
}

}  // namespace

bool SincronizarVales(TExecucaoTipo& e) {
  Query& origem = *e.conjunto.QryOrigem1;
  MostrarInicioTabela(e, e.label);
  switch (AbrirSelecao(origem, SqlSelectVales(e.destino, e.filtrarPorData, e.data), true)) {
    case TResultadoSelecao::Falhou: return true;  // logged and counted in the run; the next tables still go
    case TResultadoSelecao::Vazia: return true;
    case TResultadoSelecao::ComLinhas: break;
  }
  ListaTextos pedidos;
  // By this point the voucher batch or its single rows are already committed; what follows commits
  // or rolls back only the receivables.
  if (!TransferirLinhas(e, origem, Vales(e, pedidos))) return false;
  // The receivables of the vouchers that went (an empty list would mean every receivable).
  if (!pedidos.empty() && !SincronizarRece01(e, pedidos)) {
    DesfazerEscrita(e);
    return false;
  }
  ConfirmarEscrita(e);
  EncerrarTabela(e, origem);
  return true;
}

}  // namespace quib
