#pragma once
// The store this installation runs for: the registry value LOJA, set once by the start-up.
// Every source selection and every office-side ledger key reads it from here.
#include <string>

namespace quib {

const std::string& CodigoLoja();
void DefinirCodigoLoja(std::string codigo);

}  // namespace quib
