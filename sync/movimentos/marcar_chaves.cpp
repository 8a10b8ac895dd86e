/*
 * Writes many keys of one table to a ledger with one merge statement, run once over a parameter
 * array with one array row per key. Operacao comes from the direction and the table name from the
 * table's code; each row ends with ReEnviar 'N'.
 */
#include "sync/movimentos/marcar_chaves.h"

#include "sync/movimentos/chaves_sincronizacao.h"

namespace quib {

std::string SqlMergeSincronizacao() {
  // The match uses table and key only, so a row written by either direction is updated and keeps
  // its Id. Only a missing key takes the generator's next value.
  return "merge into Ac_SincronizacaoDeDados a\r\n"
         "using (select cast(:Tabela as varchar(31)) as Tabela, cast(:ChaveAndValue as varchar(60)) as Chave\r\n"
         "       from rdb$database) s\r\n"
         "on (a.Tabela=s.Tabela) and (a.ChaveAndValue=s.Chave)\r\n"
         "when matched then update set Operacao=:Operacao, ReEnviar='N'\r\n"
         "when not matched then insert (Id, Operacao, Tabela, ChaveAndValue, ReEnviar)\r\n"
         "  values (gen_id(Gen_Ac_SincronizacaoDeDados, 1), :Operacao, s.Tabela, s.Chave, 'N')";
}

bool MarcarSincronizadosChaves(TDestinoAtualizacao destino, Query& query, unsigned codigo, const ListaTextos& chaves) {
  // An empty list leaves the query untouched and succeeds.
  if (chaves.empty()) return true;
  const std::string operacao = OperacaoSincronizacao(destino);
  const std::string tabela = TabelaSincronizacao(codigo);
  const int n = static_cast<int>(chaves.size());
  query.Close();
  query.SetSQL(SqlMergeSincronizacao());
  // The array size must equal the number of keys, because each parameter is set at its index
  // below.
  query.SetArraySize(n);
  for (int i = 0; i < n; ++i) {
    query.ParamByName("Operacao").SetString(i, operacao);
    query.ParamByName("Tabela").SetString(i, tabela);
    query.ParamByName("ChaveAndValue").SetString(i, chaves[i]);
  }
  return ExecutarQuery(query, n);
}

}  // namespace quib
