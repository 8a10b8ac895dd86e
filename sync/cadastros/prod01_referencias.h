#pragma once
// The product's colours, photos, brands and articles: batch upserts like the product groups,
// received whole or only those of recent products.
#include "sync/cadastros/importacao_tabela.h"

namespace quib {

const TTabelaCadastro& CadastroProd01Cor();
// Photos also arrive when dated on or after the reference date. Read a slice at a time: a
// receive of every photo never holds them all.
const TTabelaCadastro& CadastroProd01Foto();
// The brand code is an integer here and a text in the product: a recent product whose brand is
// not a number makes the comparison, and so the selection, fail.
const TTabelaCadastro& CadastroProd01Marca();
const TTabelaCadastro& CadastroProd01Artigo();

// Each runs when the product option is set; the office and store QryConsulta as source and target.
bool ImportarProd01Cor(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pProd01, TDateTime pData,
                       Query& pQryEscritorio, Query& pQryLoja);
bool ImportarProd01Foto(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pProd01, TDateTime pData,
                        Query& pQryEscritorio, Query& pQryLoja);
bool ImportarProd01Marca(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pProd01, TDateTime pData,
                         Query& pQryEscritorio, Query& pQryLoja);
bool ImportarProd01Artigo(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pProd01, TDateTime pData,
                          Query& pQryEscritorio, Query& pQryLoja);

}  // namespace quib
