/*
 * Reduces the table and column names to their catalog form and compares them with each entry of
 * the secret-column list.
 */
#include "db/colunas_secretas.h"

#include "db/comando_escrita.h"

namespace quib {

bool ColunaSecreta(const std::string& tabela, const std::string& coluna) {
  const std::string t = NomeNoCatalogo(tabela), c = NomeNoCatalogo(coluna);
  for (const auto& s : kColunasSecretas)
    if (t == s.tabela && c == s.coluna) return true;
  return false;
}

}  // namespace quib
