/*
 * Declares the supplier-group and supplier tables as row upserts in loop B, each with the
 * auto-commit default, and runs them through ImportarCadastro. Each table has two static variants
 * that differ only in title. When only recent rows are asked for, the group selection keeps only
 * groups that own a supplier of the recent supplier selection, by nesting SqlSelectForn01 with a
 * join condition. Both entry points answer true without touching a database when neither the
 * suppliers nor the products option is set.
 */
#include "sync/cadastros/fornecedores.h"

#include "sync/cadastros/sql_origem.h"

namespace quib {

namespace {

TTabelaCadastro FornGrupo(const std::string& titulo) {
  return {
      .titulo = titulo,
      .tabela = "Forn_Grupo",
      .origem =
          [](const TFiltro& f) {
            // The recent-only filter is appended to the base text as an "and (exists ...)" clause.
            // Its inner supplier selection is tied to the group by Grupo_Forn.
            std::string sql = SqlOrigem.Forn_Grupo + "\r\n";
            if (f.soDeHoje)
              sql += " and ( exists(" +
                     SqlSelectForn01(f.direcao, f.soDeHoje, "and (f.Grupo_Forn=fg.Grupo_forn)", f.data) + ")" + ")";
            // Both branches end ordered by the group code.
            return sql + "order by fg.Grupo_Forn ";
          },
      .colunas = TColunas().Texto({"Grupo_Forn", "Descr_Grupo_Fron", "Pedido_Lote"}),
      .chaves = "Grupo_Forn",
      .modo = TModoEscrita::LinhaUpsert,
      .laco = TLaco::B,
  };
}

// The selection is wholly SqlSelectForn01 with no extra condition. Serie adds the fourteen
// L00..L13 columns.
TTabelaCadastro Forn01(const std::string& titulo) {
  return {
      .titulo = titulo,
      .tabela = "Forn01",
      .origem = [](const TFiltro& f) { return SqlSelectForn01(f.direcao, f.soDeHoje, "", f.data); },
      // Row mode writes every value as a literal of its field; the kinds here only document.
      .colunas = TColunas()
                     .Texto({"Grupo_Forn", "CodForn", "Nome", "Fantasia", "Ende", "Bairro", "Cod_Cida", "Cod_Uf",
                             "Cida", "Uf", "Cep", "Tele", "Tele2", "Cgc", "Inscr"})
                     .DataHora({"Ultima"})
                     .Texto({"Contato", "Fax", "Sigla", "Repres"})
                     .DataHora({"Nasc_Rep"})
                     .Texto({"End_Rep", "Bairro_Rep", "Cid_Rep", "Uf_Rep", "FoneR", "Fone_Rep", "Fax_Rep", "CaixaP"})
                     .Flutuante(Serie("L", 0, 13, 2))
                     .Texto({"Pedido_Lote"})
                     .DataHora({"Data_Cad"})
                     .Texto({"EMail"})
                     .Inteiro({"PlanoConta"}),
      .chaves = "CodForn",
      .modo = TModoEscrita::LinhaUpsert,
      .laco = TLaco::B,
  };
}

}  // namespace

// Both variants are built once, on the first call, and live for the whole program. A true pForn01
// picks the suppliers title, false the factories title.
const TTabelaCadastro& CadastroFornGrupo(bool pForn01) {
  static const TTabelaCadastro fornecedores = FornGrupo("Grupo de Fornecedor(es)");
  static const TTabelaCadastro fabricas = FornGrupo("Grupo de Fabrica(s) de produto(s)");
  return pForn01 ? fornecedores : fabricas;
}

const TTabelaCadastro& CadastroForn01(bool pForn01) {
  static const TTabelaCadastro fornecedores = Forn01("Cadastro de fornecedor");
  static const TTabelaCadastro fabricas = Forn01("Fabrica(s) de produto(s)");
  return pForn01 ? fornecedores : fabricas;
}

bool ImportarFornGrupo(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pForn01, TDateTime pData, bool pProd01,
                       Query& pQryEscritorio, Query& pQryLoja) {
  // Example: pForn01 false and pProd01 true runs the factories variant. Both false answers true at
  // once.
  if (!pForn01 && !pProd01) return true;
  // The filter is filled in TFiltro's order: direction, only-recent flag, date.
  return ImportarCadastro(CadastroFornGrupo(pForn01), {pDestino, pSoDeHoje, pData}, pQryEscritorio, pQryLoja);
}

bool ImportarForn01(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pForn01, TDateTime pData, bool pProd01,
                    Query& pQryEscritorio, Query& pQryLoja) {
  if (!pForn01 && !pProd01) return true;
  return ImportarCadastro(CadastroForn01(pForn01), {pDestino, pSoDeHoje, pData}, pQryEscritorio, pQryLoja);
}

}  // namespace quib
