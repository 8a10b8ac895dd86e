#pragma once
// Base source texts of the master tables and the selections that several steps share: the
// products, the product codes inside an exists test, and the suppliers.
#include <string>

#include "db/tipos.h"
#include "plataforma/datahora.h"

namespace quib {

// One base text per master table, named after the table. Empty until InicializarSqlOrigem.
struct TSqlOrigem {
  std::string Cad_Uf, Cad_Cidade, Cad_Email, Cad_Etiqueta, Cad_EtiquetaItem;
  std::string Param01, Param01_Modulo, Loja01, Loja01_CC, Loja01_Modulo;
  std::string PlanoConta, Area01, Cond01, Tipo_Doc, Vend01, Usuario, Modulo;
  std::string GCli01, Clie01, Clie01_Promo;
  std::string Forn_Grupo, Forn01, Prod01_Ncm, Prod01_NcmTaxa, Prod01_Promo, Prod01_PromoDesc;
  std::string Grup01, Prod01_Cor, Prod01_Foto, Prod01_Marca, Prod01_Artigo;
  std::string Prod01, Qtda01, Devi01, Prod01_LojaPreco, Ad_Geral_Texto;
};
extern TSqlOrigem SqlOrigem;

// Assigns every base text once, at start-up. The tax-rate text keeps today's date from this
// moment, so it does not move forward while the program runs past midnight.
void InicializarSqlOrigem();

// Products registered on or after pData, or moved since then, when pSoDeHoje; all otherwise.
// Without a condition the recent products are found from the date indexes of both tables, so
// the office reads what is recent, not the whole product table.
std::string SqlSelectProd01(TDestinoAtualizacao pDestino, bool pSoDeHoje, const std::string& pCondicao,
                            TDateTime pData);
// The same selection reduced to the product codes, for exists tests.
std::string SqlSelectProd01Codigos(TDestinoAtualizacao pDestino, bool pSoDeHoje, const std::string& pCondicao,
                                   TDateTime pData);
// Suppliers registered on or after pData, or supplying a product of the selection above.
std::string SqlSelectForn01(TDestinoAtualizacao pDestino, bool pSoDeHoje, const std::string& pCondicao,
                            TDateTime pData);

// Customers to receive (the generic customer and the salesmen's own) or, from the store, to send
// (pCodClie alone, or every documented customer); only those registered on or after pData when
// pSoDeHoje and no code is given. pCondicao ties the selection to an outer row.
std::string SqlSelectClie01(TDestinoAtualizacao pDestino, bool pSoDeHoje, const std::string& pCondicao,
                            const std::string& pCodClie, TDateTime pData);

// The shape of every date-filtered selection: base + "\r\n" + (the addition when only recent
// rows are wanted) + the ordering.
std::string SelecaoFiltrada(const std::string& base, bool pSoDeHoje, const std::string& adicao,
                            const std::string& ordem);
// " and exists(" + product codes tied to the row by pCondicao + ")" + "\r\n": the rows that at
// least one recent product refers to.
std::string ExisteProdutoRecente(TDestinoAtualizacao pDestino, const std::string& pCondicao, TDateTime pData);

}  // namespace quib
