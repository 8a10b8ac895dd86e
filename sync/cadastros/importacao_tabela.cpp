// Loops A and B, the step transaction and the runner of a declared table.
#include "sync/cadastros/importacao_tabela.h"

#include <algorithm>
#include <stdexcept>

namespace quib {

namespace {

bool ModoEmLote(TModoEscrita m) { return m == TModoEscrita::LoteUpsert || m == TModoEscrita::Substituir; }

// Linear search for the first column with that name, or null when none matches. The pointer lives
// as long as the declaration.
const TColuna* AcharColuna(const TColunas& colunas, const std::string& nome) {
  for (const auto& c : colunas.Itens())
    if (c.nome == nome) return &c;
  return nullptr;
}

// A declaration whose shape and mode disagree is a programming error, not a run failure.
void ConferirDeclaracao(const TTabelaCadastro& t) {
  const bool lote = ModoEmLote(t.modo);
  // Example: LinhaUpsert with laco A fails. A needs a batch mode, B a row mode, neither under
  // CommitPorLinha. C needs a row mode, CommitPorLinha and a busy flag.
  bool ok = t.laco == TLaco::A   ? lote && t.regime != TRegime::CommitPorLinha
            : t.laco == TLaco::B ? !lote && t.regime != TRegime::CommitPorLinha
                                 : !lote && t.regime == TRegime::CommitPorLinha && t.ocupado;
  // Mode 4 needs its writer, and some selection must be given.
  ok = ok && (t.modo != TModoEscrita::Especial || t.escreverLinha) && (t.origem || t.origemEmPartes);
  // Emptying the table, or reading in slices, goes with a single selection.
  ok = ok && (!t.origemEmPartes || (t.modo != TModoEscrita::Substituir && t.fatiaEmBytes == 0));
  // ApagarAntes takes the column's bind type from the declared columns, so it must be one of them.
  ok = ok && (t.apagarAntesPor.empty() || (lote && AcharColuna(t.colunas, t.apagarAntesPor)));
  ok = ok && (t.fatiaEmBytes == 0 || (lote && t.modo != TModoEscrita::Substituir));
  // Thrown, not answered as false, so a wrong declaration never passes for an empty import.
  if (!ok) throw std::logic_error("Declaração de importação incoerente: " + t.tabela);
}

// What a member writes besides its batch (the emptying, the delete pass, the slices) is one unit
// with it even without a step transaction.
bool PedeUnidade(const TTabelaCadastro& t) {
  return t.modo == TModoEscrita::Substituir || !t.apagarAntesPor.empty() || t.fatiaEmBytes > 0;
}

enum class TLeitura { NadaAImportar, Gravou, Falhou };

TLeitura SeNaoAbriu(const TTabelaCadastro& t, TResultadoSelecao r) {
  // An empty selection is always nothing to import. A failed one counts as failure only when the
  // declaration asks for it.
  return r == TResultadoSelecao::Falhou && t.falhaNaSelecaoEhFalha ? TLeitura::Falhou : TLeitura::NadaAImportar;
}

bool GravarUmaSelecao(const TTabelaCadastro& t, TDestinoAtualizacao pDestino, Dataset& origem, Query& destino) {
  // Loop C never reaches here, because ImportarTabela throws for it first.
  return t.laco == TLaco::A ? GravarEmLote(t, pDestino, origem, destino) : GravarPorLinha(t, pDestino, origem, destino);
}

// Large rows: the count first, for the display, then the selection a slice at a time.
TLeitura LerEGravarEmFatias(const TTabelaCadastro& t, const TFiltro& f, Query& origem, Query& destino) {
  const std::string sql = t.origem(f);
  int total;
  {
    // The count runs on the source's connection and transaction, in its own scope, so it is freed
    // before the slices open.
    auto contagem = CriarQuery(origem.GetConnection(), origem.GetTransaction());
    const auto r = AbrirSelecao(*contagem, "select count(*)\r\nfrom (\r\n" + sql + "\r\n)", false);
    if (r != TResultadoSelecao::ComLinhas) return SeNaoAbriu(t, r);
    total = contagem->Fields(0).AsInteger();
  }
  // Nothing counted means no slice is opened and nothing is logged.
  if (total == 0) return TLeitura::NadaAImportar;
  constexpr int kLinhasPorFatia = 100000;  // the bytes bound the slice; this only its parameter rows
  auto r = AbrirSelecaoEmFatias(origem, sql, kLinhasPorFatia, t.fatiaEmBytes);
  if (r != TResultadoSelecao::ComLinhas) return SeNaoAbriu(t, r);
  int primeira = 1;
  do {
    // The total shown is at least the last row of this slice. Example: 250 counted, and a slice
    // ending at row 260 shows 260, so the display never runs past its total.
    if (!GravarEmLote(t, f.direcao, origem, destino, primeira, std::max(total, primeira + origem.RecordCount() - 1)))
      return TLeitura::Falhou;
    // Example: slices of 100 rows start at rows 1, 101, 201.
    primeira += origem.RecordCount();
    r = ProximaFatia(origem);
  } while (r == TResultadoSelecao::ComLinhas);
  // A read that breaks off half way fails the whole table.
  return r == TResultadoSelecao::Falhou ? TLeitura::Falhou : TLeitura::Gravou;
}

TLeitura LerEGravar(const TTabelaCadastro& t, const TFiltro& f, Query& origem, Query& destino) {
  if (t.fatiaEmBytes > 0) return LerEGravarEmFatias(t, f, origem, destino);
  // A single selection is treated as a one-part list, so both cases share the loop.
  const std::vector<std::string> partes = t.origemEmPartes ? t.origemEmPartes(f) : std::vector{t.origem(f)};
  bool gravou = false;
  for (const auto& sql : partes) {
    const auto r = AbrirSelecao(origem, sql, true);
    // A part that did not open is skipped unless its failure counts. The parts after it still run.
    if (r != TResultadoSelecao::ComLinhas) {
      if (SeNaoAbriu(t, r) == TLeitura::Falhou) return TLeitura::Falhou;
      continue;
    }
    if (!GravarUmaSelecao(t, f.direcao, origem, destino)) return TLeitura::Falhou;
    gravou = true;
  }
  // Gravou when any part had rows, so the table is logged once.
  return gravou ? TLeitura::Gravou : TLeitura::NadaAImportar;
}

// The delete pass: the selected rows' values of the column, as one array statement.
bool ApagarAntes(const TTabelaCadastro& t, TDestinoAtualizacao pDestino, Dataset& origem, Query& destino,
                 int primeira, int total) {
  // Runs on the destination's connection and transaction, so the deletes share the batch's unit. A
  // value repeated in the source gets one delete row per occurrence.
  const std::string& coluna = t.apagarAntesPor;
  auto apagar = CriarQuery(destino.GetConnection(), destino.GetTransaction());
  apagar->SetSQL("delete\r\nfrom " + t.tabela + "\r\nwhere (" + coluna + "=:" + coluna + ")");
  const int n = origem.RecordCount();
  apagar->SetArraySize(n);
  // AcharColuna cannot be null here, because ConferirDeclaracao required the column to be
  // declared.
  TVinculoLote vinculo(origem, *apagar, TColunas().Mais(AcharColuna(t.colunas, coluna)->tipo, {coluna}));
  int i = 0;
  for (origem.First(); !origem.Eof(); origem.Next(), ++i) {
    if (t.exibicao.Mostrar(primeira + i, total)) MostrarPosicao(pDestino, t.titulo, primeira + i, total);
    vinculo.Vincular(i);
  }
  return ExecutarQuery(*apagar, n);
}

}  // namespace

bool AbrirOrigem(Query& origem, const std::string& sql) { return AbrirSQL(origem, sql, true); }

bool GravarEmLote(const TTabelaCadastro& t, TDestinoAtualizacao pDestino, Dataset& origem, Query& destino,
                  int primeira, int total) {
  // `n` counts the rows the source holds now, a slice or the whole. A negative total falls back to
  // it.
  const int n = origem.RecordCount();
  if (total < 0) total = n;
  // The emptying runs once per call. Combined with slicing it would clear the earlier slices,
  // which ConferirDeclaracao forbids.
  if (t.modo == TModoEscrita::Substituir) {
    auto apagar = CriarQuery(destino.GetConnection(), destino.GetTransaction());
    if (!ExecutarSQL(*apagar, "delete from " + t.tabela)) return false;
  }
  if (!t.apagarAntesPor.empty() && !ApagarAntes(t, pDestino, origem, destino, primeira, total)) return false;
  destino.SetSQL(t.modo == TModoEscrita::Substituir ? TextoInsertLote(t.tabela, t.colunas)
                                                     : TextoUpsertLote(t.tabela, t.colunas, t.chaves));
  destino.SetArraySize(n);
  TVinculoLote vinculo(origem, destino, t.colunas);
  int i = 0;
  for (origem.First(); !origem.Eof(); origem.Next(), ++i) {
    if (t.exibicao.Mostrar(primeira + i, total)) MostrarPosicao(pDestino, t.titulo, primeira + i, total);
    vinculo.Vincular(i);
    // The hook sees the row only bound, not written. Its false stops before the batch runs, and
    // deletes already made are undone only by the enclosing unit's rollback.
    if (t.aposLinha && !t.aposLinha(origem, destino)) return false;
  }
  // Rows deleted just before (the emptying, the delete pass) keep all or nothing: passing over a
  // refused row there would leave the store without the old version of it.
  const bool apagouAntes = t.modo == TModoEscrita::Substituir || !t.apagarAntesPor.empty();
  const bool ok = apagouAntes ? ExecutarQuery(destino, n) : ExecutarSaltandoRecusadas(destino, n).concluido;
  destino.SetArraySize(1);  // the rows were sent; do not keep them
  return ok;
}

// Only Falhou stops the loop; refused rows are skipped. soPrimeiraLinha ends after the first row
// whatever its result.
bool GravarPorLinha(const TTabelaCadastro& t, TDestinoAtualizacao pDestino, Dataset& origem, Query& destino) {
  const int total = origem.RecordCount();
  int linha = 1;
  for (origem.First(); !origem.Eof(); origem.Next(), ++linha) {
    if (t.exibicao.Mostrar(linha, total)) MostrarPosicao(pDestino, t.titulo, linha, total);
    if (GravarLinha(t, origem, destino) == TEscrita::Falhou) return false;
    if (t.soPrimeiraLinha) break;
  }
  return true;
}

TTransacaoDoPasso::TTransacaoDoPasso(Connection& loja)
    : transacao_(CriarTransacao(loja)), destino_(CriarQuery(loja, transacao_.get())) {
  IniciarTransacao(*transacao_);
}

std::unique_ptr<Query> TTransacaoDoPasso::NovaQuery() {
  return CriarQuery(transacao_->GetConnection(), transacao_.get());
}

// Retaining keeps the transaction open for the next member. The argument is returned so callers
// can write `return passo.Concluir(ok)`.
bool TTransacaoDoPasso::Concluir(bool sucesso) {
  if (sucesso)
    transacao_->CommitRetaining();
  else
    transacao_->RollbackRetaining();
  return sucesso;
}

bool ImportarTabela(const TTabelaCadastro& t, const TFiltro& f, Query& origem, Query& destino) {
  ConferirDeclaracao(t);
  if (t.laco == TLaco::C) throw std::logic_error("Laço C pede ImportarComCommitPorLinha: " + t.tabela);
  if (t.mostrarAbrir) MostrarAbrir(f.direcao, t.titulo);
  TLeitura r;
  // A unit is opened only when the declaration needs one and the destination has no transaction
  // yet. Inside a step transaction, the step already covers it.
  if (PedeUnidade(t) && !destino.GetTransaction()) {
    TTransacaoDoPasso unidade(destino.GetConnection());
    r = LerEGravar(t, f, origem, unidade.Destino());
    // Commits on Gravou and on NadaAImportar; rolls back only on Falhou.
    unidade.Concluir(r != TLeitura::Falhou);
  } else {
    r = LerEGravar(t, f, origem, destino);
  }
  if (r == TLeitura::Falhou) return false;
  // With nothing imported the queries stay open. The counter is hidden only when the log is always
  // written.
  if (r == TLeitura::NadaAImportar) {
    if (t.logFinal == TLogFinal::Sempre) {
      OcultarContador();
      RegistrarImportado(t.titulo);
    }
    return true;
  }
  origem.Close();
  destino.Close();
  OcultarContador();
  // Both SeHouveLinhas and Sempre log once rows were written.
  if (t.logFinal != TLogFinal::Nunca) RegistrarImportado(t.titulo);
  return true;
}

TTabelaCadastro TabelaPorLinha(std::string titulo, std::string tabela, const std::string& base, TColunas colunas,
                               std::string chaves, TRegime regime) {
  return {.titulo = std::move(titulo),
          .tabela = std::move(tabela),
          .origem = OrigemFixa(base),
          .colunas = std::move(colunas),
          .chaves = std::move(chaves),
          .modo = TModoEscrita::LinhaUpsert,
          .laco = TLaco::B,
          .regime = regime};
}

// AutoCommit runs on the given queries. TransacaoDoPasso runs as a one-member group on the store
// connection. CommitPorLinha checks the declaration here, then reads its flag from DmMaster
// through the member pointer.
bool ImportarCadastro(const TTabelaCadastro& t, const TFiltro& f, Query& pQryEscritorio, Query& pQryLoja) {
  switch (t.regime) {
    case TRegime::AutoCommit:
      return ImportarTabela(t, f, pQryEscritorio, pQryLoja);
    case TRegime::TransacaoDoPasso:
      return ImportarCadastrosEmTransacao({&t}, f, pQryEscritorio, pQryLoja.GetConnection());
    case TRegime::CommitPorLinha:
      ConferirDeclaracao(t);
      return ImportarComCommitPorLinha(t, f, DmMaster().*t.ocupado, pQryEscritorio.GetConnection(),
                                       pQryLoja.GetConnection());
  }
  // Reached only with a value outside the enumerators.
  return false;
}

bool ImportarCadastrosEmTransacao(const std::vector<const TTabelaCadastro*>& membros, const TFiltro& f,
                                  Query& pQryEscritorio, Connection& loja, const std::function<bool()>& aposCommit) {
  {
    // The inner scope destroys the step transaction before aposCommit runs.
    TTransacaoDoPasso passo(loja);
    bool ok = true;
    for (const TTabelaCadastro* t : membros) {
      ok = ImportarTabela(*t, f, pQryEscritorio, passo.Destino());
      // The first failing member stops the loop; the members after it are not run.
      if (!ok) break;
    }
    // Concluir answers its argument, so false here means the group was rolled back and aposCommit
    // is not called.
    if (!passo.Concluir(ok)) return false;
  }
  return !aposCommit || aposCommit();
}

}  // namespace quib
