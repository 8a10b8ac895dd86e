// `quib01 verificar [--json]`: the self-check (sync/verificacao.h) and the one-copy lock, which
// only the front end holds. Exit 0 when every line passed, 1 otherwise.
#include <iostream>

#include "app/instancia_unica.h"
#include "app/janela_headless.h"
#include "app/programa.h"
#include "app/subcomandos.h"
#include "plataforma/ao_sair.h"
#include "plataforma/janela.h"
#include "sync/verificacao.h"

namespace quib {
namespace {

// Taken and let go at once: a copy that runs is reported, not a failure (the service is meant
// to run); a lock that cannot be used at all is.
LinhaDaVerificacao VerificarOutraCopia() {
  LinhaDaVerificacao l = Item("Outra cópia em execução");
  InstanciaUnica instancia;
  if (instancia.Adquirir()) {
    l.ok = true;
    l.detalhe = "nenhuma (trava " + instancia.Caminho() + ")";
  } else if (instancia.OutraCopia()) {
    l.ok = true;
    l.detalhe = instancia.Recusa() + ": os subcomandos que gravam saem com 3 enquanto ela roda";
  } else {
    l.detalhe = instancia.Recusa();
    l.correcao = "a pasta de travas precisa existir e aceitar gravação de todos (/run/lock, QUIB01_PASTA_TRAVAS)";
  }
  return l;
}

int ExecutarVerificacao(bool json) {
  Janela& janela = JanelaAtual();
  auto* headless = dynamic_cast<JanelaHeadless*>(&janela);
  std::vector<LinhaDaVerificacao> linhas;
  {
    // With --json standard output holds the document alone: log lines go to standard error.
    JanelaHeadless paraErros(std::cerr, std::cerr);
    if (json) InstalarJanela(paraErros);
    AoSair restaurar([&] {
      if (json) InstalarJanela(janela);
    });
    linhas = Verificar();
    linhas.push_back(VerificarOutraCopia());
  }
  const std::string texto = json ? JsonDaVerificacao(linhas) : TextoDaVerificacao(linhas);
  if (headless) headless->Texto(texto.substr(0, texto.size() - 1));
  else janela.AddLog(texto, false);
  for (const auto& l : linhas)
    if (!l.ok) return 1;
  return 0;
}

}  // namespace

Operacao SubcomandoVerificar(const ArgumentosDoSubcomando& argumentos) {
  bool json = false;
  for (const auto& a : argumentos) {
    if (a == "--json") json = true;
    else throw ErroDeUso("opção desconhecida: " + a);
  }
  return [json] { return ExecutarVerificacao(json); };
}

}  // namespace quib
