#pragma once
// The import steps of a receive, in order.
#include <vector>

#include "sync/cadastros/receber_cadastros.h"

namespace quib {

struct PassoRecebimento {
  int ordem;
  const char* nome;
  bool (*rodaQuando)(const TOpcoesRecebimento&);
  bool (*importar)(const TOpcoesRecebimento&);
};

const std::vector<PassoRecebimento>& PassosRecebimento();

}  // namespace quib
