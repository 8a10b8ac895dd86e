/*
 * Decides what becomes of one unit's write, and keeps the failing-units registry, the unit count
 * and the not-sent lines in step with the outcome. EnviarUnidade wraps the caller's write.
 * UnidadeEnviada is the shared success path, also called directly for rows that went in a batch.
 */
#include "sync/movimentos/unidade_envio.h"

#include "db/erros_tratados.h"
#include "plataforma/janela.h"
#include "sync/movimentos/falhas_envio.h"

namespace quib {

TEnvioUnidade FalhaDaEscrita(const TExecucaoTipo& e) {
  const bool ligados = e.conjunto.origem.Connected() && e.conjunto.destino.Connected();
  return ligados && !UltimoErroFoiBloqueio() ? TEnvioUnidade::Recusada : TEnvioUnidade::Parar;
}

void UnidadeEnviada(TExecucaoTipo& e, const TUnidadeEnvio& u) {
  e.conjunto.unidadesEnviadas++;
  const int tentativas = FalhasDeEnvio().Enviada(u.tabela, u.chave);
  // Enviada gives how many earlier attempts the registry held. With 3, the log reads "Vale 42
  // enviado; recusado nas 3 tentativas anteriores"; with 0 nothing is logged.
  if (tentativas == 0) return;
  JanelaAtual().AddLog(u.nome + (u.feminino ? " enviada; recusada" : " enviado; recusado") + " nas " +
                           std::to_string(tentativas) + " tentativas anteriores",
                       false);
}

TEnvioUnidade EnviarUnidade(TExecucaoTipo& e, const TUnidadeEnvio& u, const std::function<TEnvioUnidade()>& enviar) {
  if (e.destino != daLojaParaEcritorio) {  // receiving still stops at the first unit that fails
    const TEnvioUnidade r = enviar();
    return r == TEnvioUnidade::Recusada ? TEnvioUnidade::Parar : r;
  }
  TRegistroFalhas& falhas = FalhasDeEnvio();
  const TFalhaUnidade* antes = falhas.Procurar(u.tabela, u.chave);
  // The error collector is told whether this unit's failure was already reported in this process.
  ErrosSQLDaUnidade erros(antes && antes->relatadaNesteProcesso);
  const TEnvioUnidade r = enviar();
  switch (r) {
    case TEnvioUnidade::Enviada:
      erros.Liberar();  // a handled refusal on the way
      UnidadeEnviada(e, u);
      break;
    case TEnvioUnidade::Recusada: {
      const std::string erro =
          erros.UltimaMensagem().empty() ? "sem mensagem do banco (ver o log)" : erros.UltimaMensagem();
      // A not-sent line is added, and the collected errors released, only when Falhou answers
      // true.
      if (falhas.Falhou(u.tabela, u.chave, u.data, erro)) {
        erros.Liberar();
        e.conjunto.naoEnviados.push_back(u.nome + (u.feminino ? " não enviada: " : " não enviado: ") +
                                         MensagemEmUmaLinha(erro));
      }
      break;
    }
    case TEnvioUnidade::Parar: erros.Liberar(); break;
  }
  return r;
}

}  // namespace quib
