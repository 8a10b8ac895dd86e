#include "app/subcomandos.h"

namespace quib {

// One line per subcommand: name, options, description, handler[, false when it needs no start-up].
const std::vector<Subcomando>& Subcomandos() {
  static const std::vector<Subcomando> tabela = {
      {"registro", "", "mostra os valores da loja no registro da instalação", SubcomandoRegistro, false},
  };
  return tabela;
}

const Subcomando* ProcurarSubcomando(const std::string& nome) {
  for (const auto& s : Subcomandos())
    if (s.nome == nome) return &s;
  return nullptr;
}

void ExigirSemArgumentos(const ArgumentosDoSubcomando& argumentos) {
  if (!argumentos.empty()) throw ErroDeUso("argumento inesperado: " + argumentos.front());
}

}  // namespace quib
