/*
 * Works out the schema the program expects from its compiled-in schema script and checks a
 * database's Firebird catalogue against it. Comandos splits the script into statements, and
 * LerEsquema sorts each one into a generator, an index or, through LerTabela, a table with its
 * columns and key constraints. CompararEsquema reads the catalogue's user columns, generators and
 * indexes, then appends one DiferencaDeEsquema for each missing object or ill-fitting column, each
 * carrying the statement that adds or widens it.
 */
#include "db/esquema_esperado.h"

#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "plataforma/texto.h"

namespace quib {

extern const char* const kTextoDoEsquema;  // generated from schema/schema.sql at build time

namespace {

std::string EmMaiusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The statements of the script, comments left out; a trigger's body (SET TERM) is skipped.
std::vector<std::string> Comandos(const std::string& sql) {
  // A statement runs from its first line to the next line ending in ';'. Only whole comment lines
  // and blank lines are dropped, and text after the last ';' is never returned.
  std::vector<std::string> comandos;
  std::stringstream linhas(sql);
  std::string linha, atual;
  bool emGatilho = false;
  while (std::getline(linhas, linha)) {
    const std::string aparada = SemBrancosNasPontas(linha);
    if (aparada.starts_with("--") || aparada.empty()) continue;
    if (EmMaiusculas(aparada).starts_with("SET TERM")) {
      // The first SET TERM line starts a skipped stretch and the next one ends it, so the body
      // between them never reaches the parser.
      emGatilho = !emGatilho;
      continue;
    }
    if (emGatilho) continue;
    atual += (atual.empty() ? "" : "\n") + linha;
    if (aparada.ends_with(";")) {
      comandos.push_back(SemBrancosNasPontas(atual));
      atual.clear();
    }
  }
  return comandos;
}

void LerTabela(const std::string& comando, EsquemaEsperado& e) {
  static const std::regex kCabeca(R"(^CREATE\s+TABLE\s+(\w+)\s*\()", std::regex::icase);
  static const std::regex kColuna(R"(^\s*(\w+)\s+(VARCHAR\s*\(\d+\)|CHAR\s*\(\d+\)|NUMERIC\s*\(\d+\s*,\s*\d+\)|DECIMAL\s*\(\d+\s*,\s*\d+\)|DOUBLE\s+PRECISION|BLOB\s+SUB_TYPE\s+\d+|\w+))",
                                  std::regex::icase);
  static const std::regex kRestricao(R"(^\s*CONSTRAINT\s+(\w+)\s+(PRIMARY\s+KEY|UNIQUE)\s*\(([^)]*)\))", std::regex::icase);
  std::smatch m;
  if (!std::regex_search(comando, m, kCabeca)) return;
  TabelaEsperada t{EmMaiusculas(m[1].str()), {}, comando};
  // Parsing resumes right after the header's '(' and goes line by line, so each line yields at
  // most one column or constraint.
  std::stringstream linhas(comando.substr(static_cast<size_t>(m.length(0))));
  std::string linha;
  while (std::getline(linhas, linha)) {
    if (std::regex_search(linha, m, kRestricao)) {
      // A key constraint becomes an expected index: CONSTRAINT PK_X PRIMARY KEY (ID) in table T
      // gives "ALTER TABLE T ADD CONSTRAINT PK_X PRIMARY KEY (ID);", with the column list kept as
      // written.
      e.indices.push_back({EmMaiusculas(m[1].str()), "ALTER TABLE " + t.nome + " ADD CONSTRAINT " + EmMaiusculas(m[1].str()) + " " +
                                                 EmMaiusculas(m[2].str()) + " (" + std::string(m[3]) + ");"});
    } else if (std::regex_search(linha, m, kColuna) && EmMaiusculas(m[1].str()) != "CONSTRAINT") {
      t.colunas.push_back({EmMaiusculas(m[1].str()), std::regex_replace(EmMaiusculas(m[2].str()), std::regex(R"(\s+)"), " ")});
    }
  }
  e.tabelas.push_back(std::move(t));
}

// What the catalogue holds for a column.
struct ColunaReal {
  // escala is the catalogue's scale, negative for decimal places, which TipoReal and Compativel
  // negate.
  int tipo = 0, subtipo = 0, tamanho = 0, precisao = 0, escala = 0;
};

// Spells a catalogue type the way the schema would, for messages. A scaled integer type becomes
// NUMERIC, so tipo 8 with escala -2 gives "NUMERIC(9,2)", and an unlisted code gives "tipo
// <code>".
std::string TipoReal(const ColunaReal& c) {
  switch (c.tipo) {
    case 7: return c.escala ? "NUMERIC(4," + std::to_string(-c.escala) + ")" : "SMALLINT";
    case 8: return c.escala ? "NUMERIC(9," + std::to_string(-c.escala) + ")" : "INTEGER";
    case 16:
      return c.escala ? "NUMERIC(" + std::to_string(c.precisao) + "," + std::to_string(-c.escala) + ")" : "BIGINT";
    case 10: return "FLOAT";
    case 27: return "DOUBLE PRECISION";
    case 12: return "DATE";
    case 13: return "TIME";
    case 35: return "TIMESTAMP";
    case 14: return "CHAR(" + std::to_string(c.tamanho) + ")";
    case 37: return "VARCHAR(" + std::to_string(c.tamanho) + ")";
    case 261: return "BLOB SUB_TYPE " + std::to_string(c.subtipo);
    default: return "tipo " + std::to_string(c.tipo);
  }
}

// Returns the number at position ordem, or 0 when there is none: "NUMERIC(15,2)" gives 15 for 0
// and 2 for 1.
int NumeroEntre(const std::string& tipo, size_t ordem) {
  static const std::regex kNumero(R"(\d+)");
  auto it = std::sregex_iterator(tipo.begin(), tipo.end(), kNumero);
  for (size_t i = 0; i < ordem && it != std::sregex_iterator(); ++i) ++it;
  return it == std::sregex_iterator() ? 0 : std::stoi((*it).str());
}

// Whether every value the program writes as `esperado` fits the column as it is.
bool Compativel(const std::string& esperado, const ColunaReal& c) {
  // Either text type fits either text type as long as its length is at least the expected one.
  // VARCHAR(60) fits a CHAR(80) or a VARCHAR(60) column, but not a VARCHAR(20) one.
  if (esperado.starts_with("VARCHAR") || esperado.starts_with("CHAR"))
    return (c.tipo == 37 || c.tipo == 14) && c.tamanho >= NumeroEntre(esperado, 0);
  if (esperado == "INTEGER") return (c.tipo == 8 || c.tipo == 16) && c.escala == 0;
  if (esperado == "SMALLINT") return (c.tipo == 7 || c.tipo == 8 || c.tipo == 16) && c.escala == 0;
  if (esperado == "BIGINT") return c.tipo == 16 && c.escala == 0;
  if (esperado == "DOUBLE PRECISION") return c.tipo == 27;
  // The scale must match exactly, and the column's kind must hold the precision. NUMERIC(15,2)
  // fits only tipo 16 at escala -2, since tipos 8 and 7 count as 9 and 4 digits here.
  if (esperado.starts_with("NUMERIC") || esperado.starts_with("DECIMAL"))
    return (c.tipo == 16 || c.tipo == 8 || c.tipo == 7) && -c.escala == NumeroEntre(esperado, 1) &&
           (c.tipo == 16 ? 18 : c.tipo == 8 ? 9 : 4) >= NumeroEntre(esperado, 0);
  if (esperado == "DATE") return c.tipo == 12 || c.tipo == 35;
  if (esperado == "TIMESTAMP") return c.tipo == 35;
  if (esperado.starts_with("BLOB")) return c.tipo == 261 && c.subtipo == NumeroEntre(esperado, 0);
  // Any other type, FLOAT or TIME for instance, must read exactly as TipoReal spells the column.
  return TipoReal(c) == esperado;
}

// Names of one kind from the catalogue (user objects only), upper case.
bool LerNomes(Connection& conexao, const std::string& sql, std::set<std::string>& nomes) {
  // An empty result is no failure and adds nothing; names are trimmed before they go into the set.
  auto q = CriarQuery(conexao);
  const TResultadoSelecao r = AbrirSelecao(*q, sql, true);
  if (r == TResultadoSelecao::Falhou) return false;
  for (q->First(); r == TResultadoSelecao::ComLinhas && !q->Eof(); q->Next())
    nomes.insert(Aparar(q->FieldByName("NOME").AsString()));
  return true;
}

using Colunas = std::map<std::string, std::map<std::string, ColunaReal>>;  // table → column → type

// Collects every column of every non-system table, keyed by trimmed table name and then column
// name, with null size fields read as 0.
bool LerColunas(Connection& conexao, Colunas& colunas) {
  auto q = CriarQuery(conexao);
  const TResultadoSelecao r = AbrirSelecao(
      *q,
      "select rf.rdb$relation_name as tabela, rf.rdb$field_name as coluna, f.rdb$field_type as tipo,\r\n"
      "coalesce(f.rdb$field_sub_type, 0) as subtipo, coalesce(f.rdb$character_length, 0) as tamanho,\r\n"
      "coalesce(f.rdb$field_precision, 0) as precisao, coalesce(f.rdb$field_scale, 0) as escala\r\n"
      "from rdb$relation_fields rf\r\n"
      "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source\r\n"
      "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name\r\n"
      "where coalesce(r.rdb$system_flag, 0) = 0",
      true);
  if (r == TResultadoSelecao::Falhou) return false;
  for (q->First(); r == TResultadoSelecao::ComLinhas && !q->Eof(); q->Next()) {
    ColunaReal c{q->FieldByName("TIPO").AsInteger(), q->FieldByName("SUBTIPO").AsInteger(),
                 q->FieldByName("TAMANHO").AsInteger(), q->FieldByName("PRECISAO").AsInteger(),
                 q->FieldByName("ESCALA").AsInteger()};
    colunas[Aparar(q->FieldByName("TABELA").AsString())][Aparar(q->FieldByName("COLUNA").AsString())] = c;
  }
  return true;
}

void CompararTabela(const TabelaEsperada& t, const Colunas& reais, std::vector<DiferencaDeEsquema>& d) {
  // A missing table gives one difference carrying its whole CREATE TABLE, not one per column.
  // Extra columns in the database are not reported.
  const auto tabela = reais.find(t.nome);
  if (tabela == reais.end()) {
    d.push_back({"tabela " + t.nome, "falta", t.ddl});
    return;
  }
  for (const auto& c : t.colunas) {
    const auto coluna = tabela->second.find(c.nome);
    const std::string objeto = "coluna " + t.nome + "." + c.nome;
    if (coluna == tabela->second.end()) {
      d.push_back({objeto, "falta", "ALTER TABLE " + t.nome + " ADD " + c.nome + " " + c.tipo + ";"});
    } else if (!Compativel(c.tipo, coluna->second)) {
      d.push_back({objeto, "é " + TipoReal(coluna->second) + "; o programa usa " + c.tipo,
                   "ALTER TABLE " + t.nome + " ALTER COLUMN " + c.nome + " TYPE " + c.tipo + ";"});
    }
  }
}

}  // namespace

EsquemaEsperado LerEsquema(const std::string& sql) {
  static const std::regex kGerador(R"(^CREATE\s+(GENERATOR|SEQUENCE)\s+(\w+))", std::regex::icase);
  static const std::regex kIndice(R"(^CREATE\s+(UNIQUE\s+)?(ASC\w*\s+|DESC\w*\s+)?INDEX\s+(\w+))", std::regex::icase);
  EsquemaEsperado e;
  // Each statement is tried as a generator, then as an index, then as a table; any other statement
  // leaves no trace.
  for (const auto& comando : Comandos(sql)) {
    std::smatch m;
    if (std::regex_search(comando, m, kGerador)) e.geradores.push_back({EmMaiusculas(m[2].str()), comando});
    else if (std::regex_search(comando, m, kIndice)) e.indices.push_back({EmMaiusculas(m[3].str()), comando});
    else LerTabela(comando, e);
  }
  return e;
}

const std::string& TextoDoEsquema() {
  static const std::string texto = kTextoDoEsquema;
  return texto;
}

const EsquemaEsperado& EsquemaDoPrograma() {
  static const EsquemaEsperado esquema = LerEsquema(TextoDoEsquema());
  return esquema;
}

bool CompararEsquema(Connection& conexao, const EsquemaEsperado& esperado, std::vector<DiferencaDeEsquema>& d) {
  Colunas colunas;
  std::set<std::string> geradores, indices;
  // Stops at the first catalogue read that fails, before any comparison. Differences are appended
  // to d, never cleared, in the order tables, generators, indexes.
  if (!LerColunas(conexao, colunas) ||
      !LerNomes(conexao, "select rdb$generator_name as nome from rdb$generators where coalesce(rdb$system_flag, 0) = 0",
                geradores) ||
      !LerNomes(conexao, "select rdb$index_name as nome from rdb$indices where coalesce(rdb$system_flag, 0) = 0",
                indices))
    return false;
  for (const auto& t : esperado.tabelas) CompararTabela(t, colunas, d);
  for (const auto& g : esperado.geradores)
    if (!geradores.count(g.nome)) d.push_back({"gerador " + g.nome, "falta", g.ddl});
  for (const auto& i : esperado.indices)
    if (!indices.count(i.nome)) d.push_back({"índice " + i.nome, "falta", i.ddl});
  return true;
}

}  // namespace quib
