/*
 * Renders a statement for logs and messages. Given a row index, each :name occurrence is replaced
 * by that row's parameter value as an SQL literal, and values that feed secret columns of the
 * target table show as ***. Without a row, only the raw text is shown. Single values and the whole
 * result are cut to a fixed number of UTF-8 characters, with a length note. Anything that cannot
 * be resolved falls back to the parameter's own :name, so rendering raises no error of its own.
 */
#include "db/sql_para_mostrar.h"

#include <algorithm>
#include <cctype>

#include "db/bibliotecaDB.h"
#include "db/comando_escrita.h"
#include "db/firebird/nomes_sql.h"
#include "db/colunas_secretas.h"
#include "plataforma/texto.h"

namespace quib {
namespace {

constexpr const char* kSecreto = "***";

// Continuation bytes look like 10xxxxxx, so counting all the other bytes counts characters.
bool Continuacao(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t Caracteres(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += !Continuacao(c);
  return n;
}

// The first `n` characters, never splitting one.
std::string Inicio(const std::string& utf8, size_t n) {
  size_t i = 0;
  // Breaks at the byte that starts character n + 1: "ação" with n 2 stops at byte 3 and keeps
  // "aç". When n reaches the character count, the whole text is kept.
  for (size_t vistos = 0; i < utf8.size(); ++i)
    if (!Continuacao(static_cast<unsigned char>(utf8[i])) && vistos++ == n) break;
  return utf8.substr(0, i);
}

std::string Tamanho(size_t n, const char* unidade) { return "…(" + std::to_string(n) + " " + unidade + ")"; }

bool Utf8Valido(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 110xxxxx two, 1110xxxx three, 11110xxx four. A stray
    // continuation byte or a truncated sequence is invalid.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if (!Continuacao(static_cast<unsigned char>(s[i + k]))) return false;
    i += n;
  }
  return true;
}

std::string TextoCortado(const std::string& texto) {
  const size_t n = Caracteres(texto);
  if (n <= kCaracteresPorValorMostrado) return TextoSQLAspas(texto);
  return TextoSQLAspas(Inicio(texto, kCaracteresPorValorMostrado)) + Tamanho(n, "caracteres");
}

std::string BytesCortados(const std::string& bytes) {
  static const char* kHex = "0123456789ABCDEF";
  // Each byte takes two hex digits, so half the character budget keeps the literal about as wide
  // as a cut text.
  const size_t mostrados = std::min(bytes.size(), kCaracteresPorValorMostrado / 2);
  std::string r = "x'";
  for (size_t i = 0; i < mostrados; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    r += kHex[b >> 4];
    r += kHex[b & 0xF];
  }
  r += "'";
  return mostrados < bytes.size() ? r + Tamanho(bytes.size(), "bytes") : r;
}

bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// The column a parameter is assigned to when the text before it ends in "Coluna =" (a set list,
// a condition), without any alias; empty otherwise.
std::string ColunaAtribuida(const std::string& antes) {
  size_t i = antes.size();
  while (i > 0 && std::isspace(static_cast<unsigned char>(antes[i - 1]))) --i;
  // Only an "=" directly before the parameter, blanks aside, names a column. "set NOME = " gives
  // "NOME", and "where t.SENHA = " gives "SENHA", because the dot ends the identifier walk.
  if (i == 0 || antes[i - 1] != '=') return "";
  --i;
  while (i > 0 && std::isspace(static_cast<unsigned char>(antes[i - 1]))) --i;
  const size_t fim = i;
  if (i > 0 && antes[i - 1] == '"') {  // a quoted name, kept with its quotes
    // The search starts before the closing quote: "\"Senha\" = " gives "\"Senha\"", and a lone
    // quote gives empty.
    const size_t abre = i >= 2 ? antes.rfind('"', i - 2) : std::string::npos;
    return abre == std::string::npos ? "" : antes.substr(abre, fim - abre);
  }
  while (i > 0 && IdentChar(antes[i - 1])) --i;
  return antes.substr(i, fim - i);
}

// Per distinct parameter name: whether it feeds a secret column of the statement's target table
// (through the column list, an assignment, or as the column's own name).
std::vector<bool> ParametrosSecretos(const std::string& sql, const fb::SqlComNomes& partes) {
  std::vector<bool> secreto(partes.nomes.size(), false);
  const auto comando = LerComandoEscrita(sql);
  // Without a recognised write statement, nothing is marked secret.
  if (!comando) return secreto;
  auto marcar = [&](const std::string& nome, const std::string& coluna) {
    const int i = partes.IndiceDoNome(nome);
    if (i >= 0 && !coluna.empty() && ColunaSecreta(comando->tabela, coluna)) secreto[i] = true;
  };
  // The marks are per distinct name, so one hit hides every occurrence of that name, in any of the
  // three ways: by its own name, by its position in VALUES, or after "column =".
  for (const auto& nome : partes.nomes) marcar(nome, nome);
  for (size_t i = 0; i < comando->valores.size(); ++i)
    if (comando->valores[i].size() > 1 && comando->valores[i].front() == ':')
      marcar(comando->valores[i].substr(1), comando->colunas[i]);
  for (size_t k = 0; k < partes.ocorrencias.size(); ++k)
    marcar(partes.nomes[partes.ocorrencias[k]], ColunaAtribuida(partes.pedacos[k]));
  return secreto;
}

const fb::Param* Parametro(const std::vector<fb::Param>& parametros, const std::string& nome) {
  // Parameter names are matched without regard to case.
  for (const auto& p : parametros)
    if (IguaisSemCaixa(p.Name(), nome)) return &p;
  return nullptr;
}

// What stands in place of ":nome": the literal, *** for a secret, or the name itself when the
// value is missing or does not convert (the display never adds an error of its own).
std::string ValorDoParametro(const fb::Param* p, const std::string& nome, int linha, bool secreto) {
  // A missing parameter, or a row outside its values, shows as :name.
  if (!p || linha < 0 || linha >= p->Size()) return ":" + nome;
  // Checked after presence, so a missing secret value shows as :name, and a present one is never
  // converted.
  if (secreto) return kSecreto;
  try {
    return LiteralParaMostrar(p->ValueAt(linha), p->DataType);
  } catch (const std::exception&) {
    return ":" + nome;
  }
}

std::string Cortado(const std::string& texto) {
  const size_t n = Caracteres(texto);
  return n <= kCaracteresPorSqlMostrado ? texto : Inicio(texto, kCaracteresPorSqlMostrado) + Tamanho(n, "caracteres");
}

}  // namespace

std::string LiteralParaMostrar(const fb::Cell& valor, fb::FieldKind tipo) {
  using fb::FieldKind;
  if (fb::IsNull(valor)) return "null";
  if (const auto* texto = std::get_if<std::string>(&valor)) {
    // Only a Blob that is not valid UTF-8 goes to hex. Any other text, including valid-UTF-8
    // blobs, is a quoted and cut string.
    if (tipo == FieldKind::Blob && !Utf8Valido(*texto)) return BytesCortados(*texto);
    return TextoCortado(*texto);
  }
  switch (tipo) {
    case FieldKind::Date:
      return DataSQLAspas(fb::CellAsDateTime(valor, tipo));
    case FieldKind::DateTime:
      return DataHoraSQLAspas(fb::CellAsDateTime(valor, tipo));
    case FieldKind::Time:
      return TextoSQLAspas(fb::CellAsString(valor, tipo));
    case FieldKind::Boolean:
      return fb::CellAsInt64(valor, tipo) ? "true" : "false";
    default:
      break;
  }
  if (const auto* inteiro = std::get_if<int64_t>(&valor)) return std::to_string(*inteiro);  // every digit
  // Moeda is shown through its double value.
  if (const auto* moeda = std::get_if<fb::Moeda>(&valor)) return NumeroSQL(moeda->ComoDouble());
  return NumeroSQL(std::get<double>(valor));
}

std::string SqlComValores(const std::string& sql, const std::vector<fb::Param>& parametros,
                          std::optional<int> linha) {
  // Without a row, no parameter is read; only the text is cut.
  if (!linha) return Cortado(sql);
  const fb::SqlComNomes partes = fb::AnalisarSql(sql);
  const std::vector<bool> secreto = ParametrosSecretos(sql, partes);
  // pedacos has one piece more than ocorrencias, and pieces and values alternate. For "a = :x and
  // b = :x", the pieces are "a = ", " and b = " and "", with both occurrences naming x.
  std::string r = partes.pedacos[0];
  for (size_t k = 0; k < partes.ocorrencias.size(); ++k) {
    const int indice = partes.ocorrencias[k];
    const std::string& nome = partes.nomes[indice];
    r += ValorDoParametro(Parametro(parametros, nome), nome, *linha, secreto[indice]) + partes.pedacos[k + 1];
  }
  // The cut comes after substitution, so long literals can push the statement's tail past the
  // limit.
  return Cortado(r);
}

std::string SqlParaMostrar(fb::Query& query, std::optional<int> linha) {
  return SqlComValores(query.SQL(), query.Params(), linha);
}

}  // namespace quib
