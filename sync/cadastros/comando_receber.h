#pragma once
// "quib01 receber [--cadastros LISTA] [--todos-os-registros] [--data DD.MM.AAAA]": one receive of
// master data. LISTA names the tables as the receive page's boxes do (UfCidade, Param01, ...,
// Clie01Promo), without case; without it, the boxes the page opens with. Only recent rows unless
// --todos-os-registros; the date is the store server's by default.
#include <string>
#include <vector>

namespace quib {

// 0 when the receive answered true, 1 when false (or it could not start), 2 on bad usage
// (nothing received). Needs the data modules and the store code set up by the start-up.
int ComandoReceber(const std::vector<std::string>& args);

}  // namespace quib
