#include "app/programa.h"

#include <QMessageBox>
#include <QTimer>
#include <unistd.h>
#include <iostream>
#include <optional>

#include "app/aplicacao_qt.h"
#include "app/bandeja.h"
#include "app/estado_servico.h"
#include "app/frm_atual_dad.h"
#include "app/frm_senha.h"
#include "app/inicializacao.h"
#include "app/inicio_tarefas.h"
#include "app/instancia_unica.h"
#include "app/janela_headless.h"
#include "app/linha_de_comando.h"
#include "app/sem_tela.h"
#include "app/sinais.h"
#include "app/titulo_aplicacao.h"
#include "db/configuracao_arquivo.h"
#include "db/configuracao_estado.h"
#include "plataforma/aplicacao.h"
#include "plataforma/arquivo_log.h"
#include "plataforma/pasta_dados.h"
#include "plataforma/parada.h"
#include "plataforma/versao.h"
#include "sync/agendador.h"
#include "update/atualizacao.h"

namespace quib {
namespace {

// The status settings first: the log file then has every line of the start-up.
void PrepararEstadoELog() {
  ConfiguracaoEstado() = LerConfiguracaoEstado(CaminhoConfiguracao());
  ArquivoDeLog().Configurar(ArquivoNaPastaDados("Log"), ConfiguracaoEstado().DiasDeLog);
}


// The second half of the start-up under the exception event: an error leaves it where it was
// (at step 5 the rest is skipped), the timers already running.
void ConcluirSobEventoDeExcecao(const GanchosDeInicio& ganchos) {
  try {
    ConcluirInicializacao(ganchos);
  } catch (...) {
    TratarExcecaoAtual();
  }
}

// Both timers tick once a second on the main thread until the loop ends.
void IniciarRelogioDoAgendador(QCoreApplication& aplicacao, const std::function<void()>& depois = {}) {
  auto* relogio = new QTimer(&aplicacao);
  QObject::connect(relogio, &QTimer::timeout, &aplicacao, [depois] {
    ConferirSinais();
    TickDoEstado();
    Agendador().Tick();
    if (depois) depois();
  });
  relogio->start(1000);
}

// No timer starts anything once the loop has ended; the update worker is awaited by the port.
int Terminar(int status) {
  Agendador().PararTimers();
  PararEstadoDoServico();
  return status;
}

int ExecutarJanela(TAplicacao& aplicacao, std::optional<int> portaEstado) {
  InstanciaUnica instancia;
  if (!instancia.Adquirir()) {
    QMessageBox::information(nullptr, kTituloAplicacao, QString::fromStdString(instancia.Recusa()));
    return instancia.StatusDaRecusa();
  }
  DefinirTituloDaAplicacao();  // after the look for a running copy, as that looks for the title
  // Only an accepted close ends the program: a dialog or the small progress window closed while
  // the main window is hidden does not.
  aplicacao.setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(IconeDoPrograma());
  TFrmAtualDad janela;
  InstalarJanela(janela);
  TFrmSenhaN senha(&janela);  // the close-password dialog, for the close sequence
  janela.DefinirSenha(&senha);
  // A start-up that failed with an exception leaves its log line on the window, which opens.
  const Inicio inicio = Inicializar();
  if (inicio == Inicio::Encerrar) return 1;
  EncerrarComSinais(aplicacao);
  EncerrarQuandoSolicitado(aplicacao);
  if (inicio == Inicio::Pronto) ConcluirSobEventoDeExcecao(janela.Ganchos());
  janela.SincronizarControles();
  if (EncerramentoSolicitado()) return Terminar(SinalRecebido() ? 0 : 1);
  // Shown unless the start-up went to the notification area.
  if (!janela.isVisible() && !janela.Bandeja().IconeVisivel()) janela.show();
  AoMudarEstado([&janela](const TEstadoLoja& estado) { janela.MostrarEstado(estado); });
  if (auto* config = janela.findChild<TPaginaConfiguracao*>()) config->MostrarConfiguracaoEstado();
  IniciarEstadoDoServico(portaEstado);
  IniciarRelogioDoAgendador(aplicacao, [&janela] { janela.SincronizarControles(); });
  return Terminar(aplicacao.exec());
}

int ExecutarSemJanela(TAplicacaoSemJanela& aplicacao, std::optional<int> portaEstado) {
  InstanciaUnica instancia;  // held until the port has awaited the update worker
  JanelaHeadless janela(std::cout, std::cerr);
  InstalarJanela(janela);
  if (!instancia.Adquirir()) {
    janela.Aviso(kTituloAplicacao, instancia.Recusa());
    return instancia.StatusDaRecusa();
  }
  PrepararEstadoELog();
  janela.AddLog("Quib01 " + VersaoDoPrograma() + " iniciado sem janela (pid " + std::to_string(getpid()) + ")", false);
  struct Fim {
    JanelaHeadless& janela;
    ~Fim() { janela.AddLog("Quib01 encerrado", false); }
  } fim{janela};
  if (Inicializar() != Inicio::Pronto) return 1;
  EncerrarComSinais(aplicacao);  // before the start-up jobs
  EncerrarQuandoSolicitado(aplicacao);
  ConcluirSobEventoDeExcecao({});
  if (EncerramentoSolicitado()) return Terminar(SinalRecebido() ? 0 : 1);
  IniciarEstadoDoServico(portaEstado);
  IniciarRelogioDoAgendador(aplicacao);
  const int status = aplicacao.exec();
  // A signal is a normal end; an end the installation asked for is not.
  return Terminar(SinalRecebido() ? 0 : EncerramentoSolicitado() ? 1 : status);
}

}  // namespace

Inicio Inicializar(const std::function<void()>& criarModulos) {
  PrepararEstadoELog();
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
  // Before anything can connect: the database client then chains to these handlers.
  InstalarSinaisDeParada();
  const LinhaDeComando linha = InterpretarLinha(std::vector<std::string>(argv + 1, argv + argc));
  switch (linha.modo) {
    case ModoDeExecucao::Janela: {
      std::optional<GuardaSemTela> semTela(std::in_place);
      TAplicacao aplicacao(argc, argv);
      semTela.reset();
      return ExecutarJanela(aplicacao, linha.portaEstado);
    }
    case ModoDeExecucao::SemJanela: {
      TAplicacaoSemJanela aplicacao(argc, argv);
      return ExecutarSemJanela(aplicacao, linha.portaEstado);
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
