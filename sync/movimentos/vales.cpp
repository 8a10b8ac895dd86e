#include "sync/movimentos/vales.h"

#include <cstdio>

#include "sync/movimentos/convencoes_transferencia.h"
#include "sync/movimentos/marcar_sincronizado.h"
#include "sync/movimentos/rece01.h"
#include "sync/movimentos/selecoes_movimento.h"

namespace quib {

std::string PedidoDoVale(int codVale) {
  char numero[16];
  std::snprintf(numero, sizeof numero, "%06d", codVale);
  return std::string("VALE") + numero;
}

bool SincronizarVales(TExecucaoTipo& e) {
  Query& origem = *e.conjunto.QryOrigem1;
  Query& destino = *e.conjunto.QryDestino;
  MostrarInicioTabela(e, e.label);
  if (!AbrirSQL(origem, SqlSelectVales(e.destino, e.filtrarPorData, e.data), true)) return true;

  static const std::string sql =
      TextoUpsertParametros("Vales", {"Cod_Vale", "Data", "Loja", "Vendedor", "Valor", "Obs", "Operador"}, "Cod_Vale");
  const int n = origem.RecordCount();
  destino.Close();
  destino.SetSQL(sql);
  destino.SetArraySize(n);
  ListaInteiros codigos;
  ListaTextos pedidos;
  for (origem.First(); !origem.Eof(); origem.Next()) {
    MostrarProgressoLinha(e, e.label, origem);
    const int linha = origem.RecNo() - 1;
    ArrayDMLIntegers(origem, destino, linha, {"Cod_Vale", "Operador"});
    ArrayDMLDateTimes(origem, destino, linha, {"Data"});
    ArrayDMLStrings(origem, destino, linha, {"Loja", "Vendedor", "Obs"});
    ArrayDMLCurrencys(origem, destino, linha, {"Valor"});
    const int codigo = origem.FieldByName("Cod_Vale").AsInteger();
    codigos.push_back(codigo);
    pedidos.push_back(PedidoDoVale(codigo));
  }
  if (!ExecutarQuery(destino, n)) {
    DesfazerEscrita(e);
    return false;
  }
  ConfirmarEscrita(e);
  if (!RegistrarNosLedgers(e, [&](Query& ledger, bool ladoLoja) {
        return MarcarSincronizadosVales(e.destino, ledger, ladoLoja, codigos);
      })) {
    DesfazerEscrita(e);
    return false;
  }
  if (!SincronizarRece01(e, pedidos)) {
    DesfazerEscrita(e);
    return false;
  }
  ConfirmarEscrita(e);
  EncerrarTabela(e, origem);
  return true;
}

}  // namespace quib
