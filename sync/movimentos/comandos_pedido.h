#pragma once
// The target statements of one kind's orders: each prepared once for the whole loop, all inside
// the kind's transaction, values bound as parameters.
#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sync/movimentos/conjunto_sincronizacao.h"

namespace quib {

extern const ListaNomes kColunasPedi01;  // copied from the source row; CodForn comes mapped
extern const ListaNomes kColunasMovi01;

struct TComandosPedido {
  explicit TComandosPedido(TExecucaoTipo& e);
  std::unique_ptr<Query> gravarPedi01, apagarRece01, apagarPaga01, apagarMovi01, inserirMovi01;

  // The whole-order statements (bloco_pedido.h), by item count and type-B rewrite, and the
  // shapes the server would not prepare. Declared types come from the two statements above.
  std::map<std::pair<int, bool>, std::unique_ptr<Query>> blocos;
  std::set<std::pair<int, bool>> blocosRecusados;
  std::vector<std::string> tiposPedi01, tiposMovi01;
  bool semBlocos = false;  // a type without a declaration: every order goes step by step
};

}  // namespace quib
