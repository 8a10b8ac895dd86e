#pragma once
// `quib01 verificar`: the self-check a support person runs first. Each line says what was
// checked, whether it passed, what was found and how to fix it. Nothing is written to either
// database; the data folder is tried with a temporary file that is removed.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/bibliotecaDB.h"

namespace quib {

struct LinhaDaVerificacao {
  std::string item;                // "Registro", "Banco da loja", ...
  bool ok = false;
  std::string detalhe;             // what was found
  std::string correcao;            // what to do when it failed
  std::vector<std::string> sql;    // statements that would add what the schema lacks
  std::optional<double> segundos;  // how long a connect took
};

inline LinhaDaVerificacao Item(const std::string& nome) {
  LinhaDaVerificacao l;
  l.item = nome;
  return l;
}

// The store's clock minus the office's, in seconds; nullopt when it could not be read.
using FonteDoDesvio = std::function<std::optional<double>(Connection& loja, Connection& escritorio)>;
// The servers' own current_timestamp.
std::optional<double> DesvioDosServidores(Connection& loja, Connection& escritorio);

struct OpcoesVerificacao {
  FonteDoDesvio desvio = DesvioDosServidores;
  double desvioMaximoSegundos = 120;
};

// Every check but the one-copy lock, which the front end adds (it owns the lock).
std::vector<LinhaDaVerificacao> Verificar(const OpcoesVerificacao& opcoes = {});

// "✔ item: detalhe" / "✘ item: detalhe" with "  → correção" and the SQL below it.
std::string TextoDaVerificacao(const std::vector<LinhaDaVerificacao>& linhas);
std::string JsonDaVerificacao(const std::vector<LinhaDaVerificacao>& linhas);

}  // namespace quib
