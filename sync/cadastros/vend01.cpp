// Salesmen: those asked for, or only those that are users, row by row with a commit each.
#include "sync/cadastros/cadastros_gerais.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {

namespace {

// Tied to the outer salesman alias v; the text already ends in "\r\n".
const char* kSaoUsuarios = " exists(select u.vendedor from usuario u where u.vendedor=v.vendedor)\r\n";

}  // namespace

// Three cases, all ordered by Data_Cad then Vendedor. With pVend01 false and pUsuario true, only
// salesmen who are users are selected, and pData is ignored. Otherwise, with pSoDeHoje, a salesman
// is selected when registered on or after pData, or (pClie01) having a recent customer tied by
// c.Vendedor=v.Vendedor, or (pUsuario) being a user. In every other case all salesmen are
// selected.
std::string SqlSelectVend01(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pUsuario, TDateTime pData,
                            bool pVend01, bool pClie01) {
  std::string sql = SqlOrigem.Vend01;
  if (!pVend01 && pUsuario) {
    sql += std::string("\r\n") + "  and " + kSaoUsuarios;  // whatever the only-recent flag
  } else if (pSoDeHoje) {
    // This parenthesis is closed after the alternatives, so the ors stay inside a single "and".
    sql += "\r\n and (v.Data_Cad>=" + DataSQLAspas(pData) + "\r\n";
    if (pClie01)
      sql += std::string(" or ") + " exists(" + SqlSelectClie01(pDestino, pSoDeHoje, " and c.Vendedor=v.Vendedor", "", pData) +
             ")";
    if (pUsuario) sql += std::string(" or ") + kSaoUsuarios;
    sql += ") ";
  }
  return sql + "\r\n" + "order by v.Data_Cad, v.Vendedor";
}

// Does nothing and answers true unless the user, salesman or customer flag is set. The three flags
// are read once and captured by value in the origin, so the selection uses their values at the
// start. Rows are written one by one as upserts, each with its own commit, while vVend01_Ocupado
// is held.
bool ImportarVend01(TDestinoAtualizacao pDestino, Connection& pEscritorio, Connection& pLoja, TDateTime pData,
                    bool pSoDeHoje) {
  TDmMaster& m = DmMaster();
  if (!(m.vUsuario_V || m.vVend01_V || m.vClie01_V)) return true;
  const bool usuario = m.vUsuario_V, vend01 = m.vVend01_V, clie01 = m.vClie01_V;
  const TTabelaCadastro t{
      .titulo = "Vendedor",
      .tabela = "Vend01",
      .origem =
          [=](const TFiltro& f) { return SqlSelectVend01(f.direcao, f.soDeHoje, usuario, f.data, vend01, clie01); },
      .colunas = TColunas().Texto({"Vendedor",   "LojaVend", "NomeVend",   "CpfVend",   "IdentVend", "EndeVend",
                                   "BairroVend", "CidaVend", "UfVend",     "CepVend",   "TeleVend",  "FaxVend",
                                   "ComissaoVe", "UltimaVend", "BancoVend", "AgenciaVen", "ContaVend", "IeVend",
                                   "CgcVend",    "TipoVend", "NascVend",   "PerlojaVen", "TurnoVend", "SitVend",
                                   "Ctps",       "Pis",      "Tel2",       "OrgaoExp",  "Situacao",  "Ferias",
                                   "Admisao",    "Entrada",  "SalVend",    "Pedido_Lote", "Data_Cad", "EMail"}),
      .chaves = "Vendedor",
      .modo = TModoEscrita::LinhaUpsert,
      .laco = TLaco::C,
      .regime = TRegime::CommitPorLinha,
      .ocupado = &TDmMaster::vVend01_Ocupado,
      .copiarEmMemoria = true,
      .silencioso = true,
      .logFinal = TLogFinal::Nunca,
  };
  // Unlike the plain tables, this filter carries pSoDeHoje and pData through to SqlSelectVend01.
  return ImportarComCommitPorLinha(t, {pDestino, pSoDeHoje, pData}, m.vVend01_Ocupado, pEscritorio, pLoja);
}

}  // namespace quib
