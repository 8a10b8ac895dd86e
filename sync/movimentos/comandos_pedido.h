#pragma once
// The target statements of one kind's orders: each prepared once for the whole loop, all inside
// the kind's transaction, values bound as parameters.
#include <memory>

#include "sync/movimentos/conjunto_sincronizacao.h"

namespace quib {

extern const ListaNomes kColunasPedi01;  // copied from the source row; CodForn comes mapped
extern const ListaNomes kColunasMovi01;

struct TComandosPedido {
  explicit TComandosPedido(TExecucaoTipo& e);
  std::unique_ptr<Query> gravarPedi01, apagarRece01, apagarPaga01, apagarMovi01, inserirMovi01;
};

}  // namespace quib
