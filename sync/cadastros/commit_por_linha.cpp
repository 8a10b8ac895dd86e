// Loop C: the steps that share a busy flag with another transfer write row by row, each row
// committed by itself.
#include <chrono>
#include <thread>

#include "plataforma/janela.h"
#include "plataforma/ocupado.h"
#include "sync/cadastros/importacao_tabela.h"

namespace quib {

namespace {

// Waits while another step holds the flag: every 500 ms, letting the window run, without a time
// limit.
void AguardarLivre(const bool& ocupado) {
  while (ocupado) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    JanelaAtual().ProcessarMensagens();  // the holder runs from the window's events
  }
}

}  // namespace

bool ImportarComCommitPorLinha(const TTabelaCadastro& t, const TFiltro& f, bool& ocupado, Connection& escritorio,
                               Connection& loja) {
  AguardarLivre(ocupado);
  TOcupado ocupacao(ocupado);  // cleared on every way out
  auto origem = CriarQuery(escritorio);
  auto transacao = CriarTransacao(loja);
  auto destino = CriarQuery(loja, transacao.get());
  IniciarTransacao(*transacao);

  if (t.mostrarAbrir) MostrarAbrir(f.direcao, t.titulo);
  AbrirOrigem(*origem, t.origem(f));
  Dataset* linhas = origem.get();
  std::unique_ptr<MemTable> copia;
  if (t.copiarEmMemoria && origem->Active()) {
    copia = CriarTabelaVirtual(origem.get());
    linhas = copia.get();
  }

  const int total = linhas->RecordCount();
  int gravadas = 0, recusadas = 0;
  for (linhas->First(); !linhas->Eof(); linhas->Next()) {
    const int posicao = gravadas + recusadas + 1;
    if (t.exibicao.Mostrar(posicao, total)) MostrarPosicao(f.direcao, t.titulo, posicao, total);
    switch (GravarLinha(t, *linhas, *destino)) {
      case TEscrita::Falhou:
        transacao->RollbackRetaining();
        return false;
      case TEscrita::Recusada:  // named already; the rows after it still go
        transacao->RollbackRetaining();
        ++recusadas;
        break;
      case TEscrita::Gravada:
        transacao->CommitRetaining();
        ++gravadas;
        break;
    }
  }
  transacao->Commit();  // a real commit ends the chain of retaining ones

  OcultarContador();
  if (t.logFinal == TLogFinal::Sempre || (t.logFinal == TLogFinal::SeHouveLinhas && total > 0))
    RegistrarImportado(t.titulo);
  // A failed selection leaves the query closed: a failure for the copying steps; for the others
  // nothing was selected, so nothing is missing.
  return t.copiarEmMemoria ? origem->Active() : gravadas + recusadas == total;
}

}  // namespace quib
