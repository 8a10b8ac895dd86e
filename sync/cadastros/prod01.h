#pragma once
// Products, then per code batch their stock grid, barcodes and own-store prices, then the recent
// audit rows of the product tables.
#include <string>
#include <vector>

#include "db/utilitarios.h"
#include "sync/cadastros/importacao_tabela.h"

namespace quib {

// Firebird refuses IN lists longer than 1,500 values; the dependent tables go per batch.
constexpr int kCodigosPorLote = 1111;

const TColunas& ColunasProd01();

// The batch as an IN list: quoted codes joined by ", ".
std::string CodigosSQL(const ListaTextos& pCodigos);
// The stock column numbers of the store list. Codes outside 1..60 have no column and are left
// out; a code that is not a number throws ErroConversao.
std::vector<int> LojasDaGrade(const ListaTextos& pLojas);

std::string SqlSelectQtda01(const ListaTextos& pCodigos);
std::string SqlSelectDevi01(const ListaTextos& pCodigos);
std::string SqlSelectProd01LojaPreco(const ListaTextos& pCodigos);
std::string SqlSelectAdGeralTexto(TDestinoAtualizacao pDestino, bool pFiltrarData, const std::string& pCondicao,
                                  TDateTime pData);

// Runs when the product option is set, on DmEscritorio and DmLoja. The grid option has no
// effect of its own: grid and barcodes go with every batch.
bool ImportarProd01(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pProd01, TDateTime pData, bool pQtda01,
                    bool pDev01ApagarCodBarras);
// Where a code batch stands in its pass: the products of the batches before it, and of all.
struct TPosicaoLote {
  int antes = 0;
  int total = 0;
};

// A phase title of a batch, with its place in the pass when the pass's count is known.
void MostrarFaseDoLote(const std::string& pTitulo, const TPosicaoLote& pPosicao);

// One batch each; pTitulo is the progress title the batch routines extend (" Grade ...",
// " Preco por loja..."), shown with the batch's place in the pass.
bool ImportarGradeProd01(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pProd01, TDateTime pData, bool pQtda01,
                         bool pDev01ApagarCodBarras, const ListaTextos& pCodigos, const std::string& pTitulo,
                         const TPosicaoLote& pPosicao);
bool ImportarProd01LojaPreco(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pProd01, TDateTime pData,
                             const ListaTextos& pCodigos, const std::string& pTitulo, const TPosicaoLote& pPosicao);

}  // namespace quib
