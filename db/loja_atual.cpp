/*
 * Keeps the store code and the customer-code switch as function-local statics, so each is created
 * on first use. The setters overwrite them and the getters read them.
 */
#include "db/loja_atual.h"

namespace quib {

namespace {
std::string& Codigo() {
  static std::string codigo;
  return codigo;
}
bool& ClienteComLoja() {
  static bool comLoja = false;
  return comLoja;
}
}  // namespace

const std::string& CodigoLoja() { return Codigo(); }
void DefinirCodigoLoja(std::string codigo) { Codigo() = std::move(codigo); }

bool CodigoClienteComLoja() { return ClienteComLoja(); }
void DefinirCodigoClienteComLoja(bool comLoja) { ClienteComLoja() = comLoja; }

}  // namespace quib
