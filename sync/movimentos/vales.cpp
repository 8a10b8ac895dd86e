#include "sync/movimentos/vales.h"

#include <cstdio>

#include "db/erros_tratados.h"
#include "db/utilitarios.h"
#include "sync/movimentos/convencoes_transferencia.h"
#include "sync/movimentos/marcar_sincronizado.h"
#include "sync/movimentos/rece01.h"
#include "sync/movimentos/selecoes_movimento.h"
#include "sync/movimentos/unidade_envio.h"

namespace quib {

std::string PedidoDoVale(int codVale) {
  char numero[16];
  std::snprintf(numero, sizeof numero, "%06d", codVale);
  return std::string("VALE") + numero;
}

namespace {

void Preparar(Query& destino, int linhas) {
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
    return MarcarSincronizadosVales(e.destino, ledger, ladoLoja, codigos);
  });
}

TUnidadeEnvio Unidade(Dataset& origem) {
  const std::string codigo = std::to_string(origem.FieldByName("Cod_Vale").AsInteger());
  return {"Vales", codigo, DataSemHora(origem.FieldByName("Data").AsDateTime()), "Vale " + codigo, false};
}

// After a refused batch: each voucher a unit that may wait alone. The orders of those that went
// go into pedidos.
bool EnviarUmAUm(TExecucaoTipo& e, Query& origem, ListaTextos& pedidos) {
  Query& destino = *e.conjunto.QryDestino;
  for (origem.First(); !origem.Eof(); origem.Next()) {
    const int codigo = origem.FieldByName("Cod_Vale").AsInteger();
    const TEnvioUnidade r = EnviarUnidade(e, Unidade(origem), [&] {
      Preparar(destino, 1);
      Vincular(origem, destino, 0);
      if (!ExecutarQuery(destino, 1)) {
        DesfazerEscrita(e);
        return FalhaDaEscrita(e);
      }
      ConfirmarEscrita(e);
      return Registrar(e, {codigo}) ? TEnvioUnidade::Enviada : TEnvioUnidade::Parar;
    });
    if (r == TEnvioUnidade::Parar) return false;
    if (r == TEnvioUnidade::Enviada) pedidos.push_back(PedidoDoVale(codigo));
  }
  return true;
}

// The vouchers as one batch, committed and recorded; a batch the target refuses goes again
// voucher by voucher. pedidos: the orders of the vouchers that went.
bool EnviarVales(TExecucaoTipo& e, Query& origem, ListaTextos& pedidos) {
  Query& destino = *e.conjunto.QryDestino;
  const int n = origem.RecordCount();
  Preparar(destino, n);
  ListaInteiros codigos;
  for (origem.First(); !origem.Eof(); origem.Next()) {
    MostrarProgressoLinha(e, e.label, origem);
    Vincular(origem, destino, origem.RecNo() - 1);
    codigos.push_back(origem.FieldByName("Cod_Vale").AsInteger());
  }
  switch (TentarExecutar(destino, n)) {
    case TResultadoTentativa::Executada: break;
    case TResultadoTentativa::Interrompida:  // reported
      DesfazerEscrita(e);
      return false;
    case TResultadoTentativa::Recusada:
      DesfazerEscrita(e);
      return EnviarUmAUm(e, origem, pedidos);
  }
  ConfirmarEscrita(e);
  if (!Registrar(e, codigos)) return false;
  for (origem.First(); !origem.Eof(); origem.Next()) {
    if (e.destino == daLojaParaEcritorio) UnidadeEnviada(Unidade(origem));
    pedidos.push_back(PedidoDoVale(origem.FieldByName("Cod_Vale").AsInteger()));
  }
  return true;
}

}  // namespace

bool SincronizarVales(TExecucaoTipo& e) {
  Query& origem = *e.conjunto.QryOrigem1;
  MostrarInicioTabela(e, e.label);
  if (!AbrirSQL(origem, SqlSelectVales(e.destino, e.filtrarPorData, e.data), true)) return true;
  ListaTextos pedidos;
  if (!EnviarVales(e, origem, pedidos)) return false;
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
