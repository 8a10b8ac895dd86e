/*
 * Builds and tears down the query set of one transfer and hands out statements prepared once per
 * run. The direction decides which connection is the source and which the target. The ledger
 * queries sit on fixed databases whatever the direction.
 */
#include "sync/transferencia/conjunto_sincronizacao.h"

#include "db/modulos.h"

namespace quib {

std::unique_ptr<TConjuntoSincronizacao> PrepararSincronizacao(TDestinoAtualizacao destino) {
  Connection& loja = DmLoja().FDConnection1;
  Connection& escritorio = DmEscritorio().FDConnection1;
  const bool enviando = destino == daLojaParaEcritorio;
  auto c = std::make_unique<TConjuntoSincronizacao>(enviando ? loja : escritorio, enviando ? escritorio : loja);
  loja.EnsureConnected();
  escritorio.EnsureConnected();
  c->QryOrigem1 = CriarQuery(c->origem);
  c->QryOrigem2 = CriarQuery(c->origem);
  c->QryOrigem3 = CriarQuery(c->origem);
  c->Transacao = CriarTransacao(c->destino);
  c->QryDestino = CriarQuery(c->destino, c->Transacao.get());
  c->QryLedgerLoja = CriarQuery(loja);
  c->QryLedgerEscritorio = CriarQuery(escritorio);
  IniciarTransacao(*c->Transacao);
  return c;
}

Query& PreparadaNoDestino(TConjuntoSincronizacao& conjunto, const std::string& sql) {
  // The first request for a text inserts an empty entry, which is then filled; later requests for
  // that text return the same query.
  auto& q = conjunto.preparadasNoDestino[sql];
  if (!q) {
    q = CriarQuery(conjunto.destino, conjunto.Transacao.get());
    q->SetSQL(sql);
  }
  return *q;
}

void EncerrarSincronizacao(std::unique_ptr<TConjuntoSincronizacao>& conjunto) { conjunto.reset(); }

}  // namespace quib
