#include "app/programa.h"

#include <QMessageBox>
#include <iostream>

#include "app/aplicacao_qt.h"
#include "app/bandeja.h"
#include "app/frm_atual_dad.h"
#include "app/frm_senha.h"
#include "app/inicializacao.h"
#include "app/instancia_unica.h"
#include "app/janela_headless.h"
#include "app/linha_de_comando.h"
#include "app/sinais.h"
#include "db/configuracao_arquivo.h"
#include "plataforma/aplicacao.h"

namespace quib {
namespace {

int ExecutarJanela(TAplicacao& aplicacao) {
  InstanciaUnica instancia;
  if (!instancia.Adquirir()) {
    QMessageBox::information(nullptr, kTituloAplicacao, QString::fromUtf8(kMensagemOutraCopia));
    return 1;
  }
  // Only an accepted close ends the program: a dialog or the small progress window closed while
  // the main window is hidden does not.
  aplicacao.setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(IconeDoPrograma());
  TFrmAtualDad janela;
  InstalarJanela(janela);
  TFrmSenhaN senha(&janela);  // the close-password dialog, for the close sequence
  janela.DefinirSenha(&senha);
  // A start-up that failed with an exception leaves its log line on the window, which opens.
  if (Inicializar() == Inicio::Encerrar) return 1;
  janela.SincronizarControles();
  // The second half of the start-up goes here; for now the window opens on its log page.
  janela.MostrarPagina(TFrmAtualDad::pgPrincipal);
  janela.show();
  EncerrarComSinais(aplicacao);
  EncerrarQuandoSolicitado(aplicacao);
  return aplicacao.exec();
}

int ExecutarSemJanela(TAplicacaoSemJanela& aplicacao) {
  InstanciaUnica instancia;  // held until the port has awaited the update worker
  JanelaHeadless janela(std::cout, std::cerr);
  InstalarJanela(janela);
  if (!instancia.Adquirir()) {
    janela.Aviso(kTituloAplicacao, kMensagemOutraCopia);
    return 1;
  }
  if (Inicializar() != Inicio::Pronto) return 1;
  EncerrarComSinais(aplicacao);
  EncerrarQuandoSolicitado(aplicacao);
  return aplicacao.exec();
}

}  // namespace

Inicio Inicializar(const std::function<void()>& criarModulos) {
  try {
    if (!IniciarPrograma(criarModulos) || EncerramentoSolicitado()) return Inicio::Encerrar;
    LerConfiguracao();
    return Inicio::Pronto;
  } catch (...) {
    TratarExcecaoAtual();
    return Inicio::Falhou;
  }
}

void InstalarJanela(Janela& janela) { DefinirJanela(std::shared_ptr<Janela>(&janela, [](Janela*) {})); }

int ExecutarPrograma(int argc, char** argv) {
  const LinhaDeComando linha = InterpretarLinha(std::vector<std::string>(argv + 1, argv + argc));
  switch (linha.modo) {
    case ModoDeExecucao::Janela: {
      TAplicacao aplicacao(argc, argv);
      return ExecutarJanela(aplicacao);
    }
    case ModoDeExecucao::SemJanela: {
      TAplicacaoSemJanela aplicacao(argc, argv);
      return ExecutarSemJanela(aplicacao);
    }
    case ModoDeExecucao::Subcomando: {
      TAplicacaoSemJanela aplicacao(argc, argv);
      return ExecutarLinhaDeComando(linha, std::cout, std::cerr);
    }
    default:
      return ExecutarLinhaDeComando(linha, std::cout, std::cerr);
  }
}

}  // namespace quib
