#pragma once
// The master tables' columns that hold a password or a private key: the users' and the e-mail
// accounts' passwords, which the retail system keeps scrambled and the import copies unchanged,
// and the store's certificate. They are written, never shown: a statement on the SQL memo or in
// the log gives *** for their values. Names as the system tables keep them.
#include <string>

namespace quib {

struct ColunaGuardada {
  const char* tabela;
  const char* coluna;
};
inline constexpr ColunaGuardada kColunasSecretas[] = {
    {"USUARIO", "SENHA"},
    {"CAD_EMAIL", "SENHA"},
    {"LOJA01", "NFECERT_ARQUIVO"},
};

// Whether the column is one of them; table and column as a statement writes them (a quoted name
// as it is, any other without regard to case).
bool ColunaSecreta(const std::string& tabela, const std::string& coluna);

}  // namespace quib
