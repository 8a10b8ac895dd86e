#pragma once
// Small routines the whole system shares: date arithmetic, lists, choice. (The message boxes sit
// beside the window port: plataforma/mensagens.h.)
#include <string>
#include <vector>

#include "plataforma/datahora.h"
#include "plataforma/texto.h"

namespace quib {

// Dates.
TDateTime CriarData(int dia, int mes, int ano);
TDateTime PrimeiroDiaDoMes(int mes, int ano);
TDateTime UltimoDiaDoMes(int mes, int ano);
TDateTime SubtrairMeses(int quantidade, TDateTime data);
TDateTime DataSemHora(TDateTime valor);
TDateTime SomenteHora(TDateTime valor);
TDateTime MilissegundosParaHora(long long milissegundos);

// Lists.
using ListaTextos = std::vector<std::string>;
using ListaInteiros = std::vector<int>;
void AdicionarTexto(ListaTextos& lista, const std::string& texto);
void AdicionarInteiro(ListaInteiros& lista, int valor);
bool PosicaoNaLista(const ListaTextos& lista, const std::string& texto, int& indice);
bool TextoNaLista(const ListaTextos& lista, const std::string& texto);

// Both values are computed by the caller before the choice.
template <typename T>
T IfThenVariant(bool condicao, const T& seVerdadeiro, const T& seFalso) {
  return condicao ? seVerdadeiro : seFalso;
}

}  // namespace quib
