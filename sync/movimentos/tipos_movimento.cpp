/*
 * Answers questions about the movement kinds from the catalog table: a kind's display name, the
 * kind flags of a one-date send, and the kind of an order code.
 */
#include "sync/movimentos/tipos_movimento.h"

#include <stdexcept>

#include "sync/movimentos/catalogo_movimentos.h"

namespace quib {

std::string DescricaoMovimento(int tipo) {
  const char* nome = tipo >= 0 && tipo < kQuantidadeTiposMovimento ? TipoDoCatalogo(tipo).nome : nullptr;
  return nome ? nome : "Movimento não programado";
}

TTiposMovimento TiposDoEnvioDeUmaData() {
  TTiposMovimento tipos{};
  // Flags start false, and each catalog entry sets only its own kind's flag.
  for (const TTipoCatalogo& t : CatalogoMovimentos()) tipos[t.tipo] = t.envioDeUmaData;
  return tipos;
}

TTipoMovimento MovimentoPorTipoPedido(const std::string& tipoPedido) {
  for (const TTipoCatalogo& t : CatalogoMovimentos())
    if (t.tipoPedido && tipoPedido == t.tipoPedido) return t.tipo;
  throw std::invalid_argument("Tipo de pedido sem movimento: " + tipoPedido);
}

}  // namespace quib
