#pragma once
// Product groups: received whole, or only those of recent products, by batch upsert.
#include <string>

#include "sync/cadastros/importacao_tabela.h"

namespace quib {

const TTabelaCadastro& CadastroGrup01();
std::string SqlSelectGrup01(TDestinoAtualizacao pDestino, bool pSoDeHoje, TDateTime pData);

// Runs when the product option is set; the office and store QryConsulta as source and target.
bool ImportarGrup01(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pProd01, TDateTime pData,
                    Query& pQryEscritorio, Query& pQryLoja);

}  // namespace quib
