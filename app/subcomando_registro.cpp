// `quib01 registro`: what the start-up's store check reads, without starting anything.
#include "app/inicializacao.h"
#include "app/subcomandos.h"
#include "plataforma/janela.h"

namespace quib {

namespace {

int MostrarRegistro() {
  Janela& janela = JanelaAtual();
  const std::string caminho = RegistroVarMEL::CaminhoPadrao();
  janela.AddLog("Registro: " + caminho, false);
  const bool aceito = VerificarRegistroLoja(caminho);
  const ValoresDaLoja& loja = LojaDaInstalacao();
  janela.AddLog("LOJA: " + loja.loja, false);
  janela.AddLog(std::string("UsaBancoOffLine: ") + (loja.offLine ? "1" : "0"), false);
  janela.AddLog(std::string("LJ_CODCLI: ") + (loja.codigoClienteLoja ? "1" : "0"), false);
  return StatusDe(aceito);
}

}  // namespace

Operacao SubcomandoRegistro(const ArgumentosDoSubcomando& argumentos) {
  ExigirSemArgumentos(argumentos);
  return MostrarRegistro;
}

}  // namespace quib
