#pragma once
// Recording transferred keys in a ledger. Each call writes the ledger of the database the query's
// connection reaches; the query runs without the transfer's transaction, so a ledger row commits
// on its own, after the data it records.
#include <string>

#include "db/bibliotecaDB.h"
#include "db/tipos.h"
#include "db/utilitarios.h"

namespace quib {

// One key: updates the row of the same table and key (keeping its Id) or inserts one with a new
// Id from Gen_Ac_SincronizacaoDeDados; Operacao from the direction, ReEnviar 'N'. One prepared
// statement, kept by the query for the keys that follow.
bool MarcarSincronizado(TDestinoAtualizacao destino, Query& query, unsigned codigo, const std::string& chave);

// Many keys of one table in one array statement, matched on table, key and operation.
// Rece01 items are Pedido + ";" + Parcela; Vales items are Cod_Vale values.
bool MarcarSincronizadosRece01(TDestinoAtualizacao destino, Query& query, bool ladoLoja, const ListaTextos& itens);
bool MarcarSincronizadosVales(TDestinoAtualizacao destino, Query& query, bool ladoLoja, const ListaInteiros& itens);

}  // namespace quib
