/*
 * Builds the text keys that the sync ledger Ac_SincronizacaoDeDados stores for each synced table,
 * in two forms. One form is a C++ string built from a row's values; the other is an SQL expression
 * that computes the same text inside a source SELECT. Chave joins the parts with ";" after the
 * side's prefix, and ExpressaoChaveSincronizacao repeats that join with "||';'||". This lets
 * FiltroNaoSincronizado match ledger rows by plain equality. Both forms must change together: if
 * one table's parts, order or separator differ between them, its records never match the ledger.
 */
#include "sync/movimentos/chaves_sincronizacao.h"

#include <initializer_list>

#include "db/bibliotecaDB.h"
#include "db/loja_atual.h"

namespace quib {

namespace {

// Prefix first, then the parts separated by ";" with none at either end. On the office side with
// store code "07", parts {"123", "2"} give "07-123;2"; an empty list gives the prefix alone.
std::string Chave(bool ladoLoja, std::initializer_list<std::string> partes) {
  std::string chave = PrefixoChaveSincronizacao(ladoLoja);
  bool primeira = true;
  for (const auto& parte : partes) {
    if (!primeira) chave += ";";
    chave += parte;
    primeira = false;
  }
  return chave;
}

}  // namespace

std::string TabelaSincronizacao(unsigned codigo) {
  // The index is the TTabelaSincronizacao value (tsPedi01 = 0 through tsClie01Circula = 7), so
  // reordering this array would file every key under the wrong table.
  static const char* const kTabelas[] = {"Pedi01", "Nota01", "Rece01",     "Paga01",
                                         "Cheq01", "Vales",  "Mov_Contas", "Clie01_Circula"};
  // Any code past the last entry yields an empty table name instead of reading beyond the array.
  return codigo < std::size(kTabelas) ? kTabelas[codigo] : "";
}

std::string PrefixoChaveSincronizacao(bool ladoLoja) { return ladoLoja ? "" : CodigoLoja() + "-"; }

std::string OperacaoSincronizacao(TDestinoAtualizacao destino) {
  // Every destination other than daLojaParaEcritorio is treated as receiving.
  return destino == daLojaParaEcritorio ? "E" : "I";
}

std::string ChaveSincPedi01(bool ladoLoja, const std::string& pedido) { return Chave(ladoLoja, {pedido}); }

std::string ChaveSincMovContas(bool ladoLoja, const std::string& pedido) { return Chave(ladoLoja, {pedido}); }

std::string ChaveSincNota01(bool ladoLoja, const std::string& pedido, const std::string& numero) {
  return Chave(ladoLoja, {pedido, numero});
}

std::string ChaveSincRece01(bool ladoLoja, const std::string& pedido, const std::string& parcela) {
  return Chave(ladoLoja, {pedido, parcela});
}

std::string ChaveSincPaga01(bool ladoLoja, const std::string& pedido, const std::string& parcela,
                            const std::string& loja) {
  return Chave(ladoLoja, {pedido, parcela, loja});
}

std::string ChaveSincCheq01(bool ladoLoja, const std::string& loja, const std::string& vendedor, TDateTime data) {
  return Chave(ladoLoja, {loja, vendedor, FormatarData(data)});
}

std::string ChaveSincClie01Circula(bool ladoLoja, const std::string& loja, const std::string& vendedor,
                                   TDateTime data) {
  return Chave(ladoLoja, {loja, vendedor, FormatarData(data)});
}

std::string ChaveSincVales(bool ladoLoja, int codVale) { return Chave(ladoLoja, {std::to_string(codVale)}); }

std::string ExpressaoDataChave() {
  // Pads day and month to two digits and the year to four, so day 5 of month 3 starts "05.03.";
  // this must produce the same text as FormatarData in ChaveSincCheq01 and ChaveSincClie01Circula.
  return "lpad(extract(day   from Data),2,0)||'.'||lpad(extract(month from Data),2,0)||'.'||"
         "lpad(extract(year  from Data),4,0)";
}

std::string ExpressaoChaveSincronizacao(TDestinoAtualizacao destino, unsigned codigo, const std::string& alias) {
  // With alias "s" the columns become "s.Pedido" and so on; an empty alias leaves them
  // unqualified.
  const std::string a = alias.empty() ? "" : alias + ".";
  // Received keys are compared with the office's ledger, whose keys carry this store's prefix.
  const std::string p = destino == daLojaParaEcritorio ? "" : TextoSQLAspas(CodigoLoja() + "-") + "||";
  // Each case concatenates the same columns, in the same order and with the same ";" separators,
  // as the matching ChaveSinc function; Pedi01 and Mov_Contas share the single-part shape, and
  // Cheq01 and Clie01_Circula share the three-part one.
  switch (codigo) {
    case tsPedi01:
    case tsMovContas:
      return p + a + "Pedido";
    case tsNota01:
      return p + a + "Pedido||';'||" + a + "Numero";
    case tsRece01:
      return p + a + "Pedido||';'||" + a + "Parcela";
    case tsPaga01:
      return p + a + "Pedido||';'||" + a + "Parcela ||';'||" + a + "Loja";
    case tsCheq01:
    case tsClie01Circula:
      return p + a + "Loja  ||';'||" + a + "Vendedor||';'||" + ExpressaoDataChave();
    case tsVales:
      return p + a + "Cod_Vale";
    default:
      return "";
  }
}

std::string FiltroNaoSincronizado(TDestinoAtualizacao destino, unsigned codigo, const std::string& alias) {
  // Begins with "and", so it can only follow an existing WHERE condition. A ledger row with
  // ReEnviar other than 'N' does not exclude its record, which is then selected and sent again.
  return "  and not exists(select *\r\n"
         "                 from Ac_SincronizacaoDeDados ad\r\n"
         "                 where (ad.tabela=" +
         TextoSQLAspas(TabelaSincronizacao(codigo)) + ")" + "\r\n" +
         "                   and (ad.ChaveAndValue=" + ExpressaoChaveSincronizacao(destino, codigo, alias) + ")" +
         "\r\n" + "                   and (ad.ReEnviar='N') )" + "\r\n";
}

std::string SqlUpsertSincronizacao(bool comId) {
  // Clears the shared SqlCampos/SqlValores lists first; otherwise the fields of an earlier build
  // would be added again to this statement.
  SqlLimparListas();
  if (comId) SqlAdicionarCampo("Id", ":Id");
  SqlAdicionarCampo("Operacao", ":Operacao");
  SqlAdicionarCampo("Tabela", ":Tabela");
  SqlAdicionarCampo("ChaveAndValue", ":ChaveAndValue");
  SqlAdicionarCampo("ReEnviar", ":ReEnviar");
  // Without an Id, the match is on table, key and operation, so marking the same key in the same
  // direction again updates its row instead of adding a duplicate.
  return "update or insert into Ac_SincronizacaoDeDados (" + SqlCampos + ") " + "\r\n" + "values (" + SqlValores +
         " )" + "\r\n" + "Matching (" + (comId ? "Id" : "Tabela,ChaveAndValue,Operacao") + ")";
}

}  // namespace quib
