// The customer transfer: counts its selection, then writes the customers one by one, each
// committed by itself.
#include "sync/cadastros/clie01.h"

#include <optional>

#include "db/modulos.h"
#include "plataforma/janela.h"
#include "plataforma/ocupado.h"
#include "sync/cadastros/importacao_tabela.h"
#include "sync/cadastros/sql_origem.h"
#include "sync/transferencia/conjunto_sincronizacao.h"

namespace quib {

std::string TextoSelectCountClie01(const std::string& pSelecao) {
  return "select count(*) as QtReg from (" + pSelecao + ")";
}

namespace {

// How many customers the selection holds; nullopt when the count cannot be read (an unread count
// is not a zero).
std::optional<long long> ContarClie01(Query& origem, const std::string& selecao) {
  JanelaAtual().InicializarBarrasdePrograsso(true, std::string("Importando count.") + kTituloClie01 + " [ ABRIR ]",
                                             -1, 100);
  switch (AbrirSelecao(origem, TextoSelectCountClie01(selecao), true)) {
    case TResultadoSelecao::Falhou: return std::nullopt;
    case TResultadoSelecao::Vazia: return std::nullopt;  // a count always has its row
    case TResultadoSelecao::ComLinhas: break;
  }
  const long long total = origem.FieldByName("QtReg").AsLargeInt();
  origem.Close();
  return total;
}

}  // namespace

bool ImportarClie01(TDestinoAtualizacao pDestino, std::string& pCodClie) {
  TDmMaster& master = DmMaster();
  // Everything runs on one thread: a flag held now belongs to a transfer further up this very
  // call chain (a send tick during the customer groups), which cannot end while we wait.
  if (master.vClie01_Ocupado) {
    JanelaAtual().AddLog(std::string(kTituloClie01) + " em uso por outra transferência: cliente " + pCodClie +
                             " não transferido",
                         false);
    return false;
  }
  if (!master.vClie01_V && pCodClie.empty()) return true;

  TOcupado ocupado(master.vClie01_Ocupado);  // cleared on every way out
  auto conjunto = PrepararSincronizacao(pDestino);
  Query& origem = *conjunto->QryOrigem1;
  Query& destino = *conjunto->QryDestino;
  Transaction& transacao = *conjunto->Transacao;

  const std::string selecao = SqlSelectClie01(pDestino, master.vImportarSoDeHoje, "", pCodClie, master.vData);
  const std::optional<long long> contados = ContarClie01(origem, selecao);
  if (!contados) return false;
  const long long total = *contados;
  if (total == 0) return true;

  MostrarAbrir(pDestino, kTituloClie01);
  if (AbrirSelecao(origem, selecao, false) == TResultadoSelecao::Falhou) return false;
  IniciarTransacao(transacao);
  // The run's customers go on past one the target refuses; a single one asked for is that one.
  const bool selecaoDaCarga = pCodClie.empty();
  long long gravados = 0, recusados = 0;
  for (origem.First(); !origem.Eof();) {
    MostrarPosicao(pDestino, kTituloClie01, static_cast<int>(gravados + recusados + 1), static_cast<int>(total));
    std::string codigo;
    switch (ImportarClie01Registro(pDestino, origem, destino, codigo)) {
      case TEscrita::Gravada:
        pCodClie = codigo;
        ++gravados;
        break;
      case TEscrita::Recusada:
        transacao.RollbackRetaining();
        if (!selecaoDaCarga) return false;
        ++recusados;
        break;
      case TEscrita::Falhou:
        transacao.RollbackRetaining();
        return false;
    }
    origem.Next();
    // The last customer is committed by the real commit below: one round trip less per transfer.
    if (!origem.Eof()) transacao.CommitRetaining();
  }
  transacao.Commit();  // a real commit ends the chain of retaining ones

  OcultarContador();
  if (gravados > 0) RegistrarImportado(kTituloClie01);
  return gravados + recusados == total;
}

}  // namespace quib
