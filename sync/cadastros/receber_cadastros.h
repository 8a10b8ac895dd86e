#pragma once
// The receive driver: the import steps in their fixed order, each when the options ask for it,
// stopping at the first that fails.
#include "plataforma/datahora.h"

namespace quib {

// The receive options, as the receive page's boxes and the callers supply them.
struct TOpcoesRecebimento {
  bool SoDeHoje = false;  // only rows changed since Data, where a table is date-filtered
  bool UfCidade = false, Param01 = false;
  TDateTime Data = 0;     // the reference date, without time
  bool Loja01 = false, PlanoConta = false, Area01 = false, Cond01 = false, TipoDoc = false, Usuario = false,
       Vend01 = false, Clie01 = false, Forn01 = false, Prod01 = false, Qtda01 = false,
       Dev01ApagarCodBarras = false, Clie01Promo = false;
};

// True when every step that ran succeeded and the database reported no error on the way (a
// selection that failed lets its step go on as if empty, a row the store refused is named and
// passed over: either way the receive is not complete). A receive that is not complete ends with
// one log line naming the steps that failed and how many errors each logged. On every way out the
// receive boxes return to their resting state and the progress panel hides.
bool ReceberCadastros(const TOpcoesRecebimento& pOpcoes);

}  // namespace quib
