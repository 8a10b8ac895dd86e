#pragma once
// Texts that every front end shows the same way.
#include <string>

namespace quib {

// "[dd.mm.yyyy-hh:nn:ss] - texto" at the clock's current time.
std::string LinhaDeLog(const std::string& texto);
// n with "." every three digits, padded on the left with blanks to 7 characters.
std::string NumeroDeProgresso(long long n);
// Progress title: empty for an empty title; title + " [ n/max ]" when the progress is >= 0.
std::string TextoDeProgresso(const std::string& titulo, int progresso, int maximo);

}  // namespace quib
