/*
 * Holds the steps that every movement table transfer shares. These are progress titles, committing
 * or undoing the target transaction while keeping it open, marking a row in both ledgers, and
 * closing a table. Transfers call ConfirmarEscrita or DesfazerEscrita after each write, then
 * RegistrarNosLedgers only for what was committed, then EncerrarTabela at the end.
 */
#include "sync/movimentos/convencoes_transferencia.h"

#include "plataforma/janela.h"
#include "sync/movimentos/chaves_sincronizacao.h"
#include "sync/movimentos/falhas_envio.h"
#include "sync/movimentos/marcar_sincronizado.h"

namespace quib {

void MostrarInicioTabela(const TExecucaoTipo& e, const std::string& titulo) {
  JanelaAtual().InicializarBarrasdePrograsso(true, TextoAcaoProgresso(e.destino, true) + titulo + " [ ABRIR ]", -1,
                                             100);
}

void MostrarProgressoLinha(const TExecucaoTipo& e, const std::string& titulo, const Dataset& origem) {
  JanelaAtual().InicializarBarrasdePrograsso(true, TextoAcaoProgresso(e.destino, true) + titulo, origem.RecNo(),
                                             origem.RecordCount());
}

// A retaining commit keeps the transaction, and so every query prepared on it, usable for the next
// row.
void ConfirmarEscrita(TExecucaoTipo& e) { e.conjunto.Transacao->CommitRetaining(); }

void DesfazerEscrita(TExecucaoTipo& e) { e.conjunto.Transacao->RollbackRetaining(); }

// When sending, the office ledger is marked with office-side keys (ladoLoja false) and then the
// store ledger with store-side keys; when receiving, the roles swap.
bool RegistrarNosLedgers(const TExecucaoTipo& e, const MarcadorLedger& marcar, size_t linhas) {
  const bool enviando = e.destino == daLojaParaEcritorio;
  Query& ledgerDestino = enviando ? *e.conjunto.QryLedgerEscritorio : *e.conjunto.QryLedgerLoja;
  Query& ledgerOrigem = enviando ? *e.conjunto.QryLedgerLoja : *e.conjunto.QryLedgerEscritorio;
  // The short-circuit order means a failure in the target's ledger leaves the source's ledger
  // untouched.
  if (!marcar(ledgerDestino, !enviando) || !marcar(ledgerOrigem, enviando)) return false;
  // Counted only after both ledgers succeed; the group-count marks pass 0 so they add nothing.
  e.conjunto.linhasEnviadas += static_cast<long long>(linhas);
  return true;
}

bool RegistrarChaveNosLedgers(const TExecucaoTipo& e, unsigned codigo,
                              const std::function<std::string(bool ladoLoja)>& chave) {
  // Adapts a single key into a ledger marker, building that key separately for each side's prefix.
  return RegistrarNosLedgers(
      e, [&](Query& ledger, bool ladoLoja) { return MarcarSincronizado(e.destino, ledger, codigo, chave(ladoLoja)); });
}

std::string TextoUpsertParametros(const std::string& tabela, const ListaNomes& colunas, const std::string& chaves) {
  TComandoSql comando;
  comando.AdicionarParametros(colunas);
  // Matching on `chaves` makes a second write of the same key update the row instead of failing.
  return "update or insert into " + tabela + " (" + comando.campos + ") " + "\r\n" + "values (" + comando.valores +
         " )" + "\r\n" + "Matching (" + chaves + ")";
}

// Only applies when sending; when receiving, no row ever waits for its order.
bool EsperaPeloPedido(const TExecucaoTipo& e, Dataset& linha) {
  return e.destino == daLojaParaEcritorio &&
         FalhasDeEnvio().Procurar(TabelaSincronizacao(tsPedi01), linha.FieldByName("Pedido").AsString()) != nullptr;
}

// Also closes the shared target query so the next table starts from a closed dataset.
void EncerrarTabela(TExecucaoTipo& e, Query& origem) {
  e.conjunto.QryDestino->Close();
  origem.Close();
  JanelaAtual().InicializarBarrasdePrograsso(true, "", 0, 0);
  JanelaAtual().AddLog(TextoImportado(e.label), false);
}

}  // namespace quib
