#pragma once
// NCM tax codes, then their tax rates per state, in one store transaction committed after each:
// rates that fail leave the codes received.
#include "sync/cadastros/importacao_tabela.h"

namespace quib {

const TTabelaCadastro& CadastroProd01Ncm();
// Rates still valid on the day the program started, of the codes in use (of recent products
// with the only-recent flag). Each received rate first removes the store rate with its Id.
const TTabelaCadastro& CadastroProd01NcmTaxa();

bool ImportarProd01Ncm(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pProd01, TDateTime pData,
                       Connection& pEscritorio, Connection& pLoja);

}  // namespace quib
