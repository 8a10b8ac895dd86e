#pragma once
// The sync ledger's texts: table codes, key texts of each table, and the SQL that computes the
// same keys inside a source SELECT (so a selection can leave out what the ledger holds).
// The store's ledger holds bare keys; the office's, which serves every store, prefixes them with
// the store code and "-".
#include <string>

#include "db/tipos.h"
#include "plataforma/datahora.h"

namespace quib {

// Table codes of the ledger.
enum TTabelaSincronizacao : unsigned {
  tsPedi01 = 0,
  tsNota01 = 1,
  tsRece01 = 2,
  tsPaga01 = 3,  // also the deletion history Historico_Paga01
  tsCheq01 = 4,
  tsVales = 5,
  tsMovContas = 6,
  tsClie01Circula = 7,
};

// Table name of a code; empty outside 0..7.
std::string TabelaSincronizacao(unsigned codigo);
// "" for the store side; the store code + "-" for the office side.
std::string PrefixoChaveSincronizacao(bool ladoLoja);
// "E" when sending (store → office), "I" when receiving.
std::string OperacaoSincronizacao(TDestinoAtualizacao destino);

// Key texts: the prefix of the side, then the parts joined by ";".
std::string ChaveSincPedi01(bool ladoLoja, const std::string& pedido);
std::string ChaveSincMovContas(bool ladoLoja, const std::string& pedido);
std::string ChaveSincNota01(bool ladoLoja, const std::string& pedido, const std::string& numero);
std::string ChaveSincRece01(bool ladoLoja, const std::string& pedido, const std::string& parcela);
std::string ChaveSincPaga01(bool ladoLoja, const std::string& pedido, const std::string& parcela,
                            const std::string& loja);
std::string ChaveSincCheq01(bool ladoLoja, const std::string& loja, const std::string& vendedor, TDateTime data);
std::string ChaveSincClie01Circula(bool ladoLoja, const std::string& loja, const std::string& vendedor,
                                   TDateTime data);
std::string ChaveSincVales(bool ladoLoja, int codVale);

// SQL expression of a record's ledger key over `alias` (the source database's side of the
// direction); empty for a code outside 0..7.
std::string ExpressaoChaveSincronizacao(TDestinoAtualizacao destino, unsigned codigo, const std::string& alias);
// SQL expression of the dd.mm.yyyy date part of the keys of Cheq01 and Clie01_Circula.
std::string ExpressaoDataChave();
// The condition a source SELECT appends to leave out records whose key the source database's
// ledger holds with ReEnviar 'N'.
std::string FiltroNaoSincronizado(TDestinoAtualizacao destino, unsigned codigo, const std::string& alias);
// The parameterised ledger upsert of the bulk markers (leaves the toolkit's lists filled).
std::string SqlUpsertSincronizacao(bool comId);

}  // namespace quib
