// Dates typed on the command line: only day.month.year with a four-digit year in 1900-2999.
#include <gtest/gtest.h>

#include "plataforma/datahora.h"

namespace quib {
namespace {

// Day and month take one or two digits, and the year exactly four in 1900 to 2999. The day must
// exist, so 29.02 is accepted only in a leap year. Spaces, signs, other separators, extra digits
// and day 00 all throw ErroConversao.
TEST(LerDataDoOperadorTest, SoDiaMesAnoComAnoDeQuatroDigitos) {
  const struct {
    const char* texto;
    int ano, mes, dia;
  } aceitas[] = {
      {"05.03.2024", 2024, 3, 5}, {"5.3.2024", 2024, 3, 5},   {"01.01.1900", 1900, 1, 1},
      {"31.12.2999", 2999, 12, 31}, {"29.02.2024", 2024, 2, 29},
  };
  // An accepted date equals CodificarData of its three parts.
  for (const auto& c : aceitas) EXPECT_EQ(LerDataDoOperador(c.texto), CodificarData(c.ano, c.mes, c.dia)) << c.texto;

  for (const char* texto : {"1.1.1", "01.01.0001", "1/1/2024", " 1.1.2024", "1.1.2024 ", "+1.+1.+2024",
                            "-1.1.2024", "31.12.1899", "01.01.3000", "29.02.2023", "1.1.02024", "001.1.2024",
                            "1.1.24", "1..2024", "1.1.2024.", ".1.1.2024", "1.1", "", "1.1.2024\n", "1,1,2024",
                            "0x1.1.2024", "00.01.2024"})
    EXPECT_THROW(LerDataDoOperador(texto), ErroConversao) << '"' << texto << '"';
}

}  // namespace
}  // namespace quib
