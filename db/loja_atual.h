#pragma once
// The store this installation runs for: the registry value LOJA, set once by the start-up.
// Every source selection and every office-side ledger key reads it from here.
#include <string>

namespace quib {

const std::string& CodigoLoja();
void DefinirCodigoLoja(std::string codigo);

// LJ_CODCLI: customers that a receive creates at the store are coded with the store code and 4
// digits instead of 6 digits. False when the registry lacks the value.
bool CodigoClienteComLoja();
void DefinirCodigoClienteComLoja(bool comLoja);

}  // namespace quib
