/*
 * Splits a write statement's text into its table, columns, values, keys and where clause. Keywords
 * are searched as whole words in an upper-cased copy, and the pieces are cut from the original
 * text so names and literals keep their case. Lista reads each parenthesised list and reports
 * where it ended, so the next search starts past it.
 */
#include "db/comando_escrita.h"

#include <cctype>
#include <regex>

#include "plataforma/texto.h"

namespace quib {
namespace {

// Returns the first match of palavra at or after desde with no letter, digit or underscore
// touching it on either side; in "INTOX INTO" the search for INTO skips position 0. The text is
// expected in capitals.
size_t Palavra(const std::string& maiusc, const std::string& palavra, size_t desde = 0) {
  for (size_t p = maiusc.find(palavra, desde); p != std::string::npos; p = maiusc.find(palavra, p + 1)) {
    const bool antesOk = p == 0 || !(std::isalnum(static_cast<unsigned char>(maiusc[p - 1])) || maiusc[p - 1] == '_');
    const size_t fim = p + palavra.size();
    const bool depoisOk =
        fim >= maiusc.size() || !(std::isalnum(static_cast<unsigned char>(maiusc[fim])) || maiusc[fim] == '_');
    if (antesOk && depoisOk) return p;
  }
  return std::string::npos;
}

// The items of the parenthesised list opening at `abre` (commas at its top level, outside
// quotes); `fim` gets the position after its closing parenthesis.
std::vector<std::string> Lista(const std::string& sql, size_t abre, size_t& fim) {
  std::vector<std::string> itens;
  std::string atual;
  int nivel = 0;
  bool aspas = false;
  for (size_t i = abre; i < sql.size(); ++i) {
    const char c = sql[i];
    if (aspas) {
      atual += c;
      if (c == '\'') aspas = false;  // a doubled quote reopens at once
      continue;
    }
    if (c == '\'') {
      aspas = true;
    } else if (c == '(') {
      // The list's own opening parenthesis is not kept, but inner ones are, so "(A, F(B, C))"
      // gives the items A and F(B, C).
      if (nivel++ == 0) continue;
    } else if (c == ')') {
      if (--nivel == 0) {
        itens.push_back(Aparar(atual));
        fim = i + 1;
        return itens;
      }
    } else if (c == ',' && nivel == 1) {
      itens.push_back(Aparar(atual));
      atual.clear();
      continue;
    }
    atual += c;
  }
  // With no closing parenthesis the whole list is dropped and fim becomes npos, which stops the
  // callers' later searches.
  fim = std::string::npos;
  return {};
}

std::string NomeDaTabela(const std::string& sql, size_t desde) {
  size_t i = sql.find_first_not_of(" \t\r\n", desde);
  if (i == std::string::npos) return "";
  // A quoted name keeps its quotes; an unquoted one ends at blank space or '(', so "CLIENTE(ID"
  // gives CLIENTE.
  if (sql[i] == '"') {
    const size_t f = sql.find('"', i + 1);
    return f == std::string::npos ? "" : sql.substr(i, f - i + 1);
  }
  const size_t f = sql.find_first_of(" \t\r\n(", i);
  return sql.substr(i, f == std::string::npos ? std::string::npos : f - i);
}

}  // namespace

std::optional<TComandoEscrita> LerComandoEscrita(const std::string& sql) {
  const std::string m = Maiusculas(sql);
  const size_t inicio = m.find_first_not_of(" \t\r\n");
  if (inicio == std::string::npos) return std::nullopt;
  TComandoEscrita c;
  // This is tested before the UPDATE branch, which would otherwise take UPDATE OR INSERT as a
  // plain update.
  static const std::regex kUpsert(R"(^\s*UPDATE\s+OR\s+INSERT\s)");
  const bool upsert = std::regex_search(m, kUpsert);
  if (m.compare(inicio, 6, "INSERT") == 0 || upsert) {
    const size_t into = Palavra(m, "INTO", inicio);
    if (into == std::string::npos) return std::nullopt;
    c.tabela = NomeDaTabela(sql, into + 4);
    size_t fim = 0;
    const size_t abre = sql.find('(', into);
    if (abre == std::string::npos) return std::nullopt;
    c.colunas = Lista(sql, abre, fim);
    const size_t values = fim == std::string::npos ? fim : Palavra(m, "VALUES", fim);
    if (values == std::string::npos) return std::nullopt;
    // When no '(' follows VALUES, find gives npos, Lista reads nothing and the values list comes
    // back empty.
    c.valores = Lista(sql, sql.find('(', values), fim);
    if (fim != std::string::npos)
      if (const size_t matching = Palavra(m, "MATCHING", fim); matching != std::string::npos)
        c.chaves = Lista(sql, sql.find('(', matching), fim);
    if (c.valores.size() != c.colunas.size()) c.valores.clear();
  } else if (m.compare(inicio, 6, "UPDATE") == 0 || m.compare(inicio, 6, "DELETE") == 0) {
    const size_t depois = m.compare(inicio, 6, "DELETE") == 0 ? Palavra(m, "FROM", inicio) + 4 : inicio + 6;
    c.tabela = NomeDaTabela(sql, depois);
    // The condition is everything after WHERE, trimmed; without WHERE it stays empty.
    if (const size_t where = Palavra(m, "WHERE", inicio); where != std::string::npos)
      c.condicao = Aparar(sql.substr(where + 5));
  } else {
    return std::nullopt;
  }
  if (c.tabela.empty()) return std::nullopt;
  return c;
}

std::string NomeNoCatalogo(const std::string& nome) {
  if (nome.size() >= 2 && nome.front() == '"') return nome.substr(1, nome.size() - 2);
  return Maiusculas(nome);
}

}  // namespace quib
