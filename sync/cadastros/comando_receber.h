#pragma once
// "quib01 receber [--cadastros LISTA] [--todos-os-registros] [--data DD.MM.AAAA]": one receive of
// master data. LISTA names the tables as the receive page's boxes do (UfCidade, Param01, ...,
// Clie01Promo), without case; without it, the boxes the page opens with. Only recent rows unless
// --todos-os-registros; the date is the store server's by default.
#include <optional>
#include <string>
#include <vector>

#include "sync/cadastros/receber_cadastros.h"

namespace quib {

struct OpcoesReceber {
  TOpcoesRecebimento cadastros;   // its Data is set when the receive runs
  std::optional<TDateTime> data;  // the store server's date when absent
};

// Reads the options without touching any database, so bad usage is told before the start-up.
// Answers what is wrong with them (empty when they are right).
std::string LerOpcoesReceber(const std::vector<std::string>& args, OpcoesReceber& opcoes);

// 0 when the receive answered true, 1 when false (or it could not start). Needs the data modules
// and the store code set up by the start-up.
int ComandoReceber(OpcoesReceber opcoes);

}  // namespace quib
