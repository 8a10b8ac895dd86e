#pragma once
// The parts of a write statement (insert, update or insert, update, delete) as its text gives
// them: what the refused-row line and the statement shown on an error read from it.
#include <optional>
#include <string>
#include <vector>

namespace quib {

struct TComandoEscrita {
  std::string tabela;
  // insert, update or insert: the column list, the values in the same order (empty when the
  // two lists differ in length) and the matching keys.
  std::vector<std::string> colunas, valores, chaves;
  std::string condicao;  // update and delete: the where clause
};

// Empty for any other statement.
std::optional<TComandoEscrita> LerComandoEscrita(const std::string& sql);

// A table or column name as the system tables keep it: a quoted one as written, else in capitals.
std::string NomeNoCatalogo(const std::string& nome);

}  // namespace quib
