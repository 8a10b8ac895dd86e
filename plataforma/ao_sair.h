#pragma once
// Runs an action when the scope ends, on every way out (return or exception): the one-off undo
// of something done for the length of a block. Cancelar() keeps the action from running.
#include <utility>

namespace quib {

template <typename Acao>
class AoSair {
 public:
  explicit AoSair(Acao acao) : acao_(std::move(acao)) {}
  ~AoSair() {
    if (ativo_) acao_();
  }
  AoSair(const AoSair&) = delete;
  AoSair& operator=(const AoSair&) = delete;

  void Cancelar() { ativo_ = false; }

 private:
  Acao acao_;
  bool ativo_ = true;
};

}  // namespace quib
