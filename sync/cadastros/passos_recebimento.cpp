/*
 * Builds the ordered list of import steps for a receive, in which office data is written into the
 * store. Each entry pairs an order number and a name with a predicate that reads the receive
 * options to decide whether the step runs, and a call that performs the import. The calls reach
 * the office and store databases through the query and connection helpers below. The list is built
 * once and then shared, so every caller walks the same steps in the same sequence.
 */
#include "sync/cadastros/passos_recebimento.h"

#include <string>

#include "db/modulos.h"
#include "sync/cadastros/cadastros_gerais.h"
#include "sync/cadastros/clie01.h"
#include "sync/cadastros/fornecedores.h"
#include "sync/cadastros/grup01.h"
#include "sync/cadastros/prod01.h"
#include "sync/cadastros/prod01_ncm.h"
#include "sync/cadastros/prod01_promo.h"
#include "sync/cadastros/prod01_referencias.h"

namespace quib {

namespace {

using O = const TOpcoesRecebimento&;
// Every step in this list imports in the office-to-store direction.
constexpr TDestinoAtualizacao kDa = daEscritorioParaLoja;

// These helpers are called inside each step's call, not captured when the list is built, so a step
// uses the modules' shared consult queries and connections as they are at the moment it runs.
Query& QryE() { return *DmEscritorio().QryConsulta; }
Query& QryL() { return *DmLoja().QryConsulta; }
Connection& ConE() { return DmEscritorio().FDConnection1; }
Connection& ConL() { return DmLoja().FDConnection1; }

}  // namespace

// order, step, runs when, call.
const std::vector<PassoRecebimento>& PassosRecebimento() {
  // This is a function-local static, built on the first call. The lambdas capture nothing, so they
  // convert to the plain function pointers that PassoRecebimento holds. Entries appear in
  // ascending ordem, and order 12 is shared by the customer-group step and the customer step.
  static const std::vector<PassoRecebimento> passos = {
      {1, "ImportarCadUfCidade",
       [](O o) { return o.UfCidade || o.Param01 || o.Loja01 || o.Vend01 || o.Clie01 || o.Forn01; },
       [](O o) {
         // The states-and-cities step is driven by several options besides UfCidade. For example,
         // with only Clie01 set, the predicate above is true and this struct carries UfCidade
         // false and Clie01 true.
         const TOpcoesUfCidade uf{o.UfCidade, o.Param01, o.Loja01, o.Vend01, o.Clie01, o.Forn01};
         // The office and store consult queries are passed along with the "today only" flag and
         // the run's date.
         return ImportarCadUfCidade(kDa, o.SoDeHoje, uf, QryE(), QryL(), o.Data);
       }},
      {2, "ImportarCadEmail", [](O o) { return o.Param01; },
       [](O o) { return ImportarCadEmail(kDa, o.Param01, QryE(), QryL()); }},
      {3, "ImportarCadEtiqueta", [](O o) { return o.Param01; },
       [](O o) { return ImportarCadEtiqueta(kDa, o.Param01, QryE(), ConL()); }},
      {4, "ImportarParam01", [](O o) { return o.Param01; },
       [](O o) { return ImportarParam01(kDa, o.Param01, QryE(), ConL()); }},
      {5, "ImportarLoja01", [](O o) { return o.Loja01; },
       [](O o) { return ImportarLoja01(kDa, o.Loja01, QryE(), ConL()); }},
      {6, "ImportarPlanoConta", [](O o) { return o.PlanoConta; },
       [](O o) { return ImportarPlanoConta(kDa, o.PlanoConta, QryE(), QryL()); }},
      {7, "ImportarArea01", [](O o) { return o.Area01; },
       [](O o) { return ImportarArea01(kDa, o.Area01, QryE(), QryL()); }},
      {8, "ImportarCond01", [](O o) { return o.Cond01; },
       [](O o) { return ImportarCond01(kDa, o.Cond01, QryE(), QryL()); }},
      {9, "ImportarTipoDoc", [](O o) { return o.TipoDoc; },
       [](O o) { return ImportarTipoDoc(kDa, o.TipoDoc, QryE(), QryL()); }},
      {10, "ImportarVend01", [](O o) { return o.Usuario || o.Vend01; },
       [](O o) { return ImportarVend01(kDa, ConE(), ConL(), o.Data, o.SoDeHoje); }},
      {11, "ImportarUsuario", [](O o) { return o.Usuario; },
       [](O o) { return ImportarUsuario(kDa, o.Usuario, QryE(), QryL()); }},
      {12, "ImportarGCli01", [](O o) { return o.Clie01; }, [](O) { return ImportarGCli01(kDa, ConE(), ConL()); }},
      {12, "ImportarClie01", [](O o) { return o.Clie01; },
       [](O) {
         std::string semCodigo;  // the customers chosen for the run, not a single one
         return ImportarClie01(kDa, semCodigo);
       }},
      {13, "ImportarClie01Promo", [](O o) { return o.Clie01Promo; },
       [](O o) { return ImportarClie01Promo(kDa, o.SoDeHoje, o.Data); }},
      {14, "ImportarFornGrupo", [](O o) { return o.Forn01 || o.Prod01; },
       [](O o) { return ImportarFornGrupo(kDa, o.SoDeHoje, o.Forn01, o.Data, o.Prod01, QryE(), QryL()); }},
      {15, "ImportarForn01", [](O o) { return o.Forn01 || o.Prod01; },
       [](O o) { return ImportarForn01(kDa, o.SoDeHoje, o.Forn01, o.Data, o.Prod01, QryE(), QryL()); }},
      {16, "ImportarProd01Ncm", [](O o) { return o.Prod01; },
       [](O o) { return ImportarProd01Ncm(kDa, o.SoDeHoje, o.Prod01, o.Data, ConE(), ConL()); }},
      {17, "ImportarProd01Promo", [](O o) { return o.Prod01; },
       [](O o) { return ImportarProd01Promo(kDa, o.SoDeHoje, o.Prod01, o.Data, ConE(), ConL()); }},
      {18, "ImportarGrup01", [](O o) { return o.Prod01; },
       [](O o) { return ImportarGrup01(kDa, o.SoDeHoje, o.Prod01, o.Data, QryE(), QryL()); }},
      {19, "ImportarProd01Cor", [](O o) { return o.Prod01; },
       [](O o) { return ImportarProd01Cor(kDa, o.SoDeHoje, o.Prod01, o.Data, QryE(), QryL()); }},
      {20, "ImportarProd01Foto", [](O o) { return o.Prod01; },
       [](O o) { return ImportarProd01Foto(kDa, o.SoDeHoje, o.Prod01, o.Data, QryE(), QryL()); }},
      {21, "ImportarProd01Marca", [](O o) { return o.Prod01; },
       [](O o) { return ImportarProd01Marca(kDa, o.SoDeHoje, o.Prod01, o.Data, QryE(), QryL()); }},
      {22, "ImportarProd01Artigo", [](O o) { return o.Prod01; },
       [](O o) { return ImportarProd01Artigo(kDa, o.SoDeHoje, o.Prod01, o.Data, QryE(), QryL()); }},
      {23, "ImportarProd01", [](O o) { return o.Prod01; },
       [](O o) { return ImportarProd01(kDa, o.SoDeHoje, o.Prod01, o.Data, o.Qtda01, o.Dev01ApagarCodBarras); }},
  };
  // Every call returns a reference to the same vector, so callers can keep it without copying.
  return passos;
}

}  // namespace quib
