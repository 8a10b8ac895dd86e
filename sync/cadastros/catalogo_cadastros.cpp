/*
 * Keeps one table of the master tables a receive can take, and derives every other use of the
 * receive options from it. Each helper walks the same rows and reaches the option and the box
 * through member pointers, so a new row is enough for its box to be read, for a full load or a
 * start-of-day part to take it, and for its box to be reset after a receive. Options outside the
 * table, such as the date and the only-recent flag, are never touched here.
 */
#include "sync/cadastros/catalogo_cadastros.h"

namespace quib {

const std::vector<TCadastroReceber>& CadastrosReceber() {
  using O = TOpcoesRecebimento;
  using C = Controles;
  using R = TRepouso;
  using I = TCargaInicioDoDia;
  // Built once, on the first call. For example, Prod01 rests as Marcada, so its box is checked
  // again after every receive; Qtda01 is hidden and Mantida, so its box keeps whatever state it
  // had; Clie01 belongs to the Pessoas part of the start-of-day load.
  static const std::vector<TCadastroReceber> cadastros = {
      {"UfCidade", &O::UfCidade, &C::cbImportarCad_UfCidade, "cbImportarCad_UfCidade", "Cad. UF e Cidade", true, R::Desmarcada, I::Nenhuma},
      {"Param01", &O::Param01, &C::cbImportarParam01, "cbImportarParam01", "Parametro inicial", true, R::Desmarcada, I::Nenhuma},
      {"Loja01", &O::Loja01, &C::cbImportarLoja01, "cbImportarLoja01", "Loja", true, R::Desmarcada, I::Nenhuma},
      {"PlanoConta", &O::PlanoConta, &C::cbImportarPlanoConta, "cbImportarPlanoConta", "Plano de contas", true, R::Desmarcada, I::Catalogo},
      {"Area01", &O::Area01, &C::cbImportarArea01, "cbImportarArea01", "Area", true, R::Desmarcada, I::Catalogo},
      {"Cond01", &O::Cond01, &C::cbImportarCond01, "cbImportarCond01", "Condições de Pagto", true, R::Desmarcada, I::Catalogo},
      {"TipoDoc", &O::TipoDoc, &C::cbImportarTipoDoc, "cbImportarTipoDoc", "Tipos de documento", true, R::Desmarcada, I::Catalogo},
      {"Usuario", &O::Usuario, &C::cbImportarUsuario, "cbImportarUsuario", "Usuario", true, R::Desmarcada, I::Pessoas},
      {"Vend01", &O::Vend01, &C::cbImportarVend01, "cbImportarVend01", "Cadastro de vendedor", true, R::Desmarcada, I::Pessoas},
      {"Clie01", &O::Clie01, &C::cbImportarClie01, "cbImportarClie01", "Cadastro de cliente", true, R::Desmarcada, I::Pessoas},
      {"Forn01", &O::Forn01, &C::cbImportarForn01, "cbImportarForn01", "Cadastro de fornecedor", true, R::Desmarcada, I::Pessoas},
      {"Prod01", &O::Prod01, &C::cbImportarProd01, "cbImportarProd01", "Cadastro de produto", true, R::Marcada, I::Catalogo},
      {"Qtda01", &O::Qtda01, &C::cbImportarQtda01, "cbImportarQtda01", "Grade de Produto", false, R::Mantida, I::Catalogo},
      {"Dev01ApagarCodBarras", &O::Dev01ApagarCodBarras, &C::cbImportarDev01ApagarCodBarras, "cbImportarDev01ApagarCodBarras", "Apagar Cod.Barras inexistente no servidor", true, R::Desmarcada, I::Catalogo},
      {"Clie01Promo", &O::Clie01Promo, &C::cbImportarClie01Promo, "cbImportarClie01Promo", "Cadastro de promoção por campanha  / Feed Back", true, R::Mantida, I::Catalogo},
  };
  return cadastros;
}

void OpcoesDasCaixas(const Controles& c, TOpcoesRecebimento& o) {
  // Each option is overwritten with its box's checked state, so an option that was set before is
  // cleared when its box is clear.
  for (const auto& t : CadastrosReceber()) o.*t.opcao = (c.*t.caixa).checked;
}

void TodosOsCadastros(TOpcoesRecebimento& o) {
  // This sets the hidden Qtda01 option as well, since visivel is not consulted.
  for (const auto& t : CadastrosReceber()) o.*t.opcao = true;
}

void CadastrosDoInicioDoDia(TCargaInicioDoDia parte, TOpcoesRecebimento& o) {
  // Options of other parts are only left as they were, never cleared, so a caller that wants one
  // part alone must clear the rest first.
  for (const auto& t : CadastrosReceber())
    if (t.inicioDoDia == parte) o.*t.opcao = true;
}

void CaixasEmRepouso(Controles& c) {
  // Qtda01 and Clie01Promo are left alone, Prod01 is checked, and every other box is cleared.
  for (const auto& t : CadastrosReceber())
    if (t.repouso != TRepouso::Mantida) (c.*t.caixa).checked = t.repouso == TRepouso::Marcada;
}

}  // namespace quib
