#pragma once
// Date-time values as the system counts them: whole days since 30.12.1899 in the integer part,
// the time of day as the fraction. "Today" and "now" come from one replaceable clock.
#include <functional>
#include <stdexcept>
#include <string>

namespace quib {

using TDateTime = double;

// A value that does not convert (an impossible date, a text that is not a number, ...).
class ErroConversao : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Data { int ano = 0, mes = 0, dia = 0; };
struct Hora { int hora = 0, minuto = 0, segundo = 0, milissegundo = 0; };

bool DataValida(int ano, int mes, int dia);
TDateTime CodificarData(int ano, int mes, int dia);           // throws ErroConversao
TDateTime CodificarHora(int hora, int minuto, int segundo, int milissegundo = 0);  // throws
Data DecodificarData(TDateTime valor);
Hora DecodificarHora(TDateTime valor);
int DiasNoMes(int ano, int mes);

std::string FormatarData(TDateTime valor);      // dd.mm.yyyy
std::string FormatarHora(TDateTime valor);      // hh:nn:ss
std::string FormatarDataHora(TDateTime valor);  // dd.mm.yyyy hh:nn:ss
// Reads dd.mm.yyyy (also d.m.yyyy and "/" between); throws ErroConversao.
TDateTime LerData(const std::string& texto);
// A date typed on the command line: day and month of one or two digits, a four-digit year from
// 1900 to 2999, dots between, nothing else (no blank, sign or other separator); throws
// ErroConversao.
TDateTime LerDataDoOperador(const std::string& texto);

// The process clock. Tests replace it to fix "now".
TDateTime Agora();
TDateTime Hoje();
void DefinirRelogio(std::function<TDateTime()> relogio);  // empty: the system clock

}  // namespace quib
