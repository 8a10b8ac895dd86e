/*
 * Describes the two NCM tables as function-static descriptors and receives them one after the
 * other over a single store transaction. Each descriptor carries a selection builder fed by the
 * filter, the typed columns, the key columns and the regime. ImportarTabela reads the office rows
 * through one shared source query and writes them to the step's target. Concluir takes each
 * table's result, and a false ends the step before the next table is selected.
 */
#include "sync/cadastros/prod01_ncm.h"

#include "sync/cadastros/sql_origem.h"

namespace quib {

const TTabelaCadastro& CadastroProd01Ncm() {
  static const TTabelaCadastro ncm{
      .titulo = "NCM de Produtos",
      .tabela = "Prod01_Ncm",
      .origem =
          [](const TFiltro& f) {
            // Without the only-recent flag SelecaoFiltrada leaves out the exists test and every
            // NCM row is read. With the flag, only codes that a recent product uses are read.
            return SelecaoFiltrada(
                SqlOrigem.Prod01_Ncm, f.soDeHoje,
                "    and exists(" + SqlSelectProd01Codigos(f.direcao, true, "and (p.Ncm=pn.Ncm)", f.data) + ")\r\n",
                "order by pn.ncm");
          },
      .colunas = TColunas().Texto({"Ncm", "Descr", "Cest", "Ativo"}),
      .chaves = "Ncm",
      .exibicao = TExibicao::RegraK(),
      .regime = TRegime::TransacaoDoPasso,
  };
  return ncm;
}

const TTabelaCadastro& CadastroProd01NcmTaxa() {
  static const TTabelaCadastro taxa{
      .titulo = "NCM de Produtos [Taxas]",
      .tabela = "Prod01_NcmTaxa",
      // The codes in use are tested whatever the flag; the flag only narrows them.
      .origem =
          [](const TFiltro& f) {
            // The rate base already ends in its own where clause on the validity end, so the
            // appended "and exists" extends that clause rather than opening one.
            return SqlOrigem.Prod01_NcmTaxa + "\r\n" + "    and exists(" +
                   SqlSelectProd01Codigos(f.direcao, f.soDeHoje, "and (p.Ncm=pnt.Ncm)", f.data) + ")" + "\r\n" +
                   "order by pnt.ncm";
          },
      .colunas = TColunas()
                     .Inteiro({"Id"})
                     .Texto({"Uf", "Ncm"})
                     .Inteiro({"Ex", "Tipo"})
                     .Moeda({"NacionalFederal", "ImportadosFederal", "Estadual", "Municipal"})
                     .DataHora({"VigenciaInicio", "VigenciaFim"})
                     .Texto({"Chave", "Versao", "Fonte"})
                     .Moeda({"FCP"}),
      .chaves = "Uf, Ncm",
      .regime = TRegime::TransacaoDoPasso,
      // The store rate with the office's Id goes first, whatever its state and code.
      .apagarAntesPor = "Id",
  };
  return taxa;
}

bool ImportarProd01Ncm(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pProd01, TDateTime pData,
                       Connection& pEscritorio, Connection& pLoja) {
  // A cleared product option skips both tables, and the step counts as done.
  if (!pProd01) return true;
  const TFiltro f{pDestino, pSoDeHoje, pData};
  auto origem = CriarQuery(pEscritorio);
  TTransacaoDoPasso passo(pLoja);
  // The order matters: if the NCM list fails, the return below happens before the rate table is
  // ever selected.
  for (const TTabelaCadastro* t : {&CadastroProd01Ncm(), &CadastroProd01NcmTaxa()})
    if (!passo.Concluir(ImportarTabela(*t, f, *origem, passo.Destino()))) return false;
  return true;
}

}  // namespace quib
