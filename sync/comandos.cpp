#include "sync/comandos.h"

#include <cmath>

#include "db/bibliotecaDB.h"
#include "db/enlace_escritorio.h"
#include "db/modulos.h"
#include "db/utilitarios.h"
#include "plataforma/ao_sair.h"
#include "plataforma/aplicacao.h"
#include "plataforma/janela.h"
#include "sync/cadastros/catalogo_cadastros.h"
#include "sync/movimentos/catalogo_movimentos.h"
#include "sync/movimentos/sincronizar_movimentos.h"

namespace quib {

namespace {

TMotores gMotores;

Controles& Ctl() { return JanelaAtual().controles; }

bool Receber(const TOpcoesRecebimento& opcoes) {
  return gMotores.receber ? gMotores.receber(opcoes) : ReceberCadastros(opcoes);
}

bool Sincronizar(TDestinoAtualizacao destino, bool filtrarPorData, const TTiposMovimento& tipos, TDateTime data) {
  return gMotores.sincronizar ? gMotores.sincronizar(destino, filtrarPorData, tipos, data)
                              : SincronizarMovimentos(destino, filtrarPorData, tipos, data);
}

// What a command does on every way out: the idle look, then its refresh when it has one. On the
// normal way Concluir runs it and gives the refresh's answer; after an exception the destructor
// runs it, and a refresh that raises in turn is logged there, never thrown.
class TFimDoComando {
 public:
  explicit TFimDoComando(std::function<bool()> atualizar = {}) : atualizar_(std::move(atualizar)) {
    HabilitarTimerS(false);
  }
  TFimDoComando(const TFimDoComando&) = delete;
  TFimDoComando& operator=(const TFimDoComando&) = delete;
  ~TFimDoComando() {
    if (feito_) return;
    try {
      Concluir();
    } catch (const std::exception& e) {
      EventoDeExcecao(e);
    } catch (...) {
    }
  }
  bool Concluir() {
    feito_ = true;
    HabilitarTimerS(true);
    return atualizar_ ? atualizar_() : true;
  }
  // The office first, tried at once: without it the command does nothing, not even its
  // refresh, which would only report the same failure again. True when it may go on.
  bool ExigirEscritorio() {
    auto atualizar = std::move(atualizar_);  // not run when the try fails or raises
    if (!EscritorioAcessivel(TTentativa::Manual)) {
      Concluir();
      return false;
    }
    atualizar_ = std::move(atualizar);
    return true;
  }

 private:
  std::function<bool()> atualizar_;
  bool feito_ = false;
};

// The counts need the office: one lost during the run is reported once, by its link record.
std::function<bool()> Atualizar(TDestinoAtualizacao destino) {
  return [destino] { return EscritorioAcessivel(TTentativa::Automatica) && AtualizarPendentes(destino); };
}

// The kinds as the page's boxes are checked.
TTiposMovimento TiposDasCaixas() {
  Controles& c = Ctl();
  TTiposMovimento tipos{};
  for (int t = 0; t < kQuantidadeTiposMovimento; ++t) tipos[t] = CaixaDoTipo(c, t).checked;
  return tipos;
}

TTiposMovimento Somente(TTipoMovimento tipo) {
  TTiposMovimento tipos{};
  tipos[tipo] = true;
  return tipos;
}

// (F) without the guard: "Confimar" runs it inside its own run.
bool EnviarPendentes(const TTiposMovimento& tipos) {
  TFimDoComando fim(Atualizar(daLojaParaEcritorio));
  if (!fim.ExigirEscritorio()) return false;
  MemTable& pendentes = TabelaPendentes(daLojaParaEcritorio);
  bool ok = true;
  if (pendentes.IsEmpty()) ok = AtualizarPendentes(daLojaParaEcritorio);
  std::vector<TDateTime> datas;
  if (Ctl().cbMovimentoExportarAll.checked) {
    for (pendentes.First(); !pendentes.Eof(); pendentes.Next())
      datas.push_back(pendentes.FieldByName("Data").AsDateTime());
  } else {
    // No pending row: the empty date (30.12.1899), which has nothing to send.
    datas.push_back(pendentes.IsEmpty() ? 0 : pendentes.FieldByName("Data").AsDateTime());
  }
  for (TDateTime data : datas) {
    if (EncerramentoSolicitado()) break;  // the end was requested (a signal): no further date starts
    ok = EnviarMovimentosDaData(data, tipos) && ok;
  }
  return fim.Concluir() && ok;
}

}  // namespace

void HabilitarTimerS(bool pHabilita) {
  Janela& janela = JanelaAtual();
  Controles& c = janela.controles;
  for (Comando* x : {&c.BtnReceberCargaTotal, &c.BtnReceberCargaInicioDoDia, &c.BtnReceberCadastros, &c.BtnVoltar,
                     &c.BtnSincronizarMovimentosExportar, &c.btnMoviReevioConf, &c.SpeedButton5})
    x->enabled = pHabilita;
  c.PnlProgressBar.enabled = !pHabilita;
  janela.InicializarBarrasdePrograsso(false, "", 0, 0);
}

const TMotores& Motores() { return gMotores; }
void DefinirMotores(TMotores motores) { gMotores = std::move(motores); }

Caixa& CaixaDoTipo(Controles& c, int tipo) { return c.*TipoDoCatalogo(tipo).caixa; }

bool EnviarMovimentosDaData(TDateTime data, const TTiposMovimento& tipos) {
  return Sincronizar(daLojaParaEcritorio, true, tipos, data);
}

bool DataDoServidor(TDateTime& data) {
  const bool lida = HoraDoServidor(DmLoja().FDConnection1);
  data = DataSemHora(DataHoraServidor);
  return lida;
}

bool ComandoReceberCadastros() {
  TOcupado ocupado;
  if (!ocupado) return false;
  TFimDoComando fim;
  if (!fim.ExigirEscritorio()) return false;
  TDateTime data;
  bool ok = DataDoServidor(data);
  const Controles& c = Ctl();
  TOpcoesRecebimento o;
  o.SoDeHoje = c.cbImportarSoDeHoje.checked;
  OpcoesDasCaixas(c, o);
  o.Data = data;
  ok = Receber(o) && ok;
  return fim.Concluir() && ok;
}

bool ComandoCargaTotal() {
  TOcupado ocupado;
  if (!ocupado) return false;
  AoSair marcar([] { Ctl().cbImportarSoDeHoje.checked = true; });  // also when the work raised
  TFimDoComando fim;
  if (!fim.ExigirEscritorio()) return false;
  TOpcoesRecebimento o;
  TodosOsCadastros(o);
  o.Data = Hoje();
  bool ok = Receber(o);
  // Employees' receivables come again whole: the driver drops the flag when it ends.
  DmMaster().vReprocessar = true;
  ok = Sincronizar(daEscritorioParaLoja, false, Somente(tmContasAReceberDeFuncionarios), CodificarData(2000, 1, 1)) &&
       ok;
  Ctl().cbImportarSoDeHoje.checked = true;
  return fim.Concluir() && ok;
}

bool ComandoCargaInicioDoDia() {
  TOcupado ocupado;
  if (!ocupado) return false;
  AoSair marcar([] { Ctl().cbImportarSoDeHoje.checked = true; });
  TFimDoComando fim;
  if (!fim.ExigirEscritorio()) return false;
  TOpcoesRecebimento pessoas;
  pessoas.SoDeHoje = true;
  CadastrosDoInicioDoDia(TCargaInicioDoDia::Pessoas, pessoas);
  pessoas.Data = Hoje() - 15;
  bool ok = Receber(pessoas);
  TOpcoesRecebimento catalogo;
  CadastrosDoInicioDoDia(TCargaInicioDoDia::Catalogo, catalogo);
  catalogo.Data = Hoje() - 5;
  if (!EncerramentoSolicitado()) ok = Receber(catalogo) && ok;  // whatever the first one answered
  Ctl().cbImportarSoDeHoje.checked = true;
  return fim.Concluir() && ok;
}

bool ComandoEnviarMovimentos() {
  TOcupado ocupado;
  if (!ocupado) return false;
  TFimDoComando fim(Atualizar(daLojaParaEcritorio));
  if (!fim.ExigirEscritorio()) return false;
  TDateTime data;
  bool ok = DataDoServidor(data);
  const Controles& c = Ctl();
  TTiposMovimento tipos = TiposDasCaixas();
  // Receivables go with "Contas a receber"; the employees' box is not read here.
  tipos[tmContasAReceberDeFuncionarios] = c.cbSicronizarRece01.checked;
  ok = Sincronizar(daLojaParaEcritorio, c.cbSincronizarSoDeHoje.checked, tipos, data) && ok;
  return fim.Concluir() && ok;
}

bool ComandoImportarMovimentos() {
  TOcupado ocupado;
  if (!ocupado) return false;
  TFimDoComando fim(Atualizar(daEscritorioParaLoja));
  if (!fim.ExigirEscritorio()) return false;
  TDateTime data;
  bool ok = DataDoServidor(data);
  const Controles& c = Ctl();
  const bool filtrar = c.cbSincronizarSoDeHoje.checked;
  const TTiposMovimento tipos = TiposDasCaixas();
  bool outros = false;
  for (int t = 0; t < kQuantidadeTiposMovimento; ++t)
    if (t != tmContasAReceberDeFuncionarios && tipos[t]) outros = true;
  if (outros) ok = Sincronizar(daEscritorioParaLoja, filtrar, tipos, data) && ok;
  // With other boxes checked too, employees' receivables are thus received twice.
  if (c.cbSicronizarRece01_ApenasDeFuncionarios.checked)
    ok = Sincronizar(daEscritorioParaLoja, filtrar, Somente(tmContasAReceberDeFuncionarios), data) && ok;
  return fim.Concluir() && ok;
}

bool ComandoEnviarPendentes(const TTiposMovimento& tipos) {
  TOcupado ocupado;
  if (!ocupado) return false;
  return EnviarPendentes(tipos);
}

bool ComandoMostrarMovimentos() {
  TOcupado ocupado;
  if (!ocupado) return false;
  return EscritorioAcessivel(TTentativa::Manual) && AtualizarPendentes(daLojaParaEcritorio);
}

void ComandoVoltar() { HabilitarTimerS(true); }

TResultadoReenvio ConfirmarReenvio(const TTiposMovimento& tipos) {
  TResultadoReenvio r;
  TOcupado ocupado;
  if (!ocupado) return r;
  Controles& c = Ctl();
  AoSair devolver([&todas = c.cbMovimentoExportarAll, marcada = c.cbMovimentoExportarAll.checked] {
    todas.checked = marcada;
  });
  TFimDoComando fim;
  if (!fim.ExigirEscritorio()) return r;
  c.cbMovimentoExportarAll.checked = false;
  const TDateTime data = std::floor(c.edtMoviReenvioData.valor);
  r.liberado = LiberarReenvio(data);
  bool ok = r.liberado;
  if (r.liberado) {
    ok = AtualizarPendentes(daLojaParaEcritorio);
    MemTable& pendentes = TabelaPendentes(daLojaParaEcritorio);
    r.pendente = pendentes.Locate("Data", {fb::Cell(data)});
    if (r.pendente) ok = EnviarPendentes(tipos) && ok;
  }
  r.concluido = fim.Concluir() && ok;
  return r;
}

bool ComandoConfirmarReenvio() { return ConfirmarReenvio().concluido; }

}  // namespace quib
