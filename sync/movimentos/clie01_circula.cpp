#include "sync/movimentos/clie01_circula.h"

#include "sync/movimentos/chaves_sincronizacao.h"
#include "sync/movimentos/convencoes_transferencia.h"
#include "sync/movimentos/selecoes_movimento.h"

namespace quib {

namespace {

bool EscreverGrupo(Query& destino, Query& origem) {
  const std::string apagar = "delete \r\nfrom Clie01_Circula cc \r\nwhere (cc.Loja=" +
                             TextoSQLAspas(origem.FieldByName("Loja").AsString()) + ")" + "\r\n" +
                             "  and (cc.Vendedor=" + TextoSQLAspas(origem.FieldByName("Vendedor").AsString()) + ")" +
                             "\r\n" + "  and (cc.Data=" + DataSQLAspas(origem.FieldByName("Data").AsDateTime()) + ")";
  if (!ExecutarSQL(destino, apagar)) return false;
  SqlLimparListas();
  for (const char* campo : {"Loja", "Data", "Vendedor", "VendedorPresenca", "QtClientes", "Obs", "Cod_Usr"})
    SqlCampoDoRegistro(campo, origem);
  return SqlInsert(destino, "Clie01_Circula", true);
}

}  // namespace

bool SincronizarClie01Circula(TExecucaoTipo& e) {
  Query& origem = *e.conjunto.QryOrigem1;
  MostrarInicioTabela(e, e.label);
  if (!AbrirSQL(origem, SqlSelectClie01Circula(e.destino, e.filtrarPorData, e.data), true)) return true;
  for (origem.First(); !origem.Eof(); origem.Next()) {
    MostrarProgressoLinha(e, e.label, origem);
    if (!EscreverGrupo(*e.conjunto.QryDestino, origem)) {
      DesfazerEscrita(e);
      return false;
    }
    ConfirmarEscrita(e);
    const std::string loja = origem.FieldByName("Loja").AsString();
    const std::string vendedor = origem.FieldByName("Vendedor").AsString();
    const TDateTime data = origem.FieldByName("Data").AsDateTime();
    if (!RegistrarChaveNosLedgers(e, tsClie01Circula, [&](bool ladoLoja) {
          return ChaveSincClie01Circula(ladoLoja, loja, vendedor, data);
        }))
      return false;
  }
  EncerrarTabela(e, origem);
  return true;
}

}  // namespace quib
