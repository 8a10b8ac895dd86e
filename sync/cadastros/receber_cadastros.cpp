#include "sync/cadastros/receber_cadastros.h"

#include <string>
#include <vector>

#include "db/bibliotecaDB.h"
#include "db/erros_tratados.h"
#include "db/modulos.h"
#include "plataforma/aplicacao.h"
#include "plataforma/janela.h"
#include "plataforma/parada.h"
#include "sync/cadastros/catalogo_cadastros.h"
#include "plataforma/registro_execucoes.h"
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
    CaixasEmRepouso(janela.controles);
    janela.controles.cbImportarSoDeHoje.checked = true;
    janela.InicializarBarrasdePrograsso(false, "", 0, 0);
  }
};

// The steps that logged a database error or failed, for the one line that ends such a receive.
class FalhasDoRecebimento {
 public:
  void Registrar(const char* passo, int erros, bool parou) {
    if (erros > 0 || parou) falhas_.push_back({passo, erros, parou});
  }
  bool Vazio() const { return falhas_.empty(); }
  // "Recebimento de cadastros com falhas: ImportarArea01 (1 erro), ImportarLoja01 (falhou, recebimento interrompido)"
  std::string Resumo() const {
    std::string texto = "Recebimento de cadastros com falhas: ";
    for (size_t i = 0; i < falhas_.size(); ++i) {
      const Falha& f = falhas_[i];
      std::string detalhe = f.erros == 0   ? "falhou"
                            : f.erros == 1 ? "1 erro"
                                           : std::to_string(f.erros) + " erros";
      if (f.parou) detalhe += ", recebimento interrompido";
      texto += (i ? ", " : "") + f.passo + " (" + detalhe + ")";
    }
    return texto;
  }

 private:
  struct Falha {
    std::string passo;
    int erros;
    bool parou;
  };
  std::vector<Falha> falhas_;
};

// False, with the summary line when a step failed or logged an error.
bool EncerrarComFalha(const FalhasDoRecebimento& falhas) {
  if (!falhas.Vazio()) JanelaAtual().AddLog(falhas.Resumo(), true);
  return false;
}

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
  // A step goes on past a selection that failed (taken for an empty one) and past rows the store
  // refused; its errors still leave the receive incomplete.
  FalhasDoRecebimento falhas;
  for (const PassoRecebimento& passo : PassosRecebimento()) {
    if (!passo.rodaQuando(pOpcoes)) continue;
    if (EncerramentoSolicitado()) {  // a stop request ends the receive between two steps
      janela.AddLog("Parada solicitada: o recebimento de cadastros não foi concluído", true);
      return EncerrarComFalha(falhas);
    }
    UnidadeDeTrabalho unidade;
    TMarcaExecucao marca(UnidadeRecebimento(passo.nome));
    ErrosSQLDaUnidade erros(false);  // the step's database errors, for its record
    const int errosAntes = ErrosSQLReportados();
    const bool ok = passo.importar(pOpcoes);
    falhas.Registrar(passo.nome, ErrosSQLReportados() - errosAntes, !ok);
    marca.Erro(erros.PrimeiraMensagem());
    marca.Concluir(ok && ErrosSQLReportados() == errosAntes);
    if (!ok) return EncerrarComFalha(falhas);
  }
  if (!falhas.Vazio()) return EncerrarComFalha(falhas);
  janela.SetLblMsgUser("Importação de cadastro foi concluída");
  return true;
}

}  // namespace quib
