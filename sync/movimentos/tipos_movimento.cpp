#include "sync/movimentos/tipos_movimento.h"

#include <stdexcept>

namespace quib {

std::string DescricaoMovimento(int tipo) {
  static const char* const kNomes[] = {
      "Fundo de caixa",
      "Venda",
      "Compra",
      "Transferência",
      "Devolução de cliente",
      "Devolução para fábrica",
      "Contas a receber",
      "Contas a receber de funcionarios",
      "Contas a pagar",
      "Despesas da loja",
      "Vales",
      "Depósito",
      "Fechamento Caixa por Valores",
  };
  constexpr int kComNome = static_cast<int>(std::size(kNomes));
  if (tipo >= 0 && tipo < kComNome) return kNomes[tipo];
  return "Movimento não programado";
}

TTiposMovimento TiposDoEnvioDeUmaData() {
  TTiposMovimento tipos{};
  for (TTipoMovimento t : {tmFundoDeCaixa, tmVenda, tmCompra, tmTransferencia, tmDespesasDaLoja, tmVales, tmDeposito,
                           tmFechamentoCaixaPorValores, tmCirculacaoDeClientes})
    tipos[t] = true;
  return tipos;
}

TTipoMovimento MovimentoPorTipoPedido(const std::string& tipoPedido) {
  struct Par {
    const char* tipo;
    TTipoMovimento movimento;
  };
  static const Par kPares[] = {{"G", tmFundoDeCaixa},  {"1", tmVenda},
                               {"2", tmCompra},        {"3", tmTransferencia},
                               {"5", tmDevolucaoDeCliente}, {"6", tmDevolucaoParaFabrica}};
  for (const auto& p : kPares)
    if (tipoPedido == p.tipo) return p.movimento;
  throw std::invalid_argument("Tipo de pedido sem movimento: " + tipoPedido);
}

}  // namespace quib
