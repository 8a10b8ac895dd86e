/*
 * Builds log lines stamped with Agora and progress counters grouped by thousands.
 */
#include "plataforma/formatos.h"

#include "plataforma/datahora.h"

namespace quib {

std::string LinhaDeLog(const std::string& texto) {
  TDateTime agora = Agora();
  return "[" + FormatarData(agora) + "-" + FormatarHora(agora) + "] - " + texto;
}

std::string NumeroDeProgresso(long long n) {
  std::string digitos = std::to_string(n < 0 ? -n : n);
  std::string agrupado;
  for (size_t i = 0; i < digitos.size(); ++i) {
    // A dot goes before each digit that has a multiple of three digits to its right. So 1234567
    // becomes 1.234.567, and 1234 becomes "1.234", which is then padded with two blanks to 7
    // characters.
    if (i > 0 && (digitos.size() - i) % 3 == 0) agrupado += '.';
    agrupado += digitos[i];
  }
  if (n < 0) agrupado = "-" + agrupado;
  if (agrupado.size() < 7) agrupado.insert(0, 7 - agrupado.size(), ' ');
  return agrupado;
}

std::string TextoDeProgresso(const std::string& titulo, int progresso, int maximo) {
  if (titulo.empty()) return "";
  if (progresso < 0) return titulo;
  return titulo + " [ " + NumeroDeProgresso(progresso) + "/" + NumeroDeProgresso(maximo) + " ]";
}

}  // namespace quib
