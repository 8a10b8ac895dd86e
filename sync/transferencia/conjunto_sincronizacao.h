#pragma once
// What a transfer between the store and the office works with: three queries on the source
// database, one transaction and its query on the target, and one ledger query per database
// outside that transaction. The movement kinds and the customer transfer both run on it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/bibliotecaDB.h"
#include "db/tipos.h"

namespace quib {

// Members are released in reverse order: the target query before its transaction, whose
// destructor rolls back whatever was left uncommitted.
struct TConjuntoSincronizacao {
  Connection& origem;
  Connection& destino;
  std::unique_ptr<Query> QryOrigem1;  // main rows of a table
  std::unique_ptr<Query> QryOrigem2;  // rows read while the first is in use
  std::unique_ptr<Query> QryOrigem3;  // customer look-ups
  std::unique_ptr<Transaction> Transacao;  // every write to the target
  std::unique_ptr<Query> QryDestino;
  std::unique_ptr<Query> QryLedgerLoja;        // auto-committing
  std::unique_ptr<Query> QryLedgerEscritorio;  // auto-committing
  std::map<std::string, std::unique_ptr<Query>> preparadasNoDestino;  // by text, in the transaction
  // Lines the log shows after the kind's "Importado" line, one per unit that did not go.
  std::vector<std::string> naoEnviados;
  // What went, for the kind's count line and its run record: units (an order with what hangs on
  // it, a receivable, ...) and rows recorded in the ledger.
  int unidadesEnviadas = 0;
  long long linhasEnviadas = 0;

  TConjuntoSincronizacao(Connection& origem, Connection& destino) : origem(origem), destino(destino) {}
  TConjuntoSincronizacao(const TConjuntoSincronizacao&) = delete;
  TConjuntoSincronizacao& operator=(const TConjuntoSincronizacao&) = delete;
};

// Opens either connection that is closed and starts the target transaction.
std::unique_ptr<TConjuntoSincronizacao> PrepararSincronizacao(TDestinoAtualizacao destino);
void EncerrarSincronizacao(std::unique_ptr<TConjuntoSincronizacao>& conjunto);
// A target statement of the kind's transaction, prepared once for the run whatever the row.
Query& PreparadaNoDestino(TConjuntoSincronizacao& conjunto, const std::string& sql);

}  // namespace quib
