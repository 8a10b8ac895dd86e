#include "sync/cadastros/receber_cadastros.h"

#include "db/bibliotecaDB.h"
#include "db/modulos.h"
#include "plataforma/aplicacao.h"
#include "plataforma/janela.h"
#include "plataforma/parada.h"
#include "sync/cadastros/passos_recebimento.h"

namespace quib {

namespace {

// After every receive, however it ends, the operator starts again from the products and the
// only-recent flag; the grid and campaign boxes keep what the operator chose.
class RepousoDasCaixas {
 public:
  RepousoDasCaixas() = default;
  RepousoDasCaixas(const RepousoDasCaixas&) = delete;
  RepousoDasCaixas& operator=(const RepousoDasCaixas&) = delete;
  ~RepousoDasCaixas() {
    Janela& janela = JanelaAtual();
    Controles& c = janela.controles;
    for (Caixa* x : {&c.cbImportarCad_UfCidade, &c.cbImportarParam01, &c.cbImportarLoja01, &c.cbImportarUsuario,
                     &c.cbImportarPlanoConta, &c.cbImportarArea01, &c.cbImportarCond01, &c.cbImportarTipoDoc,
                     &c.cbImportarVend01, &c.cbImportarClie01, &c.cbImportarForn01,
                     &c.cbImportarDev01ApagarCodBarras})
      x->checked = false;
    c.cbImportarProd01.checked = true;
    c.cbImportarSoDeHoje.checked = true;
    janela.InicializarBarrasdePrograsso(false, "", 0, 0);
  }
};

}  // namespace

bool ReceberCadastros(const TOpcoesRecebimento& pOpcoes) {
  RepousoDasCaixas repouso;
  if (!LojaEEscritorioDistintos()) return false;  // a receive onto its own source would read what it writes
  TDmMaster& master = DmMaster();
  master.vData = pOpcoes.Data;
  master.vImportarSoDeHoje = pOpcoes.SoDeHoje;
  master.vUsuario_V = pOpcoes.Usuario;
  master.vVend01_V = pOpcoes.Vend01;
  master.vClie01_V = pOpcoes.Clie01;
  master.vClie01Promo_V = pOpcoes.Clie01Promo;

  Janela& janela = JanelaAtual();
  janela.AddLog("Preparar para importar", true);
  janela.SetLblMsgUser("");
  const int errosAntes = ErrosSQLReportados();
  for (const PassoRecebimento& passo : PassosRecebimento()) {
    if (!passo.rodaQuando(pOpcoes)) continue;
    if (EncerramentoSolicitado()) {  // a stop request ends the receive between two steps
      janela.AddLog("Parada solicitada: o recebimento de cadastros não foi concluído", true);
      return false;
    }
    UnidadeDeTrabalho unidade;
    if (!passo.importar(pOpcoes)) return false;
  }
  // A selection that failed was taken for an empty one and the steps went on; the receive is
  // still not complete.
  if (ErrosSQLReportados() != errosAntes) return false;
  janela.SetLblMsgUser("Importação de cadastro foi concluída");
  return true;
}

}  // namespace quib
