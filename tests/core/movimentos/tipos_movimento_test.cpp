// Movement kinds: display names (kind 13 has none of its own) and the order kinds of TIPO codes.
#include "sync/movimentos/tipos_movimento.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quib {
namespace {

TEST(TiposMovimento, NomesEOrdemDosTipos) {
  const char* nomes[] = {"Fundo de caixa",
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
                         "Movimento não programado"};
  for (int t = 0; t < kQuantidadeTiposMovimento; ++t) EXPECT_EQ(DescricaoMovimento(t), nomes[t]) << t;
  EXPECT_EQ(DescricaoMovimento(tmCirculacaoDeClientes), "Movimento não programado");
  EXPECT_EQ(DescricaoMovimento(20), "Movimento não programado");
}

TEST(TiposMovimento, TipoDePedidoParaMovimento) {
  const std::pair<const char*, TTipoMovimento> casos[] = {
      {"G", tmFundoDeCaixa}, {"1", tmVenda},         {"2", tmCompra},
      {"3", tmTransferencia}, {"5", tmDevolucaoDeCliente}, {"6", tmDevolucaoParaFabrica}};
  for (const auto& [tipo, movimento] : casos) EXPECT_EQ(MovimentoPorTipoPedido(tipo), movimento) << tipo;
  EXPECT_THROW(MovimentoPorTipoPedido("B"), std::invalid_argument);
}

}  // namespace
}  // namespace quib
