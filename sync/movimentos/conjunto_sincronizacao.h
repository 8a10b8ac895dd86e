#pragma once
// What one kind's transfer works with: three queries on the source database, one transaction and
// its query on the target, and one ledger query per database outside that transaction.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/bibliotecaDB.h"
#include "db/tipos.h"
#include "plataforma/datahora.h"
#include "sync/movimentos/tipos_movimento.h"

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

  TConjuntoSincronizacao(Connection& origem, Connection& destino) : origem(origem), destino(destino) {}
  TConjuntoSincronizacao(const TConjuntoSincronizacao&) = delete;
  TConjuntoSincronizacao& operator=(const TConjuntoSincronizacao&) = delete;
};

// Opens either connection that is closed and starts the target transaction.
std::unique_ptr<TConjuntoSincronizacao> PrepararSincronizacao(TDestinoAtualizacao destino);
void EncerrarSincronizacao(std::unique_ptr<TConjuntoSincronizacao>& conjunto);
// A target statement of the kind's transaction, prepared once for the run whatever the row.
Query& PreparadaNoDestino(TConjuntoSincronizacao& conjunto, const std::string& sql);

// One kind's run as the worker hands it to each table transfer.
struct TExecucaoTipo {
  TDestinoAtualizacao destino;
  bool filtrarPorData;
  TTipoMovimento tipo;
  TDateTime data;
  std::string label;  // the kind's display name, in titles and log lines
  TConjuntoSincronizacao& conjunto;
};

}  // namespace quib
