/*
 * Carries out a TTransferenciaLinhas over an open source selection. Row kinds send each row that
 * does not wait as its own unit. Array kinds bind a batch and try it once; on refusal they roll
 * back and resend the batch row by row through the same single-row path. Every row sent alone
 * passes through EnviarUnidade, which keeps the failing-units registry. A commit and a ledger
 * record follow each successful write, and a false return stops the table.
 */
#include "sync/movimentos/transferencia_linhas.h"

#include "sync/movimentos/convencoes_transferencia.h"

namespace quib {

namespace {

// Without an espera function no row waits.
bool Espera(const TTransferenciaLinhas& t, Dataset& origem) { return t.espera && t.espera(origem); }

// The current row written alone, in the state of a batch try.
TResultadoTentativa EscreverSozinha(const TTransferenciaLinhas& t, Dataset& origem) {
  // Array kinds reuse their statement sized for one row and bound at position 0. A failed bind was
  // already reported, so it interrupts instead of refusing.
  if (!t.array) return t.escrever(origem) ? TResultadoTentativa::Executada : TResultadoTentativa::Recusada;
  t.array->preparar(1);
  if (!t.array->vincular(origem, 0)) return TResultadoTentativa::Interrompida;
  return t.array->executar() ? TResultadoTentativa::Executada : TResultadoTentativa::Recusada;
}

// Each row of the batch a unit that may wait alone: written, committed, recorded.
bool EnviarUmAUm(TExecucaoTipo& e, Query& origem, const TTransferenciaLinhas& t, const TLoteLinhas& lote,
                 bool progresso) {
  for (const int linha : lote) {
    origem.SetRecNo(linha);
    if (progresso) MostrarProgressoLinha(e, t.titulo, origem);
    const TEnvioUnidade r = EnviarUnidade(e, t.unidade(origem), [&] {
      switch (EscreverSozinha(t, origem)) {
        case TResultadoTentativa::Executada: break;
        // An interrupted write stops the loop. A refused one becomes Recusada or Parar, depending
        // on the state of the links and the last error.
        case TResultadoTentativa::Interrompida: DesfazerEscrita(e); return TEnvioUnidade::Parar;
        case TResultadoTentativa::Recusada: DesfazerEscrita(e); return FalhaDaEscrita(e);
      }
      ConfirmarEscrita(e);
      // The row is recorded only after the commit, so a failed record stops the table even though
      // the row is already on the target.
      return t.registrar(origem, {linha}) ? TEnvioUnidade::Enviada : TEnvioUnidade::Parar;
    });
    // A Recusada row lets the loop go on to the next row, and enviada hears only of rows that
    // went.
    if (r == TEnvioUnidade::Parar) return false;
    if (r == TEnvioUnidade::Enviada && t.enviada) t.enviada(origem);
  }
  return true;
}

// A batch bound and executed once; committed and recorded, or refused and sent row by row.
bool EnviarLote(TExecucaoTipo& e, Query& origem, const TTransferenciaLinhas& t, const TLoteLinhas& lote) {
  const TEscritaArray& a = *t.array;
  const int n = static_cast<int>(lote.size());
  a.preparar(n);
  for (int i = 0; i < n; ++i) {
    origem.SetRecNo(lote[i]);
    if (t.progresso) MostrarProgressoLinha(e, t.titulo, origem);
    if (!a.vincular(origem, i)) {
      DesfazerEscrita(e);
      return false;
    }
  }
  switch (a.tentar(n)) {
    case TResultadoTentativa::Executada: break;
    case TResultadoTentativa::Interrompida:  // reported
      DesfazerEscrita(e);
      return false;
    case TResultadoTentativa::Recusada:
      DesfazerEscrita(e);
      // The gauge already moved while binding, so the row-by-row resend runs without it.
      return EnviarUmAUm(e, origem, t, lote, false);
  }
  ConfirmarEscrita(e);
  if (!t.registrar(origem, lote)) return false;
  for (const int linha : lote) {
    origem.SetRecNo(linha);
    // UnidadeEnviada, which counts units and clears registry entries, runs only when sending to
    // the office.
    if (e.destino == daLojaParaEcritorio) UnidadeEnviada(e, t.unidade(origem));
    if (t.enviada) t.enviada(origem);
  }
  return true;
}

// Every row that does not wait, in one batch.
TLoteLinhas LinhasQueNaoEsperam(Query& origem, const TTransferenciaLinhas& t) {
  TLoteLinhas linhas;
  for (origem.First(); !origem.Eof(); origem.Next())
    if (!Espera(t, origem)) linhas.push_back(origem.RecNo());
  return linhas;
}

}  // namespace

bool TransferirLinhas(TExecucaoTipo& e, Query& origem, const TTransferenciaLinhas& t) {
  if (!t.array) {
    // Row kinds: every row its own unit; a row that waits still moves the gauge.
    for (origem.First(); !origem.Eof(); origem.Next()) {
      if (t.progresso) MostrarProgressoLinha(e, t.titulo, origem);
      if (Espera(t, origem)) continue;
      if (!EnviarUmAUm(e, origem, t, {origem.RecNo()}, false)) return false;
    }
    return true;
  }
  // A lotes function may give empty batches, and the default batch is empty when every row waits;
  // either kind of empty batch is skipped.
  const std::vector<TLoteLinhas> lotes = t.lotes ? t.lotes(origem) : std::vector<TLoteLinhas>{LinhasQueNaoEsperam(origem, t)};
  for (const TLoteLinhas& lote : lotes)
    if (!lote.empty() && !EnviarLote(e, origem, t, lote)) return false;
  return true;
}

bool TransferirSelecao(TExecucaoTipo& e, Query& origem, const std::string& sql, const TTransferenciaLinhas& t) {
  MostrarInicioTabela(e, t.titulo);
  switch (AbrirSelecao(origem, sql, true)) {
    case TResultadoSelecao::Falhou: return true;  // logged and counted in the run; the next tables still go
    case TResultadoSelecao::Vazia: return true;
    case TResultadoSelecao::ComLinhas: break;
  }
  if (!TransferirLinhas(e, origem, t)) return false;
  EncerrarTabela(e, origem);
  return true;
}

bool EscreverLinhasDoPedido(TExecucaoTipo& e, Query& origem, const std::string& titulo,
                            const std::function<bool(Dataset&)>& escrever) {
  for (origem.First(); !origem.Eof(); origem.Next()) {
    MostrarProgressoLinha(e, titulo, origem);
    if (!escrever(origem)) return false;
  }
  e.conjunto.QryDestino->Close();
  origem.Close();
  return true;
}

}  // namespace quib
