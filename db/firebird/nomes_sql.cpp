/*
 * Splits a statement text at its named parameters in one left-to-right pass. AnalisarSql copies
 * quoted text and comments whole and records each ":name" into the pieces, occurrences and names
 * of SqlComNomes. For an EXECUTE BLOCK it stops looking at the first AS outside parentheses.
 * ComInterrogacoes rejoins the pieces with "?", and IndiceDoNome lets repeated names share one
 * entry.
 */
#include "db/firebird/nomes_sql.h"

#include <cctype>

#include "plataforma/texto.h"

namespace quib::fb {
namespace {

bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// palavra must already be upper case, since only the text is folded. A non-identifier character or
// the text's edge is needed on both sides, so "AS" is not found inside "CAST".
bool PalavraEm(const std::string& s, size_t i, const char* palavra) {
  size_t n = std::char_traits<char>::length(palavra);
  if (i + n > s.size()) return false;
  for (size_t k = 0; k < n; ++k)
    if (std::toupper(static_cast<unsigned char>(s[i + k])) != palavra[k]) return false;
  return (i == 0 || !IdentChar(s[i - 1])) && (i + n == s.size() || !IdentChar(s[i + n]));
}

size_t PularBrancos(const std::string& s, size_t i) {
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

// The last index of the quoted text or comment that starts at i (copied as it is: a colon inside
// names nothing); npos when none starts there.
size_t FimDeTextoOuComentario(const std::string& sql, size_t i) {
  const char c = sql[i];
  if (c == '\'' || c == '"') {
    size_t j = i + 1;
    while (j < sql.size()) {
      if (sql[j] == c) {
        // A doubled quote, as in 'it''s', belongs to the text and does not end it.
        if (j + 1 < sql.size() && sql[j + 1] == c) {
          j += 2;
          continue;
        }
        break;
      }
      ++j;
    }
    return j;
  }
  if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
    size_t j = sql.find('\n', i);
    return j == std::string::npos ? sql.size() - 1 : j;
  }
  if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
    size_t j = sql.find("*/", i + 2);
    return j == std::string::npos ? sql.size() - 1 : j + 1;
  }
  return std::string::npos;
}

}  // namespace

std::string SqlComNomes::ComInterrogacoes() const {
  std::string r = pedacos[0];
  // Pieces ["A = ", " AND B = ", ""] give "A = ? AND B = ?".
  for (size_t i = 0; i < ocorrencias.size(); ++i) r += "?" + pedacos[i + 1];
  return r;
}

int SqlComNomes::IndiceDoNome(const std::string& nome) const {
  for (size_t i = 0; i < nomes.size(); ++i)
    if (IguaisSemCaixa(nomes[i], nome)) return static_cast<int>(i);
  return -1;
}

SqlComNomes AnalisarSql(const std::string& sql) {
  SqlComNomes r;
  size_t inicio = PularBrancos(sql, 0);
  if (PalavraEm(sql, inicio, "EXECUTE")) {
    // 7 is the length of "EXECUTE".
    size_t j = PularBrancos(sql, inicio + 7);
    r.blocoExecute = PalavraEm(sql, j, "BLOCK");
  }
  std::string atual;
  int profundidade = 0;
  size_t i = 0;
  for (; i < sql.size(); ++i) {
    char c = sql[i];
    if (size_t fim = FimDeTextoOuComentario(sql, i); fim != std::string::npos) {
      atual.append(sql, i, fim - i + 1);
      i = fim;
      continue;
    }
    if (c == '(') ++profundidade;
    if (c == ')') --profundidade;
    // Depth keeps an AS inside the header's parentheses, such as CAST(x AS INTEGER), from ending
    // the scan.
    if (r.blocoExecute && profundidade == 0 && PalavraEm(sql, i, "AS")) break;  // body untouched
    // A colon right after an identifier character does not start a parameter.
    if (c == ':' && i + 1 < sql.size() && IdentChar(sql[i + 1]) && (i == 0 || !IdentChar(sql[i - 1]))) {
      size_t j = i + 1;
      while (j < sql.size() && IdentChar(sql[j])) ++j;
      std::string nome = sql.substr(i + 1, j - i - 1);
      // For ":x ... :X" the second occurrence reuses index 0, so nomes holds one name and
      // ocorrencias is [0, 0].
      int idx = r.IndiceDoNome(nome);
      if (idx < 0) {
        idx = static_cast<int>(r.nomes.size());
        r.nomes.push_back(nome);
      }
      r.ocorrencias.push_back(idx);
      r.pedacos.push_back(atual);
      atual.clear();
      // This is j - 1 because the loop's ++i then lands on the first character after the name.
      i = j - 1;
      continue;
    }
    atual += c;
  }
  // After a break at AS, the block body is copied unchanged into the last piece.
  if (i < sql.size()) atual.append(sql, i, std::string::npos);
  r.pedacos.push_back(atual);
  return r;
}

}  // namespace quib::fb
