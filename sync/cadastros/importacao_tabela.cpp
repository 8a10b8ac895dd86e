// Loops A and B, the step transaction and the runner of a declared table.
#include "sync/cadastros/importacao_tabela.h"

#include <stdexcept>

namespace quib {

namespace {

bool ModoEmLote(TModoEscrita m) { return m == TModoEscrita::LoteUpsert || m == TModoEscrita::Substituir; }

// A declaration whose shape and mode disagree is a programming error, not a run failure.
void ConferirDeclaracao(const TTabelaCadastro& t) {
  const bool lote = ModoEmLote(t.modo);
  const bool ok = t.laco == TLaco::A   ? lote && t.regime != TRegime::CommitPorLinha
                  : t.laco == TLaco::B ? !lote && t.regime != TRegime::CommitPorLinha
                                       : !lote && t.regime == TRegime::CommitPorLinha && t.ocupado;
  if (!ok || (t.modo == TModoEscrita::Especial && !t.escreverLinha))
    throw std::logic_error("Declaração de importação incoerente: " + t.tabela);
}

}  // namespace

bool AbrirOrigem(Query& origem, const std::string& sql) { return AbrirSQL(origem, sql, true); }

bool GravarEmLote(const TTabelaCadastro& t, TDestinoAtualizacao pDestino, Dataset& origem, Query& destino) {
  const int total = origem.RecordCount();
  if (t.modo == TModoEscrita::Substituir) {
    auto apagar = CriarQuery(destino.GetConnection(), destino.GetTransaction());
    if (!ExecutarSQL(*apagar, "delete from " + t.tabela)) return false;
  }
  destino.SetSQL(t.modo == TModoEscrita::Substituir ? TextoInsertLote(t.tabela, t.colunas)
                                                     : TextoUpsertLote(t.tabela, t.colunas, t.chaves));
  destino.SetArraySize(total);
  TVinculoLote vinculo(origem, destino, t.colunas);
  int linha = 1;
  for (origem.First(); !origem.Eof(); origem.Next(), ++linha) {
    if (t.exibicao.Mostrar(linha, total)) MostrarPosicao(pDestino, t.titulo, linha, total);
    vinculo.Vincular(linha - 1);
    if (t.aposLinha && !t.aposLinha(origem, destino)) return false;
  }
  const bool ok = ExecutarQuery(destino, total);
  destino.SetArraySize(1);  // the rows were sent; do not keep them
  return ok;
}

bool GravarPorLinha(const TTabelaCadastro& t, TDestinoAtualizacao pDestino, Dataset& origem, Query& destino) {
  const int total = origem.RecordCount();
  int linha = 1;
  for (origem.First(); !origem.Eof(); origem.Next(), ++linha) {
    if (t.exibicao.Mostrar(linha, total)) MostrarPosicao(pDestino, t.titulo, linha, total);
    if (!GravarLinha(t, origem, destino)) return false;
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
  if (!AbrirOrigem(origem, t.origem(f))) {
    if (t.logFinal == TLogFinal::Sempre) {
      OcultarContador();
      RegistrarImportado(t.titulo);
    }
    return true;
  }
  bool ok;
  if (t.modo == TModoEscrita::Substituir && !destino.GetTransaction()) {
    // Emptying and refilling are one unit even without a step transaction.
    TTransacaoDoPasso unidade(destino.GetConnection());
    ok = unidade.Concluir(GravarEmLote(t, f.direcao, origem, unidade.Destino()));
  } else {
    ok = t.laco == TLaco::A ? GravarEmLote(t, f.direcao, origem, destino)
                            : GravarPorLinha(t, f.direcao, origem, destino);
  }
  if (!ok) return false;
  origem.Close();
  destino.Close();
  OcultarContador();
  if (t.logFinal != TLogFinal::Nunca) RegistrarImportado(t.titulo);
  return true;
}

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
  return false;
}

bool ImportarCadastrosEmTransacao(const std::vector<const TTabelaCadastro*>& membros, const TFiltro& f,
                                  Query& pQryEscritorio, Connection& loja, const std::function<bool()>& aposCommit) {
  {
    TTransacaoDoPasso passo(loja);
    bool ok = true;
    for (const TTabelaCadastro* t : membros) {
      ok = ImportarTabela(*t, f, pQryEscritorio, passo.Destino());
      if (!ok) break;
    }
    if (!passo.Concluir(ok)) return false;
  }
  return !aposCommit || aposCommit();
}

}  // namespace quib
