#pragma once
// The general master tables received before suppliers and products: places, e-mail accounts,
// label layouts, system parameters, stores, the simple reference tables, salesmen, users with
// their rights, customer groups and customer campaigns. Each step answers false only after
// the reason was shown and logged.
#include <string>

#include "sync/cadastros/importacao_tabela.h"

namespace quib {

// ---- Places ----
// Which receive options ask for states and cities: the whole tables, or only those that the
// office's stores, the received customers and the received suppliers refer to.
struct TOpcoesUfCidade {
  bool UfCidade = false, Param01 = false, Loja01 = false, Vend01 = false, Clie01 = false, Forn01 = false;
  bool Alguma() const { return UfCidade || Param01 || Loja01 || Vend01 || Clie01 || Forn01; }
};
std::string SqlSelectCadUf(const TOpcoesUfCidade& pOpcoes, const TFiltro& f);
std::string SqlSelectCadCidade(const TOpcoesUfCidade& pOpcoes, const TFiltro& f);
// States, then cities when the states succeeded.
bool ImportarCadUfCidade(TDestinoAtualizacao pDestino, bool pSoDeHoje, const TOpcoesUfCidade& pOpcoes,
                         Query& pQryEscritorio, Query& pQryLoja, TDateTime pData);

// ---- System parameters (all run when the parameters option is set) ----
bool ImportarCadEmail(TDestinoAtualizacao pDestino, bool pParam01, Query& pQryEscritorio, Query& pQryLoja);
bool ImportarCadEtiqueta(TDestinoAtualizacao pDestino, bool pParam01, Query& pQryEscritorio, Connection& pLoja);
bool ImportarParam01(TDestinoAtualizacao pDestino, bool pParam01, Query& pQryEscritorio, Connection& pLoja);

// ---- Stores ----
// Stores, their bank accounts and module switches in one transaction; then the store list is
// reloaded, and an empty one is a failure.
bool ImportarLoja01(TDestinoAtualizacao pDestino, bool pLoja01, Query& pQryEscritorio, Connection& pLoja);

// ---- Simple reference tables ----
bool ImportarPlanoConta(TDestinoAtualizacao pDestino, bool pPlanoConta, Query& pQryEscritorio, Query& pQryLoja);
bool ImportarArea01(TDestinoAtualizacao pDestino, bool pArea01, Query& pQryEscritorio, Query& pQryLoja);
bool ImportarCond01(TDestinoAtualizacao pDestino, bool pCond01, Query& pQryEscritorio, Query& pQryLoja);
bool ImportarTipoDoc(TDestinoAtualizacao pDestino, bool pTipoDoc, Query& pQryEscritorio, Query& pQryLoja);

// ---- Salesmen ----
std::string SqlSelectVend01(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pUsuario, TDateTime pData,
                            bool pVend01, bool pClie01);
// Works when users, salesmen or customers were asked for (vUsuario_V, vVend01_V, vClie01_V).
bool ImportarVend01(TDestinoAtualizacao pDestino, Connection& pEscritorio, Connection& pLoja, TDateTime pData,
                    bool pSoDeHoje);

// ---- Users and their rights ----
const TTabelaCadastro& CadastroUsuario();
const TTabelaCadastro& CadastroModulo();
bool ImportarUsuario(TDestinoAtualizacao pDestino, bool pUsuario, Query& pQryEscritorio, Query& pQryLoja);

// ---- Customer groups and campaigns (busy flag vClie01_Ocupado) ----
std::string SqlSelectGCli01(TDestinoAtualizacao pDestino, bool pSoDeHoje, TDateTime pData);
// Works when customers were asked for (vClie01_V); reads vImportarSoDeHoje and vData.
bool ImportarGCli01(TDestinoAtualizacao pDestino, Connection& pEscritorio, Connection& pLoja);
std::string SqlSelectClie01Promo();
// Works when campaigns were asked for (vClie01Promo_V); on the store and office connections.
bool ImportarClie01Promo(TDestinoAtualizacao pDestino, bool pSoDeHoje, TDateTime pData);

}  // namespace quib
