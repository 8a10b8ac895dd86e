#include "app/inicio_tarefas.h"

#include <chrono>

#include "db/configuracao_arquivo.h"
#include "db/configuracao_instalacao.h"
#include "db/loja_atual.h"
#include "db/modulos.h"
#include "db/parametros_loja.h"
#include "plataforma/aplicacao.h"
#include "plataforma/espera.h"
#include "plataforma/janela.h"
#include "plataforma/registro_execucoes.h"
#include "sync/agendador.h"
#include "sync/cadastros/sql_origem.h"
#include "sync/comandos.h"
#include "update/atualizacao.h"
#include "update/manifesto.h"

namespace quib {
namespace {

void Chamar(const std::function<void()>& f) {
  if (f) f();
}

// A job that raises is logged; the start-up goes on with the next one.
void Tarefa(const char* nome, bool (*comando)()) {
  if (EncerramentoSolicitado()) return;
  TMarcaExecucao marca(std::string("inicio/") + nome);
  try {
    marca.Concluir(comando());
  } catch (const std::exception& e) {
    marca.Erro(e.what());
    EventoDeExcecao(e);
  } catch (...) {
    JanelaAtual().AddLog("Erro desconhecido", false);
  }
}

bool EnviarPendentesNoInicio() { return ComandoEnviarPendentes(); }

void TarefasDeInicio() {
  const TConfiguracao& config = Configuracao();
  const bool receber = config.ReceberAtivado && config.ReceberCargaDiaIniPrg;
  const bool enviar = config.EnviarAtivado && config.EnviarMovIniPrg;
  if (receber && enviar) Esperar(std::chrono::milliseconds(kEsperaTarefasMs));
  if (receber) Tarefa("carga-inicio-dia", ComandoCargaInicioDoDia);
  if (enviar) Tarefa("enviar-pendentes", EnviarPendentesNoInicio);
}

}  // namespace

void ConcluirInicializacao(const GanchosDeInicio& ganchos) {
  TAgendador& agendador = Agendador();
  // 1-2: the configuration file was read into memory and onto the page by the shared start-up.
  agendador.PararTimers();
  // 3-4
  agendador.DefinirIntervalosReceber(kSegundosProd01, kSegundosUsuario);
  agendador.IniciarTimers();
  TimerCadastroProd01Zerar();
  TimerCadastroUsuarioZerar();

  // 5
  if (CarregarConfiguracaoInstalacao()) {
    CarregarParametrosLoja(DmLoja().FDConnection1, CodigoLoja());
    // The manifest is read on the update's worker: the start-up goes on at once.
    IniciarVerificacaoDeAtualizacao("Quib01", OrigemDaInstalacao());
  }

  // 6
  JanelaAtual().controles.edtMoviReenvioData.valor = Hoje() - 1;
  if (ganchos.limparLog) {
    ganchos.limparLog();
    // A settings file that could not be taken stays on the operator's screen.
    RelatarProblemasDaConfiguracao();
  }
  if (ganchos.mostrarPagina) ganchos.mostrarPagina(kPaginaPrincipal);
  HabilitarTimerS(true);

  // 7
  if (DmLoja().BancoLimpo()) {
    Chamar(ganchos.mostrarJanela);
    if (ganchos.mostrarPagina) ganchos.mostrarPagina(kPaginaReceberCadastros);
  } else {
    Chamar(ganchos.minimizarParaBandeja);
    DmMaster().LojaParam01(SqlOrigem.Param01);
    TarefasDeInicio();
  }

  // 8
  DmMaster().LojaParam01(SqlOrigem.Param01);
}

}  // namespace quib
