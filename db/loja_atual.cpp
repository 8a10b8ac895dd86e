#include "db/loja_atual.h"

namespace quib {

namespace {
std::string& Codigo() {
  static std::string codigo;
  return codigo;
}
}  // namespace

const std::string& CodigoLoja() { return Codigo(); }
void DefinirCodigoLoja(std::string codigo) { Codigo() = std::move(codigo); }

}  // namespace quib
