/*
 * Encodes dates and times of day as TDateTime day counts, decodes them back, formats and parses
 * them, and supplies the current time. Encoding counts days from 0001-01-01 and subtracts the
 * offset to 30.12.1899. Decoding adds that offset back and walks 400-, 100-, 4- and 1-year cycles.
 * Agora asks a replaceable clock first and falls back to local system time.
 */
#include "plataforma/datahora.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace quib {
namespace {

// Days from 0001-01-01 (proleptic Gregorian) to 1899-12-30.
constexpr long kDiasAteEpoca = 693593;

bool Bissexto(int ano) { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

// Counts 365 days for each full year before ano, adds their leap days, then adds the months before
// mes. For 1899-12-30 this gives 693230 + 334 + 29 = 693593, which equals kDiasAteEpoca, so
// CodificarData turns that date into 0.
long DiasDesdeAnoUm(int ano, int mes, int dia) {
  long y = ano - 1;
  long dias = y * 365 + y / 4 - y / 100 + y / 400;
  for (int m = 1; m < mes; ++m) dias += DiasNoMes(ano, m);
  return dias + dia - 1;
}

std::function<TDateTime()>& Relogio() {
  static std::function<TDateTime()> relogio;
  return relogio;
}

TDateTime AgoraDoSistema() {
  auto agora = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(agora);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(agora.time_since_epoch()).count() % 1000;
  return CodificarData(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         CodificarHora(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms));
}

}  // namespace

int DiasNoMes(int ano, int mes) {
  static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return mes == 2 && Bissexto(ano) ? 29 : dias[mes - 1];
}

bool DataValida(int ano, int mes, int dia) {
  return ano >= 1 && ano <= 9999 && mes >= 1 && mes <= 12 && dia >= 1 && dia <= DiasNoMes(ano, mes);
}

TDateTime CodificarData(int ano, int mes, int dia) {
  if (!DataValida(ano, mes, dia)) throw ErroConversao("Data inválida");
  return static_cast<TDateTime>(DiasDesdeAnoUm(ano, mes, dia) - kDiasAteEpoca);
}

TDateTime CodificarHora(int hora, int minuto, int segundo, int milissegundo) {
  if (hora < 0 || hora > 23 || minuto < 0 || minuto > 59 || segundo < 0 || segundo > 59 ||
      milissegundo < 0 || milissegundo > 999)
    throw ErroConversao("Hora inválida");
  // The result is the fraction of a day in milliseconds, so 12:00 gives 43200000 / 86400000 = 0.5.
  return (((hora * 60.0 + minuto) * 60.0 + segundo) * 1000.0 + milissegundo) / 86400000.0;
}

Data DecodificarData(TDateTime valor) {
  // floor sends a negative value to the day before, so -0.25 decodes as 29.12.1899.
  long n = static_cast<long>(std::floor(valor)) + kDiasAteEpoca;  // days since 0001-01-01
  // Civil-from-days over 400-year cycles.
  long ano = 1 + 400 * (n / 146097);
  n %= 146097;
  // The clamp to 3 keeps the last day of a 400-year cycle (n = 146096) in the fourth century. The
  // 365 clamp below does the same for a leap year's last day. Value 2 traces through 1601, 1801
  // and 1897 to 1900 with n 0, which is 01.01.1900.
  long c = std::min(n / 36524, 3L);
  ano += 100 * c;
  n -= c * 36524;
  ano += 4 * (n / 1461);
  n %= 1461;
  long a = std::min(n / 365, 3L);
  ano += a;
  n -= a * 365;
  int mes = 1;
  while (n >= DiasNoMes(static_cast<int>(ano), mes)) n -= DiasNoMes(static_cast<int>(ano), mes++);
  return {static_cast<int>(ano), mes, static_cast<int>(n) + 1};
}

Hora DecodificarHora(TDateTime valor) {
  // Only the size of the fraction counts, so -0.25 reads as 06:00, the same as 0.25.
  double fracao = std::fabs(valor - std::trunc(valor));
  long long ms = std::llround(fracao * 86400000.0);
  // Rounding a value just short of midnight can reach a full day. Holding it at 23:59:59.999 keeps
  // the hour below 24.
  if (ms >= 86400000) ms = 86399999;
  return {static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
          static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000)};
}

std::string FormatarData(TDateTime valor) {
  Data d = DecodificarData(valor);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.dia, d.mes, d.ano);
  return buf;
}

std::string FormatarHora(TDateTime valor) {
  Hora h = DecodificarHora(valor);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h.hora, h.minuto, h.segundo);
  return buf;
}

std::string FormatarDataHora(TDateTime valor) { return FormatarData(valor) + " " + FormatarHora(valor); }

TDateTime LerData(const std::string& texto) {
  int d = 0, m = 0, a = 0;
  char s1 = 0, s2 = 0;
  int lidos = 0;
  // %n records how many characters sscanf consumed, so any text after the year fails. Both
  // separators must match, so 5/3/2021 passes and 5.3/2021 does not.
  if (std::sscanf(texto.c_str(), "%d%c%d%c%d%n", &d, &s1, &m, &s2, &a, &lidos) != 5 ||
      lidos != static_cast<int>(texto.size()) || (s1 != '.' && s1 != '/') || s1 != s2)
    throw ErroConversao("'" + texto + "' não é uma data válida");
  if (!DataValida(a, m, d)) throw ErroConversao("'" + texto + "' não é uma data válida");
  return CodificarData(a, m, d);
}

TDateTime LerDataDoOperador(const std::string& texto) {
  int partes[3] = {0, 0, 0};
  int digitos[3] = {0, 0, 0};
  int parte = 0;
  for (char c : texto) {
    // A dot is taken only after a digit and at most twice, so "01..2024" and a leading dot both
    // fail. Each part may grow to four digits here, and the day and month limits are checked
    // below.
    if (c == '.' && parte < 2 && digitos[parte] > 0) {
      ++parte;
    } else if (c >= '0' && c <= '9' && digitos[parte] < 4) {
      partes[parte] = partes[parte] * 10 + (c - '0');
      ++digitos[parte];
    } else {
      throw ErroConversao("'" + texto + "' não é uma data válida");
    }
  }
  const auto [dia, mes, ano] = partes;
  if (parte != 2 || digitos[0] > 2 || digitos[1] > 2 || digitos[2] != 4 || ano < 1900 || ano > 2999 ||
      !DataValida(ano, mes, dia))
    throw ErroConversao("'" + texto + "' não é uma data válida");
  return CodificarData(ano, mes, dia);
}

TDateTime Agora() { return Relogio() ? Relogio()() : AgoraDoSistema(); }
// floor drops the time of day and leaves that day's midnight.
TDateTime Hoje() { return std::floor(Agora()); }
void DefinirRelogio(std::function<TDateTime()> relogio) { Relogio() = std::move(relogio); }

}  // namespace quib
