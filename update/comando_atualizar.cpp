/*
 * Runs the update on the calling thread: it checks the manifest against the program's own version,
 * builds a request from the manifest entry and installs it, then turns the outcome into an exit
 * code and one log line.
 */
#include "update/comando_atualizar.h"

#include "plataforma/versao.h"
#include "update/atualizacao.h"

namespace quib {

int ComandoAtualizar(const std::string& urlManifesto, const std::string& pastaPrograma,
                     const std::string& nomePrograma, std::uint64_t limiteBytes) {
  const std::string atual = VersaoDoPrograma();
  VersaoDisponivel versao = VerificarNovaVersao(urlManifesto, nomePrograma, atual);
  if (!versao.disponivel) {
    LogAtualizacao("Atualização: nenhuma versão mais nova que " + atual);
    return 1;
  }
  // Fields go in declaration order, so tempos is default-built and there is no step callback. The
  // cap is the manifest's Tamanho when it has one, else limiteBytes.
  PedidoAtualizacao pedido{nomePrograma, versao.entrada.url, versao.entrada.sha256, pastaPrograma, {}, {},
                           LimiteDoDownload(versao.entrada, limiteBytes)};
  bool atualizado = AtualizarPrograma(pedido, 3);
  LogAtualizacao(atualizado ? "Atualização: versão " + versao.entrada.versao + " instalada em " + pastaPrograma
                            : "Atualização: versão " + versao.entrada.versao + " não instalada");
  return atualizado ? 0 : 1;
}

}  // namespace quib
