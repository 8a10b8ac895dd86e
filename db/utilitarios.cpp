/*
 * Implements the shared date arithmetic on the platform's TDateTime day numbers, and lookup in
 * plain string vectors that ignores case.
 */
#include "db/utilitarios.h"

#include <cmath>

namespace quib {

TDateTime CriarData(int dia, int mes, int ano) { return CodificarData(ano, mes, dia); }
TDateTime PrimeiroDiaDoMes(int mes, int ano) { return CodificarData(ano, mes, 1); }

// The day before the first of the following month; a month past 12 rolls into the next year, so
// month 12 of year Y gives the day before 1 January of Y+1.
TDateTime UltimoDiaDoMes(int mes, int ano) {
  int seguinte = mes + 1;
  while (seguinte > 12) {
    seguinte -= 12;
    ++ano;
  }
  return CodificarData(ano, seguinte, 1) - 1;
}

// Steps back one month at a time across year ends, then clamps the day to the target month's last
// day, so the 31st of March less one month lands on the last day of February. The result drops the
// time of day, while zero or a negative quantidade returns data untouched.
TDateTime SubtrairMeses(int quantidade, TDateTime data) {
  Data d = DecodificarData(data);
  if (quantidade <= 0) return data;
  for (int i = 0; i < quantidade; ++i) {
    if (d.mes == 1) {
      --d.ano;
      d.mes = 12;
    } else {
      --d.mes;
    }
  }
  int ultimo = DecodificarData(UltimoDiaDoMes(d.mes, d.ano)).dia;
  if (ultimo < d.dia) d.dia = ultimo;
  return CodificarData(d.ano, d.mes, d.dia);
}

TDateTime DataSemHora(TDateTime valor) { return std::trunc(valor); }

TDateTime SomenteHora(TDateTime valor) {
  Hora h = DecodificarHora(valor);
  return CodificarHora(h.hora, h.minuto, h.segundo, h.milissegundo);
}

// Negative input gives midnight and 86 400 000 ms or more throws; milliseconds below a second are
// dropped, so 3 723 999 gives 01:02:03.
TDateTime MilissegundosParaHora(long long milissegundos) {
  if (milissegundos < 0) return 0.0;
  long long segundos = milissegundos / 1000;
  if (segundos >= 24 * 3600) throw ErroConversao("Duração de 24 horas ou mais não é uma hora do dia");
  return CodificarHora(static_cast<int>(segundos / 3600), static_cast<int>(segundos / 60 % 60),
                       static_cast<int>(segundos % 60));
}

void AdicionarTexto(ListaTextos& lista, const std::string& texto) { lista.push_back(texto); }
void AdicionarInteiro(ListaInteiros& lista, int valor) { lista.push_back(valor); }

// The first match wins; indice is -1 when there is none.
bool PosicaoNaLista(const ListaTextos& lista, const std::string& texto, int& indice) {
  for (size_t i = 0; i < lista.size(); ++i) {
    if (IguaisSemCaixa(lista[i], texto)) {
      indice = static_cast<int>(i);
      return true;
    }
  }
  indice = -1;
  return false;
}

bool TextoNaLista(const ListaTextos& lista, const std::string& texto) {
  int indice;
  return PosicaoNaLista(lista, texto, indice);
}

}  // namespace quib
