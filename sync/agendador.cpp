#include "sync/agendador.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "db/enlace_escritorio.h"
#include "plataforma/ao_sair.h"
#include "plataforma/aplicacao.h"
#include "plataforma/janela.h"
#include "sync/cadastros/receber_cadastros.h"
#include "sync/comandos.h"
#include "sync/movimentos/catalogo_movimentos.h"
#include "sync/movimentos/pendentes.h"

namespace quib {

namespace {

// The send counters in the settings' interval order, each with the kind its interval times.
std::array<DefinicaoContador, kContadores> MontarContadores() {
  std::array<DefinicaoContador, kContadores> tabela{};
  static_assert(std::tuple_size_v<std::decay_t<decltype(ChavesIntervalo())>> == kContadoresEnvio);
  for (int c = 0; c < kContadoresEnvio; ++c) {
    const ChaveIntervalo& chave = ChavesIntervalo()[c];
    const TTipoCatalogo* tipo = nullptr;
    for (const TTipoCatalogo& t : CatalogoMovimentos())
      if (t.timer.intervalo && std::string(t.timer.intervalo) == chave.chave) tipo = &t;
    if (!tipo) throw std::logic_error(std::string("Intervalo sem tipo de movimento: ") + chave.chave);
    tabela[c] = {tipo->timer.contador, tipo->timer.rotulo, tipo->timer.prefixo, chave.valor, tipo->tipo, tipo->caixa};
  }
  using C = Controles;
  tabela[ctReceber_Prod01] = {"vTimerReceber_Prod01", &C::LblTimerProd01Import, "Produtos ......: ", nullptr, -1,
                              nullptr};
  tabela[ctReceber_Usuario] = {"vTimerReceber_Usuario", &C::LblTimerUsuarioImport, "Usuarios ......: ", nullptr, -1,
                               nullptr};
  return tabela;
}

}  // namespace

const std::array<DefinicaoContador, kContadores>& DefinicoesContadores() {
  static const std::array<DefinicaoContador, kContadores> tabela = MontarContadores();
  return tabela;
}

long long SegundosDoIntervalo(TDateTime intervalo) { return std::llround(intervalo * 86400.0); }

std::string HoraDoContador(long long segundos) {
  const long long doDia = segundos % 86400;
  char texto[16];
  std::snprintf(texto, sizeof texto, "%02lld:%02lld:%02lld", doDia / 3600, doDia / 60 % 60, doDia % 60);
  return texto;
}

void TAgendador::Incrementar(TContador c) {
  ++segundos_[c];
  const DefinicaoContador& d = DefinicoesContadores()[c];
  if (d.rotulo) (JanelaAtual().controles.*d.rotulo).texto = d.prefixo + HoraDoContador(segundos_[c]);
}

void TAgendador::Zerar(TContador c) {
  segundos_[c] = 0;
  Incrementar(c);
}

void TAgendador::DefinirIntervalosReceber(long long prod01, long long usuario) {
  intervaloProd01_ = prod01;
  intervaloUsuario_ = usuario;
}

void TAgendador::Reiniciar() { *this = TAgendador{}; }

void TAgendador::Tick() {
  // A tick let through while a tick works only counts: the send counters move, nothing starts.
  const bool aninhado = emTick_;
  emTick_ = true;
  AoSair fim([this, aninhado] { emTick_ = aninhado; });
  const auto proteger = [](void (TAgendador::*timer)(), TAgendador& a) {
    try {
      (a.*timer)();
    } catch (const std::exception& e) {
      EventoDeExcecao(e);
    } catch (...) {
      JanelaAtual().AddLog("Erro desconhecido", false);
    }
  };
  if (TimerEnviarAtivo) proteger(&TAgendador::TickEnviar, *this);
  if (TimerImportaDemaisCadastrosAtivo && !aninhado) proteger(&TAgendador::TickImportaDemaisCadastros, *this);
}

void TAgendador::TickEnviar() {
  if (!Configuracao().EnviarAtivado) return;
  for (int c = 0; c < kContadoresEnvio; ++c) Incrementar(static_cast<TContador>(c));
  // Never a second synchronization inside a running operation, timed or commanded: the counters
  // go on, and what fell due meanwhile is sent at the first tick after it.
  if (TOcupado::Ocupado() || !JanelaAtual().controles.BtnReceberCadastros.enabled) return;
  TOcupado ocupado;
  if (!ocupado) return;
  const Controles& tela = JanelaAtual().controles;
  TEnviosDevidos devidos{};
  bool algum = false;
  for (int c = 0; c < kContadoresEnvio; ++c) {
    const DefinicaoContador& d = DefinicoesContadores()[c];
    devidos[c] = segundos_[c] >= SegundosDoIntervalo(Configuracao().*d.intervalo) && (tela.*d.portao).enabled;
    algum = algum || devidos[c];
  }
  if (!algum) return;
  // The office away: the due kinds stay due and wait for it, tried again after a pause.
  if (!EscritorioAcessivel(TTentativa::Automatica)) {
    for (int c = 0; c < kContadoresEnvio; ++c)
      if (devidos[c]) EnlaceEscritorio().AnotarEnvioAguardando(c);
    return;
  }
  // An error that leaves the refresh or a send skips the resets: the due kinds stay due.
  if (AtualizarPendentes(daLojaParaEcritorio)) {
    MemTable& pendentes = TabelaPendentes(daLojaParaEcritorio);
    std::vector<TDateTime> datas;
    for (pendentes.First(); !pendentes.Eof(); pendentes.Next())
      datas.push_back(pendentes.FieldByName("Data").AsDateTime());
    for (TDateTime data : datas) {
      if (EncerramentoSolicitado()) break;  // the end was requested: no further date starts
      EnviarMovimentosProgramados(data, devidos);
    }
  }
  for (int c = 0; c < kContadoresEnvio; ++c)
    if (devidos[c]) Zerar(static_cast<TContador>(c));
}

void TAgendador::TickImportaDemaisCadastros() {
  if (!JanelaAtual().controles.BtnReceberCadastros.enabled) return;  // an operation is running
  TOcupado ocupado;  // a timed send leaves the commands enabled: the guard tells
  if (!ocupado) return;
  Incrementar(ctReceber_Prod01);
  Incrementar(ctReceber_Usuario);
  const bool produtos = segundos_[ctReceber_Prod01] >= intervaloProd01_;
  const bool usuarios = segundos_[ctReceber_Usuario] >= intervaloUsuario_;
  if (!produtos && !usuarios) return;
  // A failed receive waits a full interval, however it failed.
  AoSair zerar([this, produtos, usuarios] {
    if (produtos) Zerar(ctReceber_Prod01);
    if (usuarios) Zerar(ctReceber_Usuario);
  });
  if (!EscritorioAcessivel(TTentativa::Automatica)) return;  // the office away: as a failed receive
  ReceberCadastrosPeriodico(produtos, usuarios);
}

TAgendador& Agendador() {
  static TAgendador agendador;
  return agendador;
}

TTiposMovimento TiposDevidos(const TEnviosDevidos& devidos) {
  TTiposMovimento tipos{};
  for (int c = 0; c < kContadoresEnvio; ++c)
    if (devidos[c]) tipos[DefinicoesContadores()[c].tipo] = true;
  return tipos;
}

bool EnviarMovimentosProgramados(TDateTime pData, const TEnviosDevidos& devidos) {
  return EnviarMovimentosDaData(pData, TiposDevidos(devidos));
}

bool ReceberCadastrosPeriodico(bool pProdutos, bool pUsuarios) {
  HabilitarTimerS(false);
  AoSair reabilitar([] { HabilitarTimerS(true); });
  TOpcoesRecebimento opcoes;
  opcoes.SoDeHoje = true;
  opcoes.Vend01 = true;
  opcoes.Usuario = pUsuarios;
  opcoes.Prod01 = pProdutos;
  opcoes.Qtda01 = pProdutos;
  opcoes.Data = Hoje();
  return ReceberCadastros(opcoes);
}

}  // namespace quib
