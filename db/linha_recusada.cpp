/*
 * Builds the log line for a write row the server refused. The statement is parsed with
 * LerComandoEscrita. For an update or delete, the line shows the condition, with the row's values
 * put in when the row is known. For other writes, the column lengths and the primary key are read
 * from the system tables through a second Query, but only after a data error. The text values are
 * then measured against their columns, which finds the offending row of an array. The key values
 * are appended with secret columns masked, followed by any length excess.
 */
#include "db/linha_recusada.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <vector>

#include "db/bibliotecaDB.h"
#include "db/colunas_secretas.h"
#include "db/comando_escrita.h"
#include "db/firebird/erros.h"
#include "db/sql_para_mostrar.h"
#include "plataforma/texto.h"

namespace quib {
namespace {

bool Truncamento(const std::exception& erro) {
  return Minusculas(erro.what()).find("string right truncation") != std::string::npos;
}

// Server codes of errors about the data itself: after one of them the attachment still answers.
bool ErroDosDados(const std::exception& erro) {
  // Only ErroBanco counts, so any other exception never leads to a catalogue read.
  const auto* banco = dynamic_cast<const fb::ErroBanco*>(&erro);
  if (!banco) return false;
  if (banco->CodigoGds() == 0) return Truncamento(erro);  // a value the client found too long to send
  switch (banco->CodigoGds()) {
    case 335544321:  // arithmetic exception, numeric overflow, or string truncation
    case 335544565:  // cannot transliterate character between character sets
    case 335544665:  // violation of PRIMARY or UNIQUE KEY
    case 335544466:  // violation of FOREIGN KEY
    case 335544347:  // validation error (not null)
    case 335544558:  // CHECK constraint
    case 335544334:  // conversion error
      return true;
    default:
      return false;
  }
}

// A value of row `linha` as the statement gives it: a literal, or a parameter's value.
struct Valor {
  std::string mostrado;               // as the log shows it
  std::optional<std::string> texto;   // the text, when it is one
};

// An unknown parameter, or a row past its size, shows the item as written. Only text cells, and
// quoted literals, yield a text that can be measured.
Valor ValorDe(fb::Query& query, const std::string& item, int linha) {
  if (item.size() > 1 && item.front() == ':') {
    fb::Param* p = query.FindParam(item.substr(1));
    if (!p || linha >= p->Size()) return {item, std::nullopt};
    const fb::Cell& celula = p->ValueAt(linha);
    if (fb::IsNull(celula)) return {"null", std::nullopt};
    const std::string mostrado = LiteralParaMostrar(celula, p->DataType);
    if (const auto* t = std::get_if<std::string>(&celula)) return {mostrado, *t};
    return {mostrado, std::nullopt};
  }
  if (item.size() >= 2 && item.front() == '\'' && item.back() == '\'') {
    std::string t;
    // Doubled quotes collapse into one: 'it''s' gives it's.
    for (size_t i = 1; i + 1 < item.size(); ++i) {
      t += item[i];
      if (item[i] == '\'' && item[i + 1] == '\'') ++i;
    }
    return {item, t};
  }
  return {item, std::nullopt};
}

// Counts UTF-8 characters by skipping continuation bytes, which match 10xxxxxx: "ção" is 5 bytes
// but 3 characters, matching the catalogue's lengths in characters.
size_t Caracteres(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::vector<std::string> Coluna(fb::Query& consulta, const std::string& sql) {
  std::vector<std::string> r;
  // The query is closed before SetSQL, so that the second catalogue read can reuse it. The values
  // are trimmed because the catalogue's names are padded with spaces.
  consulta.Close();
  consulta.SetSQL(sql);
  consulta.Open();
  for (consulta.First(); !consulta.Eof(); consulta.Next()) r.push_back(Aparar(consulta.Fields(0).AsString()));
  return r;
}

struct Catalogo {
  std::map<std::string, int> tamanhos;  // text columns: length in characters
  std::vector<std::string> chavePrimaria;
};

Catalogo LerCatalogo(fb::Connection& conexao, const std::string& tabela) {
  Catalogo c;
  fb::Query consulta(conexao);
  const std::string nome = TextoSQLAspas(NomeNoCatalogo(tabela));
  const auto nomes = Coluna(consulta,
                            "select rf.RDB$FIELD_NAME || '=' || f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf "
                            "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                            "where rf.RDB$RELATION_NAME = " + nome + " and f.RDB$FIELD_TYPE in (14, 37)");
  for (const auto& par : nomes) {
    // Each row carries name=length. The split is at the last '=' so that the length is always what
    // follows it.
    const size_t igual = par.rfind('=');
    c.tamanhos[Aparar(par.substr(0, igual))] = std::stoi(par.substr(igual + 1));
  }
  c.chavePrimaria = Coluna(consulta,
                           "select s.RDB$FIELD_NAME from RDB$RELATION_CONSTRAINTS rc "
                           "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
                           "where rc.RDB$RELATION_NAME = " + nome + " and rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                           "order by s.RDB$FIELD_POSITION");
  return c;
}

struct Excesso {
  std::string coluna;
  size_t tamanho = 0, limite = 0;
};

// Returns the first column, in statement order, that has a catalogue length and whose text is
// longer. For example, 'abcdef' into a length of 5 gives 6 and 5. Columns without a length are
// skipped.
std::optional<Excesso> TextoLongoDemais(fb::Query& query, const TComandoEscrita& c, const Catalogo& cat, int linha) {
  for (size_t i = 0; i < c.colunas.size(); ++i) {
    const auto t = cat.tamanhos.find(NomeNoCatalogo(c.colunas[i]));
    if (t == cat.tamanhos.end()) continue;
    const Valor v = ValorDe(query, c.valores[i], linha);
    if (v.texto && Caracteres(*v.texto) > static_cast<size_t>(t->second))
      return Excesso{c.colunas[i], Caracteres(*v.texto), static_cast<size_t>(t->second)};
  }
  return std::nullopt;
}

// Walks the key in key order and gives, for example, A=1, B='x'. Key columns missing from the
// statement are left out, and the result is empty when none match.
std::string Chave(fb::Query& query, const TComandoEscrita& c, const std::vector<std::string>& chaves, int linha) {
  std::string r;
  for (const auto& chave : chaves)
    for (size_t i = 0; i < c.colunas.size(); ++i)
      if (NomeNoCatalogo(c.colunas[i]) == NomeNoCatalogo(chave))
        r += (r.empty() ? "" : ", ") + c.colunas[i] + "=" +
             (ColunaSecreta(c.tabela, c.colunas[i]) ? "***" : ValorDe(query, c.valores[i], linha).mostrado);
  return r;
}

}  // namespace

TLinhaRecusada AcharLinhaRecusada(fb::Query& query, int linhasDoLote, const std::exception& erro) {
  // A single execution (0) becomes 1, so that row 0 is named. For 500 rows against an array of
  // 200, rows 0 to 199 are searched.
  return AcharLinhaRecusada(query, 0, std::max(1, std::min(linhasDoLote, query.ArraySize())), erro);
}

TLinhaRecusada AcharLinhaRecusada(fb::Query& query, int primeira, int linhas, const std::exception& erro) {
  TLinhaRecusada r;
  if (linhas == 1) r.linha = primeira;
  const std::optional<TComandoEscrita> c = LerComandoEscrita(query.SQL());
  // A statement that is not a write gets no line, but keeps its row.
  if (!c) return r;
  r.descricao = "Linha recusada: tabela " + c->tabela;
  if (c->valores.empty()) {  // update or delete: the condition is the key, with the row's values
    // A known row can be 0, so engagement is tested, not the value. If the statement with that
    // row's values fails to parse, the condition with parameter names is used.
    const auto comValores = r.linha ? LerComandoEscrita(SqlParaMostrar(query, r.linha)) : c;
    const std::string& condicao = comValores ? comValores->condicao : c->condicao;
    if (!condicao.empty()) r.descricao += ", chave " + condicao;
    return r;
  }
  Catalogo catalogo;
  if (ErroDosDados(erro)) {
    try {
      catalogo = LerCatalogo(query.GetConnection(), c->tabela);
    } catch (const std::exception&) {
      // without the catalogue the line still names the table and the matching key
    }
  }
  // The statement's own key columns come first. Without them the primary key is used, which stays
  // empty when the catalogue was not read.
  const std::vector<std::string>& chaves = c->chaves.empty() ? catalogo.chavePrimaria : c->chaves;
  std::optional<Excesso> excesso;
  // An array is scanned in order, and the first row holding an excess becomes the row. Without the
  // catalogue nothing can exceed, so the array stays unnamed.
  if (Truncamento(erro)) {
    if (r.linha)
      excesso = TextoLongoDemais(query, *c, catalogo, *r.linha);
    else
      for (int l = primeira; l < primeira + linhas && !excesso; ++l)
        if ((excesso = TextoLongoDemais(query, *c, catalogo, l))) r.linha = l;
  }
  if (!r.linha) {
    r.descricao += ", uma das " + std::to_string(linhas) + " linhas do lote";
    return r;
  }
  if (const std::string chave = Chave(query, *c, chaves, *r.linha); !chave.empty()) r.descricao += ", chave " + chave;
  if (excesso)
    r.descricao += "; o texto da coluna " + excesso->coluna + " tem " + std::to_string(excesso->tamanho) +
                   " caracteres e a coluna comporta " + std::to_string(excesso->limite);
  return r;
}

std::string DescreverLinhaRecusada(fb::Query& query, int linhasDoLote, const std::exception& erro) {
  return AcharLinhaRecusada(query, linhasDoLote, erro).descricao;
}

}  // namespace quib
