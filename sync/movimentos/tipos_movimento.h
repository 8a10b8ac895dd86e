#pragma once
// The fourteen movement kinds. Their ordinal order is the order of every run and the index of
// the kind flags the driver takes.
#include <array>
#include <string>

namespace quib {

enum TTipoMovimento {
  tmFundoDeCaixa = 0,
  tmVenda = 1,
  tmCompra = 2,
  tmTransferencia = 3,
  tmDevolucaoDeCliente = 4,
  tmDevolucaoParaFabrica = 5,
  tmContasAReceber = 6,
  tmContasAReceberDeFuncionarios = 7,
  tmContasAPagar = 8,
  tmDespesasDaLoja = 9,
  tmVales = 10,
  tmDeposito = 11,
  tmFechamentoCaixaPorValores = 12,
  tmCirculacaoDeClientes = 13,
};

constexpr int kQuantidadeTiposMovimento = 14;

// The kind flags of a run, indexed by TTipoMovimento.
using TTiposMovimento = std::array<bool, kQuantidadeTiposMovimento>;

// The kinds the send of one pending date takes: 0, 1, 2, 3 and 9 to 13 (no customer or factory
// returns, no receivables, no payables).
TTiposMovimento TiposDoEnvioDeUmaData();

// Display name; kind 13 and anything above it have none of their own ("Movimento não programado").
std::string DescricaoMovimento(int tipo);

// The order kind of a Pedi01 TIPO code: "G", "1", "2", "3", "5", "6". Throws std::invalid_argument
// for any other code (no caller passes one).
TTipoMovimento MovimentoPorTipoPedido(const std::string& tipoPedido);

}  // namespace quib
