#pragma once
// Promotions, then the discount tiers of the promotions received, in one store transaction
// committed after each.
#include <string>
#include <vector>

#include "sync/cadastros/importacao_tabela.h"

namespace quib {

const TTabelaCadastro& CadastroProd01Promo();
// The tiers of the given promotions. Firebird takes at most 1,500 values in an IN list, so the
// ids go 1,000 to a selection.
TTabelaCadastro CadastroProd01PromoDesc(const std::vector<int>& pIds);
std::vector<std::string> SqlSelectProd01PromoDesc(const TFiltro& f, const std::vector<int>& pIds);

bool ImportarProd01Promo(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pProd01, TDateTime pData,
                         Connection& pEscritorio, Connection& pLoja);

}  // namespace quib
