/*
 * Records and checks, per group of a table that is replaced whole, the row count the group had
 * when it was sent. The group's ledger table name and key text get "#" and a suffix, which gives a
 * count table name and a "key#count" value. The selection filter rebuilds the same text in SQL
 * from the live count and looks for a count row with the group's "key#" prefix. After a transfer
 * the merge rewrites that one row with the new count. The filter and the merge find the same rows
 * only because both use the same separator in the same place.
 */
#include "sync/movimentos/linhas_grupo.h"

#include "sync/movimentos/chaves_sincronizacao.h"

namespace quib {

namespace {

// Count rows already in a ledger hold this character, so the filter and the merge stop finding
// them if it changes.
const char kSeparador = '#';

}  // namespace

std::string TabelaLinhasGrupo(unsigned codigo) {
  switch (codigo) {
    case tsMovContas:
    case tsCheq01:
      // For example, a ledger name "Mov_Contas" gives "Mov_Contas#Linhas". Other tables get an
      // empty name, which no ledger row carries.
      return TabelaSincronizacao(codigo) + kSeparador + "Linhas";
    default:
      return "";
  }
}

std::string ChaveLinhasGrupo(const std::string& chaveGrupo, int64_t linhas) {
  // A group key "ABC" with 3 rows gives "ABC#3".
  return chaveGrupo + kSeparador + std::to_string(linhas);
}

std::string ExpressaoLinhasGrupo(unsigned codigo, const std::string& alias) {
  // With no alias, the columns are left unqualified and resolve against the enclosing statement's
  // row.
  const std::string a = alias.empty() ? "" : alias + ".";
  switch (codigo) {
    case tsMovContas:
      return "(select count(*) from Mov_Contas g where g.Pedido=" + a + "Pedido)";
    case tsCheq01:
      return "(select count(*) from Cheq01 g where g.Loja=" + a + "Loja and g.Vendedor=" + a + "Vendedor and g.Data=" +
             a + "Data)";
    default:
      return "";
  }
}

std::string FiltroGrupoNaoSincronizado(TDestinoAtualizacao destino, unsigned codigo, const std::string& alias) {
  // The same SQL key expression is used for the group's own ledger row and as the prefix of its
  // count row.
  const std::string chave = ExpressaoChaveSincronizacao(destino, codigo, alias);
  const std::string separador = TextoSQLAspas(std::string(1, kSeparador));
  // A group is left out only when its own row is 'N' and no count row with prefix "key#" differs
  // from "key#" plus the live count. A recorded "key#3" with 3 rows now leaves it out, 4 rows now
  // selects it again, and no count row at all leaves it out.
  return "  and not exists(select *\r\n"
         "                 from Ac_SincronizacaoDeDados ad\r\n"
         "                 where (ad.tabela=" +
         TextoSQLAspas(TabelaSincronizacao(codigo)) + ")\r\n" + "                   and (ad.ChaveAndValue=" + chave +
         ")\r\n" + "                   and (ad.ReEnviar='N')\r\n" +
         "                   and not exists(select *\r\n"
         "                                  from Ac_SincronizacaoDeDados aq\r\n"
         "                                  where (aq.Tabela=" +
         TextoSQLAspas(TabelaLinhasGrupo(codigo)) + ")\r\n" +
         "                                    and (aq.ChaveAndValue starting with " + chave + "||" + separador +
         ")\r\n" + "                                    and (aq.ChaveAndValue<>" + chave + "||" + separador + "||" +
         ExpressaoLinhasGrupo(codigo, alias) + ") ) )\r\n";
}

std::string SqlMergeLinhasGrupo() {
  // Matching on the prefix keeps one count row per group, rewritten in place with its Id, instead
  // of adding a row for each new count.
  return "merge into Ac_SincronizacaoDeDados a\r\n"
         "using (select cast(:Tabela as varchar(31)) as Tabela, cast(:Grupo as varchar(60)) as Grupo,\r\n"
         "              cast(:ChaveAndValue as varchar(60)) as Chave\r\n"
         "       from rdb$database) s\r\n"
         "on (a.Tabela=s.Tabela) and (a.ChaveAndValue starting with s.Grupo)\r\n"
         "when matched then update set ChaveAndValue=s.Chave, Operacao=:Operacao, ReEnviar='N'\r\n"
         "when not matched then insert (Id, Operacao, Tabela, ChaveAndValue, ReEnviar)\r\n"
         "  values (gen_id(Gen_Ac_SincronizacaoDeDados, 1), :Operacao, s.Tabela, s.Chave, 'N')";
}

bool MarcarLinhasGrupos(TDestinoAtualizacao destino, Query& query, unsigned codigo,
                        const std::vector<LinhasDeGrupo>& grupos) {
  // An empty list leaves the query untouched and succeeds.
  if (grupos.empty()) return true;
  const std::string operacao = OperacaoSincronizacao(destino);
  const std::string tabela = TabelaLinhasGrupo(codigo);
  const int n = static_cast<int>(grupos.size());
  query.Close();
  query.SetSQL(SqlMergeLinhasGrupo());
  // One array row per group; each parameter is set by that row's index.
  query.SetArraySize(n);
  for (int i = 0; i < n; ++i) {
    const auto& [chave, linhas] = grupos[i];
    query.ParamByName("Operacao").SetString(i, operacao);
    query.ParamByName("Tabela").SetString(i, tabela);
    // The trailing "#" keeps key "A1" from matching the count row "A10#5" of another group.
    query.ParamByName("Grupo").SetString(i, chave + kSeparador);
    query.ParamByName("ChaveAndValue").SetString(i, ChaveLinhasGrupo(chave, linhas));
  }
  // All n array rows run as one execution.
  return ExecutarQuery(query, n);
}

}  // namespace quib
