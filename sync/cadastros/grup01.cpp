/*
 * Declares product groups as a batch upsert in loop A with auto-commit, and imports them only when
 * the product option is set. SqlSelectGrup01 gives the same selection text to other code by
 * calling the declaration's origem. With the only-recent flag, SelecaoFiltrada adds a condition
 * that a recent product of the group exists.
 */
#include "sync/cadastros/grup01.h"

#include "sync/cadastros/sql_origem.h"

namespace quib {

const TTabelaCadastro& CadastroGrup01() {
  static const TTabelaCadastro grup01{
      .titulo = "Grupo de Produtos",
      .tabela = "Grup01",
      .origem =
          [](const TFiltro& f) {
            return SelecaoFiltrada(SqlOrigem.Grup01, f.soDeHoje,
                                   ExisteProdutoRecente(f.direcao, "and (p.Grupo=pg.Grupo)", f.data),
                                   "order by pg.Grupo");
          },
      .colunas = TColunas()
                     .Texto({"Grupo", "Titulo", "Calcado"})
                     .Flutuante(Serie("L", 0, 13, 2))
                     .Flutuante({"Entrou", "Saiu", "AEntrar", "Cobertura"})
                     .Texto({"Pedido_Lote"}),
      .chaves = "Grupo",
  };
  // Built once on the first call. The reference stays valid for the program's lifetime.
  return grup01;
}

std::string SqlSelectGrup01(TDestinoAtualizacao pDestino, bool pSoDeHoje, TDateTime pData) {
  // The three arguments fill a TFiltro in direction, flag, date order.
  return CadastroGrup01().origem({pDestino, pSoDeHoje, pData});
}

bool ImportarGrup01(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pProd01, TDateTime pData,
                    Query& pQryEscritorio, Query& pQryLoja) {
  if (!pProd01) return true;
  return ImportarCadastro(CadastroGrup01(), {pDestino, pSoDeHoje, pData}, pQryEscritorio, pQryLoja);
}

}  // namespace quib
