#include "sync/movimentos/sincronizar_movimentos.h"

#include "db/modulos.h"
#include "plataforma/ao_sair.h"
#include "plataforma/aplicacao.h"
#include "plataforma/parada.h"
#include "plataforma/janela.h"
#include "db/erros_tratados.h"
#include "plataforma/registro_execucoes.h"
#include "sync/movimentos/conjunto_sincronizacao.h"

namespace quib {
namespace {

// A stop request ends the run between two table transfers.
bool ParouAntes(const std::string& label) {
  if (!EncerramentoSolicitado()) return false;
  JanelaAtual().AddLog("Parada solicitada: " + label + " não foi sincronizado", true);
  return true;
}

std::string Quantidade(long long n, const char* singular, const char* plural) {
  return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

}  // namespace

std::string TextoContagemTransferida(const std::string& label, TDestinoAtualizacao destino, int unidades,
                                     long long linhas) {
  const bool enviando = destino == daLojaParaEcritorio;
  return label + ": " + Quantidade(unidades, "unidade", "unidades") + " e " + Quantidade(linhas, "linha", "linhas") +
         (enviando ? (linhas == 1 ? " enviada ao escritório" : " enviadas ao escritório")
                   : (linhas == 1 ? " recebida do escritório" : " recebidas do escritório"));
}

bool SincronizarTipoMovimento(const std::vector<PassoMovimento>& passos, TDestinoAtualizacao destino,
                              bool filtrarPorData, TTipoMovimento tipo, TDateTime data) {
  TMarcaExecucao marca(destino == daLojaParaEcritorio ? UnidadeEnvio(tipo) : UnidadeImportacao(tipo),
                       filtrarPorData ? data : 0);
  ErrosSQLDaUnidade erros(false);  // the run's database errors, for its record; the log gets them as ever
  try {
    const bool ok = TransferirTipo(passos, destino, filtrarPorData, tipo, data, marca);
    if (!ok) marca.Erro(erros.PrimeiraMensagem());
    marca.Concluir(ok);
    return ok;
  } catch (const std::exception& erro) {
    marca.Erro(erro.what());
    throw;
  }
}

bool TransferirTipo(const std::vector<PassoMovimento>& passos, TDestinoAtualizacao destino, bool filtrarPorData,
                    TTipoMovimento tipo, TDateTime data, TMarcaExecucao& marca) {
  auto conjunto = PrepararSincronizacao(destino);
  // The units that did not go close the kind's lines, also when a step stopped it.
  struct NaoEnviados {
    const TConjuntoSincronizacao& conjunto;
    ~NaoEnviados() {
      for (const auto& linha : conjunto.naoEnviados) JanelaAtual().AddLog(linha, false);
    }
  } naoEnviados{*conjunto};
  TExecucaoTipo e{destino, filtrarPorData, tipo, data, DescricaoMovimento(tipo), *conjunto};
  for (const auto& passo : passos) {
    if (!passo.tipos.Contem(tipo)) continue;
    if (ParouAntes(e.label)) return false;
    UnidadeDeTrabalho unidade;  // a stop lets the table's transfer end
    if (!passo.transferir(e) && passo.paraNaFalha) return false;
  }
  conjunto->QryDestino->Close();
  conjunto->QryOrigem1->Close();
  JanelaAtual().InicializarBarrasdePrograsso(true, "", 0, 0);
  JanelaAtual().AddLog(TextoImportado(e.label), false);
  if (destino == daLojaParaEcritorio)  // a send says what went
    JanelaAtual().AddLog(TextoContagemTransferida(e.label, destino, conjunto->unidadesEnviadas, conjunto->linhasEnviadas),
                         false);
  marca.SomarLinhas(conjunto->linhasEnviadas);
  return true;
}

bool SincronizarMovimentos(const std::vector<PassoMovimento>& passos, TDestinoAtualizacao destino,
                           bool filtrarPorData, const TTiposMovimento& tipos, TDateTime data) {
  TDmMaster& master = DmMaster();
  // Whatever the outcome: the progress goes away and the reprocess request is used up.
  AoSair aoSair([&master] {
    JanelaAtual().InicializarBarrasdePrograsso(false, "", 0, 0);
    master.vReprocessar = false;
  });

  if (!LojaEEscritorioDistintos()) return false;
  AbrirTabelaVirtual(*master.cdsClie01LojaToEscritorio, true);
  master.vImportarSoDeHoje = filtrarPorData;
  JanelaAtual().AddLog("Preparar para " + TextoAcaoProgresso(daEscritorioParaLoja, false), true);
  JanelaAtual().SetLblMsgUser("");

  try {
    for (int t = 0; t < kQuantidadeTiposMovimento; ++t) {
      if (!tipos[t]) continue;
      if (!SincronizarTipoMovimento(passos, destino, filtrarPorData, static_cast<TTipoMovimento>(t), data))
        return false;
    }
  } catch (const fb::ErroBanco& erro) {
    // A link lost where no statement of the toolkit catches it (a connect, a commit): the run
    // fails as any other, with the server's message in the log; what was not recorded goes again.
    JanelaAtual().AddLog(erro.what(), true);
    return false;
  }
  JanelaAtual().SetLblMsgUser(TextoAcaoProgresso(destino, true) + " de movimento foi concluída");
  return true;
}

bool SincronizarMovimentos(TDestinoAtualizacao destino, bool filtrarPorData, const TTiposMovimento& tipos,
                           TDateTime data) {
  return SincronizarMovimentos(PassosMovimento(), destino, filtrarPorData, tipos, data);
}

bool SincronizarTipoMovimento(TDestinoAtualizacao destino, bool filtrarPorData, TTipoMovimento tipo,
                              TDateTime data) {
  return SincronizarTipoMovimento(PassosMovimento(), destino, filtrarPorData, tipo, data);
}

}  // namespace quib
