#include "app/subcomandos.h"

#include "sync/movimentos/comando_movimentos.h"
#include "update/atualizacao.h"
#include "update/comando_atualizar.h"
#include "update/manifesto.h"

namespace quib {

// One line per subcommand: name, options, description, handler[, false when it needs no start-up].
const std::vector<Subcomando>& Subcomandos() {
  static const std::vector<Subcomando> tabela = {
      {"registro", "", "mostra os valores da loja no registro da instalação", SubcomandoRegistro, false},
      {"enviar", "[--data dd.mm.aaaa] [--todas-as-datas] [--tipos n,n,...]",
       "envia os movimentos da loja ao escritório", SubcomandoEnviar},
      {"importar-movimentos", "[--data dd.mm.aaaa] [--todas-as-datas] [--tipos n,n,...]",
       "recebe os movimentos que o escritório guarda para a loja", SubcomandoImportarMovimentos},
      {"atualizar", "", "baixa e instala a versão mais nova, quando houver", SubcomandoAtualizar, false},
  };
  return tabela;
}

const Subcomando* ProcurarSubcomando(const std::string& nome) {
  for (const auto& s : Subcomandos())
    if (s.nome == nome) return &s;
  return nullptr;
}

int SubcomandoEnviar(const ArgumentosDoSubcomando& argumentos) {
  return ComandoMovimentos(daLojaParaEcritorio, argumentos);
}

int SubcomandoImportarMovimentos(const ArgumentosDoSubcomando& argumentos) {
  return ComandoMovimentos(daEscritorioParaLoja, argumentos);
}

int SubcomandoAtualizar(const ArgumentosDoSubcomando& argumentos) {
  ExigirSemArgumentos(argumentos);
  return ComandoAtualizar(UrlDoManifesto(), PastaDoPrograma().string(), "Quib01");
}

void ExigirSemArgumentos(const ArgumentosDoSubcomando& argumentos) {
  if (!argumentos.empty()) throw ErroDeUso("argumento inesperado: " + argumentos.front());
}

}  // namespace quib
