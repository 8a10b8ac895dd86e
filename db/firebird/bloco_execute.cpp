/*
 * Decides how many parameter rows go into one EXECUTE BLOCK and writes that block's text, with
 * each row's values passed to a procedure declared inside it.
 */
#include "db/firebird/bloco_execute.h"

#include <algorithm>

namespace quib::fb {
namespace {

// Drops trailing blanks, control characters and semicolons, since the block closes the statement
// with its own ';'.
std::string SemPontoEVirgulaFinal(std::string s) {
  while (!s.empty() && (static_cast<unsigned char>(s.back()) <= ' ' || s.back() == ';')) s.pop_back();
  return s;
}

std::string Lista(const std::string& prefixo, size_t n, const char* antes) {
  std::string r;
  // For ("P0_", 3, ":") the result is ":P0_0, :P0_1, :P0_2".
  for (size_t k = 0; k < n; ++k) (r += k ? ", " : "") += antes + prefixo + std::to_string(k);
  return r;
}

}  // namespace

int LinhasPorBloco(const PedidoDeBlocos& p) {
  if (p.parametros == 0 || !p.simples || !p.declaraveis || p.maxBatchRows == 0) return 0;
  // With 22 parameters of 500 bytes a row, the count goes from 250 to 60000 / 500 = 120, then to
  // 2000 / 22 = 90.
  int linhas = kLinhasPorBloco;
  if (p.maxBatchRows > 0) linhas = std::min(linhas, p.maxBatchRows);
  if (p.limiteAprendido > 0) linhas = std::min(linhas, p.limiteAprendido);
  if (p.bytesPorLinha > 0) linhas = std::min(linhas, static_cast<int>(kBytesPorBloco / p.bytesPorLinha));
  linhas = std::min(linhas, static_cast<int>(kParametrosPorBloco / p.parametros));
  // Fewer than 2 rows per block is no gain, so those rows go one by one.
  return linhas < 2 ? 0 : linhas;
}

int EspacosDoBloco(int linhas, int porBloco) {
  if (linhas >= porBloco) return porBloco;
  // For 5 rows with 90 per block, the block gets 8 slots; a single row still gets 2.
  int espacos = 2;
  while (espacos < linhas) espacos *= 2;
  return std::min(espacos, porBloco);
}

std::string TextoDoBloco(const SqlComNomes& sql, const std::vector<std::string>& declaracoes, int espacos) {
  std::string texto = "EXECUTE BLOCK (QUIB_N INTEGER = ?";
  for (int r = 0; r < espacos; ++r)
    for (size_t k = 0; k < declaracoes.size(); ++k)
      texto += ", P" + std::to_string(r) + "_" + std::to_string(k) + " " + declaracoes[k] + " = ?";
  texto += ")\nAS\nDECLARE PROCEDURE QUIB_LINHA (";
  for (size_t k = 0; k < declaracoes.size(); ++k) texto += (k ? ", A" : "A") + std::to_string(k) + " " + declaracoes[k];
  texto += ")\nAS\nBEGIN\n" + sql.pedacos[0];
  // Each occurrence of a name becomes :A plus its index, so a name used twice reads the same
  // argument.
  for (size_t j = 0; j < sql.ocorrencias.size(); ++j) {
    texto += ":A" + std::to_string(sql.ocorrencias[j]);
    texto += j + 1 == sql.ocorrencias.size() ? SemPontoEVirgulaFinal(sql.pedacos.back()) : sql.pedacos[j + 1];
  }
  texto += "\n;\nEND\nBEGIN\n";
  for (int r = 0; r < espacos; ++r) {
    // Slot 0 always runs; slot r runs only when QUIB_N exceeds r.
    if (r) texto += "IF (QUIB_N > " + std::to_string(r) + ") THEN ";
    texto += "EXECUTE PROCEDURE QUIB_LINHA (" + Lista("P" + std::to_string(r) + "_", declaracoes.size(), ":") + ");\n";
  }
  return texto + "END";
}

}  // namespace quib::fb
