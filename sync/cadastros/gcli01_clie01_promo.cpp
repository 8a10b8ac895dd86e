// Customer groups and customer campaigns: row by row with a commit each, under the busy flag
// that the customer transfer also holds.
#include "sync/cadastros/cadastros_gerais.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {

// With the only-recent flag, a group passes when registered on pData or when a customer of the
// customer selection belongs to it, through c.CodGCli = cg.CodGCli.
std::string SqlSelectGCli01(TDestinoAtualizacao pDestino, bool pSoDeHoje, TDateTime pData) {
  std::string sql = SqlOrigem.GCli01;
  // Registered exactly on D (not since), or holding a customer of the selection.
  if (pSoDeHoje)
    sql += std::string("\r\n") + " and ( (cg.Data_Cad=" + DataSQLAspas(pData) + ") " + "\r\n" + "   or exists (" +
           SqlSelectClie01(pDestino, pSoDeHoje, "and (c.CodGCli=cg.CodGCli)", "", pData) + "\r\n" +
           "              ) )";
  // Ordered by registration date, then code, in both branches.
  return sql + "\r\n" + "order by cg.Data_Cad, cg.CodGCli";
}

// Answers true without work when the master's vClie01_V is off. The filter uses the master's
// only-recent flag and date, not the caller's. It takes connections because loop C builds its own
// queries and transaction.
bool ImportarGCli01(TDestinoAtualizacao pDestino, Connection& pEscritorio, Connection& pLoja) {
  TDmMaster& m = DmMaster();
  if (!m.vClie01_V) return true;
  // The member pointer names the same flag passed below, which satisfies the busy-flag rule loop C
  // is declared with. With copiarEmMemoria the answer is whether the selection opened.
  static const TTabelaCadastro t{
      .titulo = "Grupo de cliente",
      .tabela = "GCli01",
      .origem = [](const TFiltro& f) { return SqlSelectGCli01(f.direcao, f.soDeHoje, f.data); },
      .colunas = TColunas().Texto({"CodGCli", "GCli", "Taxa_Multa", "Taxa_Mora", "Data_Cad"}),
      .chaves = "CodGCli",
      .modo = TModoEscrita::LinhaUpsert,
      .laco = TLaco::C,
      .regime = TRegime::CommitPorLinha,
      .ocupado = &TDmMaster::vClie01_Ocupado,
      .copiarEmMemoria = true,
      .silencioso = true,
  };
  // Called directly, not through ImportarCadastro, so ConferirDeclaracao is not run on this
  // declaration.
  return ImportarComCommitPorLinha(t, {pDestino, m.vImportarSoDeHoje, m.vData}, m.vClie01_Ocupado, pEscritorio,
                                   pLoja);
}

std::string SqlSelectClie01Promo() { return SqlOrigem.Clie01_Promo + "order by cp.Id"; }

// Shares vClie01_Ocupado with the customer groups, so each waits for the other. With
// TLogFinal::Sempre it logs even when the office sent no rows.
bool ImportarClie01Promo(TDestinoAtualizacao pDestino, bool pSoDeHoje, TDateTime pData) {
  TDmMaster& m = DmMaster();
  if (!m.vClie01Promo_V) return true;
  static const TTabelaCadastro t{
      .titulo = "Cadastro de promoção por campanha  / Feed Back",
      .tabela = "Clie01_Promo",
      .origem = [](const TFiltro&) { return SqlSelectClie01Promo(); },  // campaigns are always read whole
      .colunas = TColunas().Texto({"Id", "Nome", "Loja", "Tipo", "Ativo", "Data_cad", "DataIni", "DataFim", "Msg",
                                   "Desconto", "VlVendaMin", "Custo", "Comissao", "Cod_usr"}),
      .chaves = "Id",
      .modo = TModoEscrita::LinhaUpsert,
      .laco = TLaco::C,
      .regime = TRegime::CommitPorLinha,
      .ocupado = &TDmMaster::vClie01_Ocupado,
      .logFinal = TLogFinal::Sempre,
  };
  // The connections come from the data modules themselves, not from the caller.
  return ImportarComCommitPorLinha(t, {pDestino, pSoDeHoje, pData}, m.vClie01_Ocupado, DmEscritorio().FDConnection1,
                                   DmLoja().FDConnection1);
}

}  // namespace quib
