/*
 * Receives promotions and then their discount tiers, reading tiers only for the promotion ids that
 * the first table actually handled. A per-call copy of the static promotion descriptor gets an
 * aposLinha hook that collects each row's Id into a local vector. That vector is captured by value
 * into a tier descriptor whose selection is split into several SQL texts. Both tables share one
 * source query and the step's target.
 */
#include "sync/cadastros/prod01_promo.h"

#include <algorithm>

#include "sync/cadastros/sql_origem.h"

namespace quib {

namespace {
// This is the number of ids per tier selection: 2,500 ids give three selections of 1,000, 1,000
// and 500.
constexpr size_t kIdsPorSelecao = 1000;
}

const TTabelaCadastro& CadastroProd01Promo() {
  static const TTabelaCadastro promo{
      .titulo = "Prod. Promoção",
      .tabela = "Prod01_Promo",
      .origem =
          [](const TFiltro& f) {
            return SelecaoFiltrada(SqlOrigem.Prod01_Promo, f.soDeHoje,
                                   ExisteProdutoRecente(f.direcao, "and (p.PromoId=pp.id)", f.data), "order by pp.id");
          },
      .colunas = TColunas().Inteiro({"Id"}).Texto({"Descricao"}).DataHora({"DataIni", "DataFim"}),
      .chaves = "Id",
      .regime = TRegime::TransacaoDoPasso,
      .mostrarAbrir = false,
      .logFinal = TLogFinal::Nunca,  // the tiers log for both
  };
  return promo;
}

std::vector<std::string> SqlSelectProd01PromoDesc(const TFiltro& f, const std::vector<int>& pIds) {
  std::vector<std::string> partes;
  // Walks the ids in strides of kIdsPorSelecao. An empty id list yields no selection at all.
  for (size_t i = 0; i < pIds.size(); i += kIdsPorSelecao) {
    std::string lista;
    for (size_t j = i; j < std::min(pIds.size(), i + kIdsPorSelecao); ++j)
      lista += (j > i ? ", " : "") + std::to_string(pIds[j]);
    partes.push_back(SqlOrigem.Prod01_PromoDesc + "\r\n" + " and (PromoId in (" + lista + "))" + "\r\n" +
                     (f.soDeHoje ? ExisteProdutoRecente(f.direcao, "and (p.PromoId=ppd.PromoId)", f.data) : "") +
                     "order by ppd.PromoId");
  }
  return partes;
}

TTabelaCadastro CadastroProd01PromoDesc(const std::vector<int>& pIds) {
  return {
      .titulo = "Prod. Promoção Desc",
      .tabela = "Prod01_PromoDesc",
      .colunas = TColunas().Inteiro({"PromoId", "Qtdade"}).Flutuante({"DescPerc"}),
      .chaves = "PromoId,Qtdade",
      .exibicao = TExibicao::RegraK(),
      .regime = TRegime::TransacaoDoPasso,
      .origemEmPartes = [pIds](const TFiltro& f) { return SqlSelectProd01PromoDesc(f, pIds); },
      // Promotions without tiers are no failure; a selection that fails is.
      .falhaNaSelecaoEhFalha = true,
  };
}

bool ImportarProd01Promo(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pProd01, TDateTime pData,
                         Connection& pEscritorio, Connection& pLoja) {
  if (!pProd01) return true;
  const TFiltro f{pDestino, pSoDeHoje, pData};
  auto origem = CriarQuery(pEscritorio);
  TTransacaoDoPasso passo(pLoja);

  std::vector<int> ids;
  // This is a copy, so the hook set below stays local to this call and the shared static
  // descriptor never holds it.
  TTabelaCadastro promo = CadastroProd01Promo();
  promo.aposLinha = [&ids](Dataset& linha, Query&) {
    // Ids are taken from the rows as they are handled, so the vector holds only what this
    // selection returned.
    ids.push_back(linha.FieldByName("Id").AsInteger());
    return true;
  };
  if (!passo.Concluir(ImportarTabela(promo, f, *origem, passo.Destino()))) return false;
  // No promotions received means there are no tiers to ask for, and the step succeeds without a
  // second selection.
  if (ids.empty()) return true;
  return passo.Concluir(ImportarTabela(CadastroProd01PromoDesc(ids), f, *origem, passo.Destino()));
}

}  // namespace quib
