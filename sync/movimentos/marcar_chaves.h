#pragma once
// Many keys of one table recorded in a ledger by one prepared statement over an array: each key
// ends as MarcarSincronizado leaves it (the row of that table and key keeps its Id, whatever
// direction wrote it; a new row takes the generator's next value).
#include "db/bibliotecaDB.h"
#include "db/tipos.h"
#include "db/utilitarios.h"

namespace quib {

bool MarcarSincronizadosChaves(TDestinoAtualizacao destino, Query& query, unsigned codigo, const ListaTextos& chaves);

// The statement, with :Tabela, :ChaveAndValue and :Operacao.
std::string SqlMergeSincronizacao();

}  // namespace quib
