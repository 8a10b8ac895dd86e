#pragma once
// The table transfers each movement kind runs, in order.
#include <initializer_list>
#include <vector>

#include "sync/movimentos/conjunto_sincronizacao.h"

namespace quib {

// A set of kinds, written as {tmVenda, tmVales}.
class ConjuntoTipos {
 public:
  constexpr ConjuntoTipos(std::initializer_list<TTipoMovimento> tipos) {
    for (auto t : tipos) bits_ |= 1u << t;
  }
  constexpr bool Contem(TTipoMovimento t) const { return (bits_ >> t) & 1u; }

 private:
  unsigned bits_ = 0;
};

struct PassoMovimento {
  ConjuntoTipos tipos;
  bool (*transferir)(TExecucaoTipo&);
  bool paraNaFalha;  // false: the worker goes on whatever the step returns
};

const std::vector<PassoMovimento>& PassosMovimento();

}  // namespace quib
