#pragma once
// Small helpers of the import tests: statements on a test database, counts and single values.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "db/bibliotecaDB.h"
#include "db/modulos.h"
#include "janela_gravadora.h"

namespace quib::teste::cadastros {

inline void Executar(Connection& c, std::initializer_list<std::string> comandos) {
  auto q = CriarQuery(c);
  for (const auto& sql : comandos) ASSERT_TRUE(ExecutarSQL(*q, sql)) << sql << "\n" << UltimoErroSQL;
}

// The fields of the first row as texts joined by "|" ("<null>" for null, "<nenhum>" without a
// row).
inline std::string Valor(Connection& c, const std::string& sql) {
  auto q = CriarQuery(c);
  if (!AbrirSQL(*q, sql, false)) return "<nenhum>";
  std::string r;
  for (int i = 0; i < q->FieldCount(); ++i) {
    auto campo = q->Fields(i);
    r += (i ? "|" : "") + (campo.IsNull() ? std::string("<null>") : campo.AsString());
  }
  return r;
}

inline int Contar(Connection& c, const std::string& tabela) {
  return std::stoi(Valor(c, "select count(*) from " + tabela));
}

// Fills a table on the server: `insert` runs for i = 1..n inside one execute block.
inline void Gerar(Connection& c, int n, const std::string& insert) {
  Executar(c, {"execute block as declare i integer = 1; begin while (i <= " + std::to_string(n) +
                   ") do begin " + insert + "; i = i + 1; end end"});
}

// Renames a column of a table of `c` (the data modules let go of their connections first, so
// nothing prepared keeps the old name): a statement naming the old one then cannot be prepared,
// a step that cannot write at all rather than a row the store refuses.
inline void RenomearColuna(Connection& c, const std::string& tabela, const std::string& de, const std::string& para) {
  DmLoja().FDConnection1.Close();
  DmEscritorio().FDConnection1.Close();
  Executar(c, {"alter table " + tabela + " alter column " + de + " to " + para});
}

// The positions that the loop showed for a title (the "[ ABRIR ]" and hiding calls left out).
inline std::vector<int> Posicoes(const JanelaGravadora& j, const std::string& titulo) {
  std::vector<int> r;
  for (const auto& p : j.progresso)
    if (p.titulo == titulo) r.push_back(p.progresso);
  return r;
}

}  // namespace quib::teste::cadastros
