/*
 * Copies payables (Paga01) and deleted-payable history (Historico_Paga01) to the target, each row
 * an update-or-insert matched on Pedido, Parcela and Loja, which also form the ledger key.
 * Whole-kind passes go through TransferirSelecao with the callbacks Linhas builds, so each row is
 * written, committed and recorded alone. One order's payables are instead written into the
 * caller's unit on QryOrigem2, leaving the order cursor untouched, and only their keys are
 * collected for RegistrarPaga01 once the caller commits. The history pass removes the target's
 * payable before it writes the history row.
 */
#include "sync/movimentos/paga01.h"

#include "db/utilitarios.h"
#include "sync/movimentos/chaves_sincronizacao.h"
#include "sync/movimentos/convencoes_transferencia.h"
#include "sync/movimentos/selecoes_movimento.h"
#include "sync/movimentos/transferencia_linhas.h"

namespace quib {

namespace {

const char* const kColunasPaga01[] = {
    "Pedido",     "Parcela",         "Loja",        "DATA",         "DTA_VENCI",    "DTA_PAGTO",
    "VL_DEVI",    "VL_DESC",         "VL_ACRESC",   "VL_PAGO",      "TIPODOC",      "TIPODOC_PAGO",
    "CODFORN",    "PLANOCONTA",      "BANCO",       "DOCUMENTO",    "PAGOU",        "OBS",
    "AMREFE",     "TIPO",            "DESPESA",     "USUARIO_INCL", "USUARIO_BX",   "TIPO_BX",
    "PEDIDO_LOTE", "DTA_AUTORIZA",   "PEDIDO_AUTORIZA", "DOCUMENTO_PAGO"};

// The history row is matched on the same three columns as the payable.
const char* const kColunasHistorico[] = {"Pedido",  "Parcela",          "Loja",          "DATA",
                                         "DTA_VENCI", "VL_DEVI",        "CODFORN",       "USUARIO_EXCLUSAO",
                                         "DATA_EXCLUSAO", "HORA_EXCLUSAO"};

// Untrimmed; Unidade trims each part for its key and label.
ChavePaga01 ChaveDaLinha(Dataset& origem) {
  return {origem.FieldByName("Pedido").AsString(), origem.FieldByName("Parcela").AsString(),
          origem.FieldByName("Loja").AsString()};
}

bool Registrar(const TExecucaoTipo& e, const ChavePaga01& c) {
  return RegistrarChaveNosLedgers(
      e, tsPaga01, [&](bool ladoLoja) { return ChaveSincPaga01(ladoLoja, c.pedido, c.parcela, c.loja); });
}

// The array reference keeps N, so both column lists share one helper.
template <size_t N>
bool Upsert(Query& destino, Dataset& origem, const char* const (&colunas)[N], const std::string& tabela) {
  TComandoSql comando;
  for (const char* coluna : colunas) comando.CampoDoRegistro(coluna, origem);
  return comando.UpdateOrInsert(destino, tabela, "Pedido,Parcela,Loja");
}

// The payable goes first (Parcela and Loja compared as numbers), then its history row.
bool EscreverHistorico(Query& destino, Dataset& origem) {
  TComandoSql apagar;
  apagar.AdicionarCondicao("Pedido", TextoSQLAspas(origem.FieldByName("Pedido").AsString()));
  // Parcela and Loja are bound through AsInteger: a source Parcela "01" deletes the target's
  // Parcela 1.
  apagar.AdicionarCondicao("Parcela", NumeroSQL(origem.FieldByName("Parcela").AsInteger()));
  apagar.AdicionarCondicao("Loja", NumeroSQL(origem.FieldByName("Loja").AsInteger()));
  // Short-circuit: when the delete fails, no history row is written.
  return apagar.Delete(destino, "Paga01") && Upsert(destino, origem, kColunasHistorico, "Historico_Paga01");
}

TUnidadeEnvio Unidade(Dataset& origem, const std::string& tabela, const std::string& nome) {
  const ChavePaga01 c = ChaveDaLinha(origem);
  // Pedido "10 ", Parcela "2", Loja "3" give the key "10;2;3" and the label "<nome> 10/2/3".
  const std::string chave = Aparar(c.pedido) + ";" + Aparar(c.parcela) + ";" + Aparar(c.loja);
  return {tabela, chave, DataSemHora(origem.FieldByName("DATA").AsDateTime()),
          nome + " " + Aparar(c.pedido) + "/" + Aparar(c.parcela) + "/" + Aparar(c.loja), true};
}

// Each source row a unit that may wait alone: written, committed, recorded.
TTransferenciaLinhas Linhas(TExecucaoTipo& e, const std::string& titulo, const std::string& tabela,
                            const std::string& nome, bool (*escrever)(Query& destino, Dataset& origem)) {
  // tabela and nome are captured by value, as the unit callback is used after Linhas returns;
  // escrever always gets QryDestino.
  return {.titulo = titulo,
          .unidade = [tabela, nome](Dataset& o) { return Unidade(o, tabela, nome); },
          .escrever = [&e, escrever](Dataset& o) { return escrever(*e.conjunto.QryDestino, o); },
          .registrar = [&e](Query& o, const TLoteLinhas&) { return Registrar(e, ChaveDaLinha(o)); }};
}

bool EscreverPaga01(Query& destino, Dataset& origem) { return Upsert(destino, origem, kColunasPaga01, "Paga01"); }

}  // namespace

bool SincronizarPaga01(TExecucaoTipo& e, const std::string& pedido, bool despesasDaLoja, ChavesPaga01* escritas) {
  const std::string umPedido = Aparar(pedido);
  const std::string sql = SqlSelectPaga01(e.destino, e.filtrarPorData, umPedido, despesasDaLoja, e.data);
  // Empty order: the whole kind on QryOrigem1, each row a unit of its own.
  if (umPedido.empty())
    return TransferirSelecao(e, *e.conjunto.QryOrigem1, sql, Linhas(e, e.label, "Paga01", "Conta a pagar", EscreverPaga01));
  // One order's payables: part of the order's unit, which its caller commits and records.
  const std::string titulo = e.label + "[Pag=" + umPedido + "]";
  Query& origem = *e.conjunto.QryOrigem2;
  MostrarInicioTabela(e, titulo);
  switch (AbrirSelecao(origem, sql, true)) {
    case TResultadoSelecao::Falhou: return true;  // logged and counted in the run; the next tables still go
    case TResultadoSelecao::Vazia: return true;
    case TResultadoSelecao::ComLinhas: break;
  }
  return EscreverLinhasDoPedido(e, origem, titulo, [&](Dataset& o) {
    if (!EscreverPaga01(*e.conjunto.QryDestino, o)) return false;
    // Collected only after a successful write; with escritas null nothing is kept.
    if (escritas) escritas->push_back(ChaveDaLinha(o));
    return true;
  });
}

bool RegistrarPaga01(const TExecucaoTipo& e, const ChavesPaga01& chaves) {
  // Stops at the first failure; earlier keys stay recorded.
  for (const auto& c : chaves)
    if (!Registrar(e, c)) return false;
  return true;
}

bool SincronizarHistoricoPaga01(TExecucaoTipo& e) {
  // Labelled "<label> apagadas", each row written by EscreverHistorico.
  return TransferirSelecao(e, *e.conjunto.QryOrigem1, SqlSelectHistoricoPaga01(e.destino, e.filtrarPorData, e.data),
                           Linhas(e, e.label + " apagadas", "Historico_Paga01", "Conta a pagar apagada",
                                  EscreverHistorico));
}

}  // namespace quib
