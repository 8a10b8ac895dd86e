#include "db/utilitarios.h"

#include <cmath>

namespace quib {

TDateTime CriarData(int dia, int mes, int ano) { return CodificarData(ano, mes, dia); }
TDateTime PrimeiroDiaDoMes(int mes, int ano) { return CodificarData(ano, mes, 1); }

TDateTime UltimoDiaDoMes(int mes, int ano) {
  int seguinte = mes + 1;
  while (seguinte > 12) {
    seguinte -= 12;
    ++ano;
  }
  return CodificarData(ano, seguinte, 1) - 1;
}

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

TDateTime MilissegundosParaHora(long long milissegundos) {
  if (milissegundos < 0) return 0.0;
  long long segundos = milissegundos / 1000;
  if (segundos >= 24 * 3600) throw ErroConversao("Duração de 24 horas ou mais não é uma hora do dia");
  return CodificarHora(static_cast<int>(segundos / 3600), static_cast<int>(segundos / 60 % 60),
                       static_cast<int>(segundos % 60));
}

void AdicionarTexto(ListaTextos& lista, const std::string& texto) { lista.push_back(texto); }
void AdicionarInteiro(ListaInteiros& lista, int valor) { lista.push_back(valor); }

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

std::string Maiusculas(const std::string& texto) {
  std::string r = texto;
  for (size_t i = 0; i < r.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(r[i]);
    if (c >= 'a' && c <= 'z') {
      r[i] = static_cast<char>(c - 32);
    } else if (c == 0xC3 && i + 1 < r.size()) {
      // UTF-8 Latin-1 supplement: à..þ (0xA0..0xBE) to À..Þ, except ÷ (0xB7).
      unsigned char d = static_cast<unsigned char>(r[i + 1]);
      if (d >= 0xA0 && d <= 0xBE && d != 0xB7) r[i + 1] = static_cast<char>(d - 0x20);
      ++i;
    }
  }
  return r;
}

namespace {
// The byte at i in capitals (ASCII letters, and the second byte of UTF-8 Latin-1 letters).
unsigned char ByteMaiusculo(const std::string& s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (i > 0 && static_cast<unsigned char>(s[i - 1]) == 0xC3 && c >= 0xA0 && c <= 0xBE && c != 0xB7)
    return static_cast<unsigned char>(c - 0x20);
  return c;
}
}  // namespace

// Compares in place: names are looked up on every row of large transfers.
bool IguaisSemCaixa(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ByteMaiusculo(a, i) != ByteMaiusculo(b, i)) return false;
  return true;
}

std::string Aparar(const std::string& texto) {
  size_t ini = 0, fim = texto.size();
  while (ini < fim && static_cast<unsigned char>(texto[ini]) <= ' ') ++ini;
  while (fim > ini && static_cast<unsigned char>(texto[fim - 1]) <= ' ') --fim;
  return texto.substr(ini, fim - ini);
}

}  // namespace quib
