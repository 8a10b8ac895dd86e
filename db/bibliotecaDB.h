#pragma once
// The SQL statement toolkit: every statement the system sends goes through here. Database
// errors end here: the failing statement goes to the SQL memo, the message to the log, and the
// caller gets false.
#include <memory>
#include <string>
#include <vector>

#include "db/firebird/conexao.h"
#include "db/firebird/erros.h"
#include "db/firebird/dataset.h"
#include "db/firebird/query.h"
#include "plataforma/datahora.h"

namespace quib {

using fb::Connection;
using fb::Dataset;
using fb::MemTable;
using fb::Query;
using fb::Transaction;

// A statement under construction: fields, values, assignments and conditions, owned by whoever
// builds it, so a nested transfer never writes into its caller's statement.
class TComandoSql {
 public:
  void Limpar();
  void AdicionarCampo(const std::string& nome, const std::string& valor);
  void AdicionarParametros(const std::vector<std::string>& nomes);  // nome = :nome
  void AdicionarCondicao(const std::string& nome, const std::string& valor);
  // The field's value as a literal ("null" when null); the source field defaults to `nome`.
  void CampoDoRegistro(const std::string& nome, Dataset& dataset, const std::string& campoOrigem = "");
  // The same, but a FLOAT field gives an empty value and an unknown kind no message.
  void CampoDoRegistroSilencioso(const std::string& nome, Dataset& dataset, const std::string& campoOrigem = "");

  std::string TextoUpdateOrInsert(const std::string& tabela, const std::string& chaves) const;
  std::string TextoInsert(const std::string& tabela) const;
  std::string TextoDelete(const std::string& tabela) const;

  // Run the built text on the query; the lists stay as they are.
  bool UpdateOrInsert(Query& query, const std::string& tabela, const std::string& chaves) const;
  bool Insert(Query& query, const std::string& tabela) const;
  bool Delete(Query& query, const std::string& tabela) const;

  std::string campos, valores, atribuicoes, condicoes;
};

// A column name as a statement's text carries it: the names that Firebird 4 and later reserve
// (the master tables' Local) quoted in upper case, the same column on Firebird 3; others as given.
std::string NomeDeColunaSQL(const std::string& nome);

// The process-wide builder that the Sql* functions below fill (one statement at a time).
TComandoSql& ComandoSqlGlobal();
// Its lists, under their usual names.
extern std::string& SqlCampos;
extern std::string& SqlValores;
extern std::string& SqlAtribuicoes;
extern std::string& SqlCondicoes;
// Message of the last error caught by ExecutarQuery; emptied at the start of each.
extern std::string UltimoErroSQL;
// How many database errors the toolkit has reported since the process started: an operation
// that lets some failures pass as "nothing to do" compares it before and after.
int ErrosSQLReportados();
// The server's clock as last read by HoraDoServidor.
extern TDateTime DataHoraServidor;

// Objects.
std::unique_ptr<Query> CriarQuery(Connection& conexao, Transaction* transacao = nullptr);
std::unique_ptr<Transaction> CriarTransacao(Connection& conexao);
bool IniciarTransacao(Transaction& transacao);

// Running SQL.
// How a selection ended: rows, no rows, or a failure (already shown in Memo2 and logged) and
// its kind. It compares and switches as its situation.
class TResultadoSelecao {
 public:
  enum Situacao { ComLinhas, Vazia, Falhou };
  TResultadoSelecao(Situacao situacao) : situacao_(situacao) {}
  static TResultadoSelecao Falha(fb::TipoErroBanco erro) { return TResultadoSelecao(Falhou, erro); }
  operator Situacao() const { return situacao_; }
  fb::TipoErroBanco Erro() const { return erro_; }  // the failure's kind (Outro unless it failed)

 private:
  TResultadoSelecao(Situacao situacao, fb::TipoErroBanco erro) : situacao_(situacao), erro_(erro) {}
  Situacao situacao_;
  fb::TipoErroBanco erro_ = fb::TipoErroBanco::Outro;
};
TResultadoSelecao AbrirSelecao(Query& query, const std::string& sql, bool buscarTodos);
// True when the selection opened with at least one row; false when empty or failed.
bool AbrirSQL(Query& query, const std::string& sql, bool buscarTodos);
// A selection of large rows read a slice at a time (at most `linhas` rows, or about `bytes` of
// values): the first slice, or Vazia, or Falhou. ProximaFatia: the next slice, Vazia at the end.
TResultadoSelecao AbrirSelecaoEmFatias(Query& query, const std::string& sql, int linhas, size_t bytes);
TResultadoSelecao ProximaFatia(Query& query);
bool ExecutarSQL(Query& query, const std::string& sql);
bool ExecutarQuery(Query& query, int linhas);
// One execution of a statement that can be redone step by step: a statement the server refuses
// (a constraint, a value, a text too large to prepare) answers Recusada with nothing reported and
// nothing of it applied; a lost link or a lock not granted is reported and answers Interrompida,
// where redoing would only wait again.
// Both carry the failure's kind.
class TResultadoTentativa {
 public:
  enum Situacao { Executada, Recusada, Interrompida };
  TResultadoTentativa(Situacao situacao, fb::TipoErroBanco erro = fb::TipoErroBanco::Outro)
      : situacao_(situacao), erro_(erro) {}
  operator Situacao() const { return situacao_; }
  fb::TipoErroBanco Erro() const { return erro_; }

 private:
  Situacao situacao_;
  fb::TipoErroBanco erro_;
};
TResultadoTentativa TentarExecutar(Query& query);
bool HoraDoServidor(Connection& conexao);

// Literals.
std::string DataSQL(TDateTime data);
std::string DataSQLAspas(TDateTime data);
std::string DataHoraSQL(TDateTime dataHora);
std::string DataHoraSQLAspas(TDateTime dataHora);
std::string NumeroSQL(double numero);  // the shortest text that reads back the same value
std::string TextoSQLAspas(const std::string& texto);  // 'text' with inner quotes doubled

// Statement builder (the process-wide lists).
void SqlLimparListas();
void SqlAdicionarCampo(const std::string& nome, const std::string& valor);
void SqlAdicionarParametros(const std::vector<std::string>& nomes);
void SqlAdicionarCondicao(const std::string& nome, const std::string& valor);
void SqlCampoDoRegistro(const std::string& nome, Dataset& dataset, const std::string& campoOrigem = "");
void SqlCampoDoRegistroSilencioso(const std::string& nome, Dataset& dataset, const std::string& campoOrigem = "");
std::string TextoSqlUpdateOrInsert(const std::string& tabela, const std::string& chaves);
std::string TextoSqlInsert(const std::string& tabela);
std::string TextoSqlDelete(const std::string& tabela);
bool SqlUpdateOrInsert(Query& query, const std::string& tabela, const std::string& chaves, bool limpar);
bool SqlInsert(Query& query, const std::string& tabela, bool limpar);
bool SqlDelete(Query& query, const std::string& tabela, bool limpar);

// Datasets and in-memory tables.
bool CampoExiste(const Dataset& dataset, const std::string& nome);
std::string CampoComoTexto(Dataset& dataset, const std::string& nome);
int CampoComoInteiro(Dataset& dataset, const std::string& nome);
double CampoComoMoeda(Dataset& dataset, const std::string& nome);
std::unique_ptr<MemTable> CriarTabelaVirtual(Dataset* origem = nullptr);
void AbrirTabelaVirtual(MemTable& tabela, bool esvaziar);
void CopiarRegistro(Dataset& origem, MemTable& destino);
void CopiarDataSet(Dataset& origem, MemTable& destino, bool esvaziar);

// Array statements: row `linha` of each named parameter from the same-named field of the
// source's current row. A null field leaves the parameter's row untouched.
using ListaNomes = std::vector<std::string>;
void ArrayDMLStrings(Dataset& origem, Query& destino, int linha, const ListaNomes& nomes);
void ArrayDMLIntegers(Dataset& origem, Query& destino, int linha, const ListaNomes& nomes);
void ArrayDMLFloats(Dataset& origem, Query& destino, int linha, const ListaNomes& nomes);
void ArrayDMLCurrencys(Dataset& origem, Query& destino, int linha, const ListaNomes& nomes);
void ArrayDMLDateTimes(Dataset& origem, Query& destino, int linha, const ListaNomes& nomes);
void ArrayDMLBlobs(Dataset& origem, Query& destino, int linha, const ListaNomes& nomes);
// Each parameter as its same-named field is typed; a null field gives null.
void ArrayDMLCampos(Dataset& origem, Query& destino, int linha, const ListaNomes& nomes);

}  // namespace quib
