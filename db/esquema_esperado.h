#pragma once
// The tables, columns, generators and indexes the program uses, taken from the schema it ships
// (schema/schema.sql, compiled in), and how a database's own catalogue compares with them.
#include <string>
#include <vector>

#include "db/bibliotecaDB.h"

namespace quib {

struct ColunaEsperada {
  std::string nome;  // upper case, as Firebird stores an unquoted name
  std::string tipo;  // as the schema writes it: VARCHAR(60), NUMERIC(15,2), BLOB SUB_TYPE 1, ...
};
struct TabelaEsperada {
  std::string nome;
  std::vector<ColunaEsperada> colunas;
  std::string ddl;  // its CREATE TABLE statement
};
struct ObjetoEsperado {
  std::string nome;
  std::string ddl;  // the statement that creates it
};
struct EsquemaEsperado {
  std::vector<TabelaEsperada> tabelas;
  std::vector<ObjetoEsperado> geradores, indices;  // indices: primary keys and unique ones too
};

// Reads CREATE TABLE (with its CONSTRAINT lines), CREATE GENERATOR and CREATE INDEX statements.
EsquemaEsperado LerEsquema(const std::string& sql);
const std::string& TextoDoEsquema();  // schema/schema.sql as the program was built with it
const EsquemaEsperado& EsquemaDoPrograma();

// One thing the database lacks or holds with a type the program cannot write.
struct DiferencaDeEsquema {
  std::string objeto;     // "tabela Pedi01", "coluna Pedi01.OBS", "gerador GEN_CLIE01", "índice IDX_..."
  std::string problema;   // "falta", "é VARCHAR(20); o programa usa VARCHAR(60)"
  std::string sql;        // what adds or widens it
};

// Compares the database's catalogue with the expected schema, reading only. False when the
// catalogue could not be read (the toolkit has reported why).
bool CompararEsquema(Connection& conexao, const EsquemaEsperado& esperado, std::vector<DiferencaDeEsquema>& diferencas);

}  // namespace quib
