#pragma once
// Supplier groups and suppliers, row by row. Received with the suppliers option, or as the
// products' factories with the products option (then only those of recent products).
#include <string>

#include "sync/cadastros/importacao_tabela.h"

namespace quib {

// The titles tell the operator which option asked for them.
const TTabelaCadastro& CadastroFornGrupo(bool pForn01);
const TTabelaCadastro& CadastroForn01(bool pForn01);

bool ImportarFornGrupo(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pForn01, TDateTime pData, bool pProd01,
                       Query& pQryEscritorio, Query& pQryLoja);
bool ImportarForn01(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pForn01, TDateTime pData, bool pProd01,
                    Query& pQryEscritorio, Query& pQryLoja);

}  // namespace quib
