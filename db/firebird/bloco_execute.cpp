#include "db/firebird/bloco_execute.h"

#include <algorithm>

#include "plataforma/texto.h"

namespace quib::fb {
namespace {

bool ComecaCom(const std::string& texto, const char* palavra) {
  return Maiusculas(Aparar(texto)).rfind(palavra, 0) == 0;
}

std::string SemPontoEVirgulaFinal(std::string s) {
  while (!s.empty() && (static_cast<unsigned char>(s.back()) <= ' ' || s.back() == ';')) s.pop_back();
  return s;
}

}  // namespace

int LinhasPorBloco(const PedidoDeBlocos& p) {
  if (p.parametros == 0 || !p.simples || !p.declaraveis || p.maxBatchRows == 0) return 0;
  int linhas = ComecaCom(p.sql, "INSERT") ? kLinhasPorBlocoInsert : kLinhasPorBlocoOutros;
  if (p.maxBatchRows > 0) linhas = std::min(linhas, p.maxBatchRows);
  if (p.limiteAprendido > 0) linhas = std::min(linhas, p.limiteAprendido);
  if (p.bytesPorLinha > 0) linhas = std::min(linhas, static_cast<int>(kBytesPorBloco / p.bytesPorLinha));
  linhas = std::min(linhas, static_cast<int>(kParametrosPorBloco / p.parametros));
  return linhas < 2 ? 0 : linhas;
}

std::string TextoDoBloco(const SqlComNomes& sql, const std::vector<std::string>& declaracoes, int linhas) {
  const std::string corpo = SemPontoEVirgulaFinal(sql.pedacos.back());
  std::string cabecalho = "EXECUTE BLOCK (", texto;
  for (int r = 0; r < linhas; ++r) {
    const std::string prefixo = "P" + std::to_string(r) + "_";
    for (size_t k = 0; k < declaracoes.size(); ++k) {
      if (r || k) cabecalho += ", ";
      cabecalho += prefixo + std::to_string(k) + " " + declaracoes[k] + " = ?";
    }
    texto += sql.pedacos[0];
    for (size_t j = 0; j < sql.ocorrencias.size(); ++j) {
      texto += ":" + prefixo + std::to_string(sql.ocorrencias[j]);
      texto += j + 1 == sql.ocorrencias.size() ? corpo : sql.pedacos[j + 1];
    }
    texto += "\n;\n";
  }
  return cabecalho + ")\nAS\nBEGIN\n" + texto + "END";
}

}  // namespace quib::fb
