#include "db/linha_recusada.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <optional>
#include <vector>

#include "db/firebird/erros.h"
#include "plataforma/texto.h"

namespace quib {
namespace {

// Server codes of errors about the data itself: after one of them the attachment still answers.
bool ErroDosDados(const std::exception& erro) {
  const auto* banco = dynamic_cast<const fb::ErroBanco*>(&erro);
  if (!banco) return false;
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

bool Truncamento(const std::exception& erro) {
  return Minusculas(erro.what()).find("string right truncation") != std::string::npos;
}

// The parts of a write statement.
struct Comando {
  std::string tabela;
  std::vector<std::string> colunas, valores, chaves;
  std::string condicao;  // update and delete: the where clause
};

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
  fim = std::string::npos;
  return {};
}

std::string NomeDaTabela(const std::string& sql, size_t desde) {
  size_t i = sql.find_first_not_of(" \t\r\n", desde);
  if (i == std::string::npos) return "";
  if (sql[i] == '"') {
    const size_t f = sql.find('"', i + 1);
    return f == std::string::npos ? "" : sql.substr(i, f - i + 1);
  }
  const size_t f = sql.find_first_of(" \t\r\n(", i);
  return sql.substr(i, f == std::string::npos ? std::string::npos : f - i);
}

std::optional<Comando> LerComando(const std::string& sql) {
  const std::string m = Maiusculas(sql);
  const size_t inicio = m.find_first_not_of(" \t\r\n");
  if (inicio == std::string::npos) return std::nullopt;
  Comando c;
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
    c.valores = Lista(sql, sql.find('(', values), fim);
    if (fim != std::string::npos)
      if (const size_t matching = Palavra(m, "MATCHING", fim); matching != std::string::npos)
        c.chaves = Lista(sql, sql.find('(', matching), fim);
    if (c.valores.size() != c.colunas.size()) c.valores.clear();
  } else if (m.compare(inicio, 6, "UPDATE") == 0 || m.compare(inicio, 6, "DELETE") == 0) {
    const size_t depois = m.compare(inicio, 6, "DELETE") == 0 ? Palavra(m, "FROM", inicio) + 4 : inicio + 6;
    c.tabela = NomeDaTabela(sql, depois);
    if (const size_t where = Palavra(m, "WHERE", inicio); where != std::string::npos)
      c.condicao = Aparar(sql.substr(where + 5));
  } else {
    return std::nullopt;
  }
  if (c.tabela.empty()) return std::nullopt;
  return c;
}

// The name as the system tables keep it.
std::string NomeNoCatalogo(const std::string& nome) {
  if (nome.size() >= 2 && nome.front() == '"') return nome.substr(1, nome.size() - 2);
  return Maiusculas(nome);
}

std::string Literal(const std::string& texto) {
  std::string r;
  for (char c : texto) {
    r += c;
    if (c == '\'') r += '\'';
  }
  return "'" + r + "'";
}

// A value of row `linha` as the statement gives it: a literal, or a parameter's value.
struct Valor {
  std::string mostrado;               // as the log shows it
  std::optional<std::string> texto;   // the text, when it is one
};

Valor ValorDe(fb::Query& query, const std::string& item, int linha) {
  if (item.size() > 1 && item.front() == ':') {
    fb::Param* p = query.FindParam(item.substr(1));
    if (!p || linha >= p->Size()) return {item, std::nullopt};
    const fb::Cell& celula = p->ValueAt(linha);
    if (fb::IsNull(celula)) return {"null", std::nullopt};
    const std::string t = fb::CellAsString(celula, p->DataType);
    if (std::holds_alternative<std::string>(celula)) return {Literal(t), t};
    return {t, std::nullopt};
  }
  if (item.size() >= 2 && item.front() == '\'' && item.back() == '\'') {
    std::string t;
    for (size_t i = 1; i + 1 < item.size(); ++i) {
      t += item[i];
      if (item[i] == '\'' && item[i + 1] == '\'') ++i;
    }
    return {item, t};
  }
  return {item, std::nullopt};
}

size_t Caracteres(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::vector<std::string> Coluna(fb::Query& consulta, const std::string& sql) {
  std::vector<std::string> r;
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
  const std::string nome = Literal(NomeNoCatalogo(tabela));
  const auto nomes = Coluna(consulta,
                            "select rf.RDB$FIELD_NAME || '=' || f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf "
                            "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                            "where rf.RDB$RELATION_NAME = " + nome + " and f.RDB$FIELD_TYPE in (14, 37)");
  for (const auto& par : nomes) {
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

std::optional<Excesso> TextoLongoDemais(fb::Query& query, const Comando& c, const Catalogo& cat, int linha) {
  for (size_t i = 0; i < c.colunas.size(); ++i) {
    const auto t = cat.tamanhos.find(NomeNoCatalogo(c.colunas[i]));
    if (t == cat.tamanhos.end()) continue;
    const Valor v = ValorDe(query, c.valores[i], linha);
    if (v.texto && Caracteres(*v.texto) > static_cast<size_t>(t->second))
      return Excesso{c.colunas[i], Caracteres(*v.texto), static_cast<size_t>(t->second)};
  }
  return std::nullopt;
}

std::string Chave(fb::Query& query, const Comando& c, const std::vector<std::string>& chaves, int linha) {
  std::string r;
  for (const auto& chave : chaves)
    for (size_t i = 0; i < c.colunas.size(); ++i)
      if (NomeNoCatalogo(c.colunas[i]) == NomeNoCatalogo(chave))
        r += (r.empty() ? "" : ", ") + c.colunas[i] + "=" + ValorDe(query, c.valores[i], linha).mostrado;
  return r;
}

}  // namespace

std::string DescreverLinhaRecusada(fb::Query& query, int linhasDoLote, const std::exception& erro) {
  const std::optional<Comando> c = LerComando(query.SQL());
  if (!c) return "";
  std::string texto = "Linha recusada: tabela " + c->tabela;
  if (c->valores.empty()) {  // update or delete: the condition is the key
    if (!c->condicao.empty()) texto += ", chave " + c->condicao;
    return texto;
  }
  Catalogo catalogo;
  if (ErroDosDados(erro)) {
    try {
      catalogo = LerCatalogo(query.GetConnection(), c->tabela);
    } catch (const std::exception&) {
      // without the catalogue the line still names the table and the matching key
    }
  }
  const std::vector<std::string>& chaves = c->chaves.empty() ? catalogo.chavePrimaria : c->chaves;
  const int linhas = std::max(1, std::min(linhasDoLote, query.ArraySize()));
  std::optional<int> linha = linhas == 1 ? std::optional<int>(0) : std::nullopt;
  std::optional<Excesso> excesso;
  if (Truncamento(erro))
    for (int l = 0; l < linhas && !excesso; ++l)
      if ((excesso = TextoLongoDemais(query, *c, catalogo, l))) linha = l;
  if (!linha) return texto + ", uma das " + std::to_string(linhas) + " linhas do lote";
  if (const std::string chave = Chave(query, *c, chaves, *linha); !chave.empty()) texto += ", chave " + chave;
  if (excesso)
    texto += "; o texto da coluna " + excesso->coluna + " tem " + std::to_string(excesso->tamanho) +
             " caracteres e a coluna comporta " + std::to_string(excesso->limite);
  return texto;
}

}  // namespace quib
