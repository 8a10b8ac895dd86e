/*
 * The SQL layer of the program, built on the fb wrapper's Connection, Query and Dataset types. It
 * opens selections, runs statements one row at a time or as a batch of parameter rows, formats SQL
 * literals, builds INSERT, UPDATE OR INSERT and DELETE text through a shared process-wide builder,
 * and copies datasets into memory tables and array parameters. Every failure sets UltimoErroSQL
 * and gTipoUltimoErro and adds to gErrosReportados. Its lines go to the log, or to the innermost
 * ErrosSQLDaUnidade: these units nest as a stack through gUnidade and may hold lines back until
 * Liberar. ExecutarSaltandoRecusadas splits a batch into row ranges so that rows the server
 * refuses are skipped and the rest still run.
 */
#include "db/bibliotecaDB.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "db/erros_tratados.h"
#include "db/linha_recusada.h"
#include "db/sql_para_mostrar.h"
#include "db/utilitarios.h"
#include "plataforma/ao_sair.h"
#include "plataforma/janela.h"
#include "plataforma/mensagens.h"
#include "plataforma/texto.h"

namespace quib {

TComandoSql& ComandoSqlGlobal() {
  static TComandoSql comando;
  return comando;
}
// These names refer to the one static TComandoSql, so writing through them and through the Sql*
// functions changes the same lists.
std::string& SqlCampos = ComandoSqlGlobal().campos;
std::string& SqlValores = ComandoSqlGlobal().valores;
std::string& SqlAtribuicoes = ComandoSqlGlobal().atribuicoes;
std::string& SqlCondicoes = ComandoSqlGlobal().condicoes;
// Set by failed executions and refusals. Each execution clears it first.
std::string UltimoErroSQL;
// The kind of the last failed execution; Outro after one that ran.
fb::TipoErroBanco gTipoUltimoErro = fb::TipoErroBanco::Outro;
// Filled by HoraDoServidor.
TDateTime DataHoraServidor = 0;

namespace {

// The SQL-wait cursor for the life of a statement.
struct CursorDeEspera {
  // Tied to the object's life, so the cursor comes back even when the statement throws.
  CursorDeEspera() { JanelaAtual().CursorEspera(true); }
  ~CursorDeEspera() { JanelaAtual().CursorEspera(false); }
};

void Acrescentar(std::string& lista, const std::string& separador, const std::string& item) {
  // The separator goes only between items: "a", then "b" with "," gives "a,b".
  if (!lista.empty()) lista += separador;
  lista += item;
}

// Atomic because another thread reads the count while the main thread adds to it.
std::atomic<int> gErrosReportados{0};  // read by the stop thread too
ErrosSQLDaUnidade* gUnidade = nullptr;  // the innermost unit of work, main thread only

// A line about a database error: to the log, or to the unit of work that holds it back.
void EscreverLinha(const std::string& linha, bool pularLinha, bool mensagemDoBanco) {
  // With no unit of work open, the line goes straight to the window's log.
  if (gUnidade)
    gUnidade->Anotar(linha, pularLinha, mensagemDoBanco);
  else
    JanelaAtual().AddLog(linha, pularLinha);
}

// `sql`: the statement as shown, with the failing row's values in place of its parameters.
void ReportarErro(const std::string& sql, const std::string& mensagem) {
  ++gErrosReportados;
  JanelaAtual().SetMemo2(sql);
  EscreverLinha(mensagem, true, true);
}

// What kind of failure `e` is for a statement of `query`: a server error that leaves the link
// dropped is a lost link whatever its code.
fb::TipoErroBanco TipoDaFalha(Query& query, const std::exception& e) {
  // Anything that is not an ErroBanco counts as Outro.
  const auto* banco = dynamic_cast<const fb::ErroBanco*>(&e);
  if (!banco) return fb::TipoErroBanco::Outro;  // the silent cancellation of a connect
  const fb::TipoErroBanco tipo = banco->Tipo();
  // An error with no particular kind after which the connection is closed is taken as a lost link.
  if (tipo == fb::TipoErroBanco::Outro && !query.GetConnection().Connected()) return fb::TipoErroBanco::LigacaoPerdida;
  return tipo;
}

// A statement run once, or a selection: row 0 of its parameters.
std::string SqlDeUmaLinha(Query& query, const std::string& sql) { return SqlComValores(sql, query.Params(), 0); }

// An execution that failed: the statement with the refused row's values when it is known, the
// database's message, and the line naming the row.
void ReportarFalhaDeExecucao(Query& query, int linhas, const std::exception& e) {
  // Both globals are set before the report, so a caller can read them as soon as this returns.
  UltimoErroSQL = e.what();
  gTipoUltimoErro = TipoDaFalha(query, e);
  // When the refused row is known, the statement is shown with that row's values.
  const TLinhaRecusada recusada = AcharLinhaRecusada(query, linhas, e);
  ReportarErro(SqlParaMostrar(query, recusada.linha), UltimoErroSQL);
  if (!recusada.descricao.empty()) EscreverLinha(recusada.descricao, false, false);
}

// The server's message on one line: its parts follow each other on lines that open with "-".
std::string NumaLinha(std::string texto) {
  // Turns line breaks into spaces, so the reason fits on the refusal's one line.
  for (char& c : texto)
    if (c == '\n' || c == '\r') c = ' ';
  return texto;
}

// A refused row, said in one line with the database's reason; the statement with that row's
// values goes to the memo.
void ReportarRecusa(Query& query, int linha, const std::string& descricao, const std::string& erro) {
  // Sets the error text and the count but not gTipoUltimoErro.
  UltimoErroSQL = erro;
  ++gErrosReportados;
  JanelaAtual().SetMemo2(SqlParaMostrar(query, linha));
  EscreverLinha(descricao + ": " + NumaLinha(erro), false, true);
}

// Completo shows a message for a field kind it cannot render; Silencioso does not, and it skips
// Float fields too.
enum class Suporte { Completo, Silencioso };

// A null field becomes the word null, and a string is quoted, so "O'Brien" becomes 'O''Brien'. In
// silent mode a Float field, and in either mode an unsupported kind, gives an empty string.
std::string ValorDoCampo(Dataset& dataset, const std::string& origem, Suporte suporte) {
  fb::Field campo = dataset.FieldByName(origem);
  std::string valor;
  if (campo.IsNull()) {
    valor = "null";
  } else {
    switch (campo.Kind()) {
      case fb::FieldKind::String:
        valor = TextoSQLAspas(campo.AsString());
        break;
      case fb::FieldKind::Float:
        if (suporte == Suporte::Silencioso) break;
        [[fallthrough]];
      case fb::FieldKind::SmallInt:
      case fb::FieldKind::Integer:
      case fb::FieldKind::Double:
      case fb::FieldKind::Currency:
        valor = NumeroSQL(campo.AsFloat());
        break;
      case fb::FieldKind::Date:
        valor = DataSQLAspas(campo.AsDateTime());
        break;
      case fb::FieldKind::DateTime:
        valor = DataHoraSQLAspas(campo.AsDateTime());
        break;
      default:
        if (suporte == Suporte::Completo) MensagemInformacao("Erro ao recuperar dados do campo " + origem);
        break;
    }
  }
  return valor;
}

std::string NomeDeOrigem(const std::string& nome, const std::string& campoOrigem) {
  // A blank source name, even one of only spaces, means the field has the same name as the column.
  return Aparar(campoOrigem).empty() ? nome : campoOrigem;
}

template <typename Definir>
void PreencherArray(Dataset& origem, Query& destino, const ListaNomes& nomes, fb::FieldKind tipo,
                    Definir definir) {
  for (const auto& nome : nomes) {
    fb::Param& par = destino.ParamByName(nome);
    // The type is set for every name, even a null field. A null field leaves that row of the
    // parameter unset.
    par.DataType = tipo;
    fb::Field campo = origem.FieldByName(nome);
    if (!campo.IsNull()) definir(par, campo);
  }
}

}  // namespace

int ErrosSQLReportados() { return gErrosReportados; }

bool UltimoErroFoiBloqueio() { return gTipoUltimoErro == fb::TipoErroBanco::Conflito; }

fb::TipoErroBanco TipoDoUltimoErro() { return gTipoUltimoErro; }

// Takes back the count of the error just reported and drops its message from the current unit,
// then logs the caller's line in its place, as a line that is not the database's.
void ErroSQLTratado(const std::string& linha) {
  --gErrosReportados;
  if (gUnidade) gUnidade->DescartarUltimaMensagem();
  EscreverLinha(linha, false, false);
}

// Pushes this unit onto the stack. Units must end in reverse order of creation; the destructor
// pops back to anterior_.
ErrosSQLDaUnidade::ErrosSQLDaUnidade(bool reter) : reter_(reter), anterior_(gUnidade) { gUnidade = this; }

// Lines held back and not passed on by Liberar are dropped with the unit.
ErrosSQLDaUnidade::~ErrosSQLDaUnidade() { gUnidade = anterior_; }

void ErrosSQLDaUnidade::Anotar(const std::string& linha, bool pularLinha, bool mensagemDoBanco) {
  // A database message is recorded here whatever reter_ says. It is passed on as false, so outer
  // units do not record it a second time.
  if (mensagemDoBanco) mensagens_.push_back(linha);
  if (reter_)
    linhas_.emplace_back(linha, pularLinha);
  else if (anterior_)
    anterior_->Anotar(linha, pularLinha, false);
  else
    JanelaAtual().AddLog(linha, pularLinha);
}

void ErrosSQLDaUnidade::DescartarUltimaMensagem() {
  // Does nothing when no message is recorded.
  if (!mensagens_.empty()) mensagens_.pop_back();
}

void ErrosSQLDaUnidade::Liberar() {
  // Held lines go on in order, to the enclosing unit or to the log.
  for (const auto& [linha, pular] : linhas_) {
    if (anterior_)
      anterior_->Anotar(linha, pular, false);
    else
      JanelaAtual().AddLog(linha, pular);
  }
  // Cleared, so a second call does not repeat the lines.
  linhas_.clear();
}

// ---- Objects ----

std::unique_ptr<Query> CriarQuery(Connection& conexao, Transaction* transacao) {
  return std::make_unique<Query>(conexao, transacao);
}

std::unique_ptr<Transaction> CriarTransacao(Connection& conexao) { return std::make_unique<Transaction>(conexao); }

// Returns whether the transaction is active after the attempt, so an already active one also gives
// true.
bool IniciarTransacao(Transaction& transacao) {
  if (!transacao.Active()) transacao.StartTransaction();
  return transacao.Active();
}

// ---- Running SQL ----

TResultadoSelecao AbrirSelecao(Query& query, const std::string& sql, bool buscarTodos) {
  CursorDeEspera cursor;
  try {
    // Any sort is cleared before the new text is set.
    query.SortBy("");
    query.Close();
    query.SetSQL(sql);
    query.Open();  // prepares a new text in the transaction it opens with
    if (buscarTodos) {  // rows are fetched whole on open; the count is already exact
      // Going to the last row and back fetches every row now, so the row count is complete.
      query.Last();
      query.First();
    }
    return query.IsEmpty() ? TResultadoSelecao::Vazia : TResultadoSelecao::ComLinhas;
  } catch (const std::exception& e) {  // the silent cancellation of a connect included
    // Selections do not clear or set UltimoErroSQL; the error goes only to the report and to the
    // result's kind.
    ReportarErro(SqlDeUmaLinha(query, sql), e.what());
    return TResultadoSelecao::Falha(TipoDaFalha(query, e));
  }
}

bool AbrirSQL(Query& query, const std::string& sql, bool buscarTodos) {
  // True only when there are rows: an empty result and a failure both give false.
  return AbrirSelecao(query, sql, buscarTodos) == TResultadoSelecao::ComLinhas;
}

TResultadoSelecao AbrirSelecaoEmFatias(Query& query, const std::string& sql, int linhas, size_t bytes) {
  CursorDeEspera cursor;
  try {
    query.SortBy("");
    query.Close();
    query.SetSQL(sql);
    // Rows arrive in slices of up to linhas rows or bytes bytes; ProximaFatia fetches the next
    // one.
    query.OpenSliced(linhas, bytes);
    return query.IsEmpty() ? TResultadoSelecao::Vazia : TResultadoSelecao::ComLinhas;
  } catch (const std::exception& e) {
    ReportarErro(SqlDeUmaLinha(query, sql), e.what());
    return TResultadoSelecao::Falha(TipoDaFalha(query, e));
  }
}

TResultadoSelecao ProximaFatia(Query& query) {
  CursorDeEspera cursor;
  try {
    // A slice with no more rows gives Vazia, which ends the reading.
    return query.NextSlice() ? TResultadoSelecao::ComLinhas : TResultadoSelecao::Vazia;
  } catch (const std::exception& e) {
    ReportarErro(SqlDeUmaLinha(query, query.SQL()), e.what());
    return TResultadoSelecao::Falha(TipoDaFalha(query, e));
  }
}

bool ExecutarQuery(Query& query, int linhas) {
  CursorDeEspera cursor;
  // Both globals are reset first, so a success leaves no earlier error behind.
  UltimoErroSQL.clear();
  gTipoUltimoErro = fb::TipoErroBanco::Outro;
  try {
    query.Close();
    // linhas 0 runs the statement once; otherwise it runs that many parameter rows from row 0.
    query.Execute(linhas, 0);
    return true;
  } catch (const std::exception& e) {  // the silent cancellation of a connect included
    ReportarFalhaDeExecucao(query, linhas, e);
    return false;
  }
}

TResultadoTentativa TentarExecutar(Query& query) { return TentarExecutar(query, 0); }

TResultadoTentativa TentarExecutar(Query& query, int linhas) {
  CursorDeEspera cursor;
  UltimoErroSQL.clear();
  gTipoUltimoErro = fb::TipoErroBanco::Outro;
  try {
    query.Close();
    query.Execute(linhas, 0);
    return TResultadoTentativa::Executada;
  } catch (const std::exception& e) {  // the silent cancellation of a connect included
    UltimoErroSQL = e.what();
    gTipoUltimoErro = TipoDaFalha(query, e);
    const bool banco = dynamic_cast<const fb::ErroBanco*>(&e);
    // A refusal by the server over a link that is still open, when it is not a lock conflict, is
    // returned unreported: the caller decides. A lost link, a conflict or any other exception is
    // reported, and the result is Interrompida.
    if (banco && query.GetConnection().Connected() && gTipoUltimoErro != fb::TipoErroBanco::Conflito)
      return {TResultadoTentativa::Recusada, gTipoUltimoErro};
    ReportarErro(SqlDeUmaLinha(query, query.SQL()), UltimoErroSQL);
    return {TResultadoTentativa::Interrompida, gTipoUltimoErro};
  }
}

namespace {

enum class TFaixa { Executada, Recusada, Falhou };

// The parameter rows inicio .. inicio + n - 1 executed as one unit (`unica`: the statement once,
// with row inicio). Refused by the server over an open link: nothing of it applied, `recusa`
// says why and, when it can, which row. Anything else is reported as ExecutarQuery does.
TFaixa ExecutarFaixa(Query& query, bool unica, int inicio, int n, TLinhaRecusada& recusa, std::string& erro) {
  try {
    query.Close();
    // unica runs the statement once, with the parameters of row inicio; otherwise n rows are run
    // starting at inicio.
    query.Execute(unica ? 0 : n, inicio);
    return TFaixa::Executada;
  } catch (const fb::ErroBanco& e) {
    // A statement that never prepared refuses every row alike: that is no row's fault.
    if (query.GetConnection().Connected() && !fb::ErroDeBloqueio(e.CodigoGds()) && query.Prepared()) {
      // Only a refusal gives the error back unreported; the caller then reports or splits the
      // range.
      erro = e.what();
      recusa = AcharLinhaRecusada(query, inicio, n, e);
      return TFaixa::Recusada;
    }
    // Lock conflicts, lost links and statements that never prepared end the whole batch.
    ReportarFalhaDeExecucao(query, unica ? 0 : n, e);
    return TFaixa::Falhou;
  } catch (const std::exception& e) {  // the silent cancellation of a connect included
    ReportarFalhaDeExecucao(query, unica ? 0 : n, e);
    return TFaixa::Falhou;
  }
}

}  // namespace

// Works through a stack of ranges. The later part is pushed first, so rows run in order. If row 5
// of [0,8) is refused, row 5 is reported, [6,8) and then [0,5) are pushed, and [0,5) runs next.
TResultadoLote ExecutarSaltandoRecusadas(Query& query, int linhas) {
  CursorDeEspera cursor;
  UltimoErroSQL.clear();
  gTipoUltimoErro = fb::TipoErroBanco::Outro;
  TResultadoLote r;
  // linhas 0 means a single execution, seen as one range of one row.
  const bool unica = linhas == 0;
  // Row ranges still to execute, [inicio, fim), the next one last.
  std::vector<std::pair<int, int>> faixas{{0, unica ? 1 : linhas}};
  while (!faixas.empty()) {
    const auto [inicio, fim] = faixas.back();
    faixas.pop_back();
    // Empty ranges occur when a refused row is at the start or the end of its range.
    if (inicio >= fim) continue;
    TLinhaRecusada recusa;
    std::string erro;
    switch (ExecutarFaixa(query, unica, inicio, fim - inicio, recusa, erro)) {
      case TFaixa::Executada: continue;
      // Rows that already ran stay applied; recusadas still lists the rows refused before the
      // failure.
      case TFaixa::Falhou: r.concluido = false; return r;
      case TFaixa::Recusada: break;
    }
    // A refused range of one row can only be that row, even when the error does not say which.
    if (!recusa.linha && fim - inicio == 1) recusa.linha = inicio;
    if (recusa.linha) {
      const int linha = *recusa.linha;
      // The description counts from 1: row 0 becomes "linha 1".
      if (recusa.descricao.empty()) recusa.descricao = "Linha recusada: linha " + std::to_string(linha + 1);
      ReportarRecusa(query, linha, recusa.descricao, erro);
      r.recusadas.push_back(linha);
      faixas.push_back({linha + 1, fim});
      faixas.push_back({inicio, linha});
    } else {  // the row cannot be told from the error: halves, until a refused range is one row
      // Splitting [0,8) gives [0,4) and [4,8), and halving goes on until a refused range has one
      // row.
      const int meio = inicio + (fim - inicio) / 2;
      faixas.push_back({meio, fim});
      faixas.push_back({inicio, meio});
    }
  }
  return r;
}

TEscrita EscreverSQL(Query& query, const std::string& sql) {
  query.Close();
  query.SetSQL(sql);
  const TResultadoLote r = ExecutarSaltandoRecusadas(query, 0);
  // Falhou when the batch stopped, Recusada when the single row was refused, Gravada otherwise.
  return !r.concluido ? TEscrita::Falhou : r.recusadas.empty() ? TEscrita::Gravada : TEscrita::Recusada;
}

void ReportarLinhaRecusada(const std::string& texto) {
  // Counted as an error but written as a line that is not the database's, so a unit does not
  // record it as a message.
  ++gErrosReportados;
  EscreverLinha(texto, false, false);
}

bool ExecutarSQL(Query& query, const std::string& sql) {
  query.Close();
  query.SetSQL(sql);
  return ExecutarQuery(query, 0);
}

bool HoraDoServidor(Connection& conexao) {
  auto query = CriarQuery(conexao);
  // Fetches only the first row; the server's timestamp goes into DataHoraServidor.
  if (!AbrirSQL(*query, "Select current_timestamp as DataHora From RDB$DATABASE", false)) {
    MensagemInformacao("Não foi possível verificar a hora no servidor!");
    return false;
  }
  DataHoraServidor = query->FieldByName("datahora").AsDateTime();
  return true;
}

// ---- Literals ----

std::string DataSQL(TDateTime data) { return FormatarData(data); }
std::string DataSQLAspas(TDateTime data) { return "'" + DataSQL(data) + "'"; }
std::string DataHoraSQL(TDateTime dataHora) { return FormatarDataHora(dataHora); }
std::string DataHoraSQLAspas(TDateTime dataHora) { return "'" + DataHoraSQL(dataHora) + "'"; }
// The shortest text that reads back as the same double: plain decimals from 1E-5 up to 1E15, an
// exponent outside.
std::string NumeroSQL(double numero) {
  // Zero gives "0"; so does -0, since -0 == 0.
  if (numero == 0) return "0";
  char buf[64];
  double mag = std::fabs(numero);
  // 1234.5 stays "1234.5". 1e20 comes out of to_chars as "1e+20" and becomes "1E20"; 1.5e-7
  // becomes "1.5E-7".
  bool simples = mag >= 1e-5 && mag < 1e15;
  std::string texto(buf, std::to_chars(buf, buf + sizeof buf, numero,
                                       simples ? std::chars_format::fixed : std::chars_format::scientific).ptr);
  if (simples) return texto;
  auto e = texto.find('e');
  // stoi reads the exponent with its sign and drops leading zeros, as in "-07", which becomes -7.
  return texto.substr(0, e) + "E" + std::to_string(std::stoi(texto.substr(e + 1)));
}

std::string TextoSQLAspas(const std::string& texto) {
  std::string r = "'";
  for (char c : texto) {
    r += c;
    // Each single quote is doubled, so "it's" becomes 'it''s'.
    if (c == '\'') r += '\'';
  }
  return r + "'";
}

// ---- Statement builder ----

void TComandoSql::Limpar() {
  campos.clear();
  valores.clear();
  atribuicoes.clear();
  condicoes.clear();
}

std::string NomeDeColunaSQL(const std::string& nome) {
  static const char* const kReservadas[] = {"BINARY",     "DECFLOAT",       "INT128",        "LATERAL",
                                            "LOCAL",      "LOCALTIME",      "LOCALTIMESTAMP", "PUBLICATION",
                                            "RESETTING",  "TIMEZONE_HOUR",  "TIMEZONE_MINUTE", "UNBOUNDED",
                                            "VARBINARY",  "WINDOW",         "WITHOUT"};
  // Compared without regard to case, and always quoted in upper case: "window" becomes "WINDOW" in
  // double quotes.
  for (const char* reservada : kReservadas)
    if (IguaisSemCaixa(nome, reservada)) return std::string("\"") + reservada + "\"";
  return nome;
}

void TComandoSql::AdicionarCampo(const std::string& nome, const std::string& valor) {
  // The three lists grow together, so the insert and update forms stay aligned. Adding ("Nome",
  // "'X'") and then ("Window", "1") gives the fields Nome,"WINDOW", the values 'X',1 and the
  // assignments Nome='X',"WINDOW"=1.
  const std::string coluna = NomeDeColunaSQL(nome);
  Acrescentar(campos, ",", coluna);
  Acrescentar(valores, ",", valor);
  Acrescentar(atribuicoes, ",", coluna + "=" + valor);
}

void TComandoSql::AdicionarParametros(const std::vector<std::string>& nomes) {
  // The parameter takes the name as given, without the quoting a reserved column name gets.
  for (const auto& nome : nomes) AdicionarCampo(nome, ":" + nome);
}

void TComandoSql::AdicionarCondicao(const std::string& nome, const std::string& valor) {
  // Conditions are joined with " and ".
  Acrescentar(condicoes, " and ", NomeDeColunaSQL(nome) + "=" + valor);
}

void TComandoSql::CampoDoRegistro(const std::string& nome, Dataset& dataset, const std::string& campoOrigem) {
  AdicionarCampo(nome, ValorDoCampo(dataset, NomeDeOrigem(nome, campoOrigem), Suporte::Completo));
}

void TComandoSql::CampoDoRegistroSilencioso(const std::string& nome, Dataset& dataset,
                                            const std::string& campoOrigem) {
  AdicionarCampo(nome, ValorDoCampo(dataset, NomeDeOrigem(nome, campoOrigem), Suporte::Silencioso));
}

std::string TComandoSql::TextoUpdateOrInsert(const std::string& tabela, const std::string& chaves) const {
  std::string sql = " update or insert into " + tabela + " (" + campos + ") " + "\r\n" + " values (" + valores +
                    " )" + "\r\n";
  // The Matching clause is added only when the keys are not blank.
  if (!Aparar(chaves).empty()) sql += " Matching (" + chaves + ")";
  return sql;
}

std::string TComandoSql::TextoInsert(const std::string& tabela) const {
  return " INSERT INTO " + tabela + " (" + campos + ") " + "\r\n" + " VALUES (" + valores + " )";
}

std::string TComandoSql::TextoDelete(const std::string& tabela) const {
  return " DELETE FROM " + tabela + " \r\n" + " WHERE " + condicoes;
}

bool TComandoSql::UpdateOrInsert(Query& query, const std::string& tabela, const std::string& chaves) const {
  return ExecutarSQL(query, TextoUpdateOrInsert(tabela, chaves));
}

bool TComandoSql::Insert(Query& query, const std::string& tabela) const {
  return ExecutarSQL(query, TextoInsert(tabela));
}

bool TComandoSql::Delete(Query& query, const std::string& tabela) const {
  return ExecutarSQL(query, TextoDelete(tabela));
}

// The process-wide facade.

void SqlLimparListas() { ComandoSqlGlobal().Limpar(); }

void SqlAdicionarCampo(const std::string& nome, const std::string& valor) {
  ComandoSqlGlobal().AdicionarCampo(nome, valor);
}

void SqlAdicionarParametros(const std::vector<std::string>& nomes) { ComandoSqlGlobal().AdicionarParametros(nomes); }

void SqlAdicionarCondicao(const std::string& nome, const std::string& valor) {
  ComandoSqlGlobal().AdicionarCondicao(nome, valor);
}

void SqlCampoDoRegistro(const std::string& nome, Dataset& dataset, const std::string& campoOrigem) {
  ComandoSqlGlobal().CampoDoRegistro(nome, dataset, campoOrigem);
}

void SqlCampoDoRegistroSilencioso(const std::string& nome, Dataset& dataset, const std::string& campoOrigem) {
  ComandoSqlGlobal().CampoDoRegistroSilencioso(nome, dataset, campoOrigem);
}

std::string TextoSqlUpdateOrInsert(const std::string& tabela, const std::string& chaves) {
  return ComandoSqlGlobal().TextoUpdateOrInsert(tabela, chaves);
}

std::string TextoSqlInsert(const std::string& tabela) { return ComandoSqlGlobal().TextoInsert(tabela); }

std::string TextoSqlDelete(const std::string& tabela) { return ComandoSqlGlobal().TextoDelete(tabela); }

namespace {
bool ExecutarConstruido(Query& query, const std::string& sql, bool limpar) {
  // The guard clears the shared lists only when limpar is set. The text was built before the
  // guard, so clearing cannot change it.
  AoSair limparAoSair([limpar] {
    if (limpar) SqlLimparListas();
  });
  return ExecutarSQL(query, sql);
}
}  // namespace

bool SqlUpdateOrInsert(Query& query, const std::string& tabela, const std::string& chaves, bool limpar) {
  return ExecutarConstruido(query, TextoSqlUpdateOrInsert(tabela, chaves), limpar);
}

bool SqlInsert(Query& query, const std::string& tabela, bool limpar) {
  return ExecutarConstruido(query, TextoSqlInsert(tabela), limpar);
}

bool SqlDelete(Query& query, const std::string& tabela, bool limpar) {
  return ExecutarConstruido(query, TextoSqlDelete(tabela), limpar);
}

// ---- Datasets and in-memory tables ----

bool CampoExiste(const Dataset& dataset, const std::string& nome) { return dataset.FindFieldIndex(nome) >= 0; }

std::string CampoComoTexto(Dataset& dataset, const std::string& nome) {
  auto campo = dataset.FindField(nome);
  // A field that does not exist gives an empty text; the next two give 0 and 0.0 in that case.
  return campo ? campo->AsString() : "";
}

int CampoComoInteiro(Dataset& dataset, const std::string& nome) {
  auto campo = dataset.FindField(nome);
  return campo ? campo->AsInteger() : 0;
}

double CampoComoMoeda(Dataset& dataset, const std::string& nome) {
  auto campo = dataset.FindField(nome);
  return campo ? campo->AsCurrency() : 0.0;
}

std::unique_ptr<MemTable> CriarTabelaVirtual(Dataset* origem) {
  auto tabela = std::make_unique<MemTable>();
  if (origem) {
    // The memory table gets the same field names, kinds and sizes before the rows are copied.
    for (const auto& def : origem->Defs()) tabela->AddField(def.name, def.kind, def.size);
    CopiarDataSet(*origem, *tabela, true);
  }
  return tabela;
}

void AbrirTabelaVirtual(MemTable& tabela, bool esvaziar) {
  if (!tabela.Active()) tabela.Open();
  // Opens the table if needed; emptying happens only on request, so rows can be added to existing
  // ones.
  if (esvaziar) tabela.EmptyTable();
}

void CopiarRegistro(Dataset& origem, MemTable& destino) {
  destino.Append();
  for (int i = 0; i < destino.FieldCount(); ++i) {
    fb::Field alvo = destino.Fields(i);
    // Destination fields are matched by name. A field missing from the source, or null there,
    // keeps the new record's default.
    int indice = origem.FindFieldIndex(alvo.Name());
    if (indice < 0) continue;
    fb::Field fonte = origem.Fields(indice);
    if (fonte.IsNull()) continue;
    alvo.SetValue(fonte.Value(), fonte.Kind());
  }
  destino.Post();
}

void CopiarDataSet(Dataset& origem, MemTable& destino, bool esvaziar) {
  CursorDeEspera cursor;
  int registro = origem.RecNo();
  // When the copy ends, the source goes back to the record it was on and the window handles its
  // pending messages.
  AoSair voltar([&origem, registro] {
    origem.SetRecNo(registro);
    JanelaAtual().ProcessarMensagens();
  });
  AbrirTabelaVirtual(destino, esvaziar);
  for (origem.First(); !origem.Eof(); origem.Next()) CopiarRegistro(origem, destino);
  // The destination ends on its first record.
  destino.First();
}

// ---- Array statements ----

void ArrayDMLStrings(Dataset& origem, Query& destino, int linha, const ListaNomes& nomes) {
  PreencherArray(origem, destino, nomes, fb::FieldKind::String,
                 [&](fb::Param& p, fb::Field& c) { p.SetString(linha, c.AsString()); });
}

void ArrayDMLIntegers(Dataset& origem, Query& destino, int linha, const ListaNomes& nomes) {
  PreencherArray(origem, destino, nomes, fb::FieldKind::Integer,
                 [&](fb::Param& p, fb::Field& c) { p.SetInteger(linha, c.AsInteger()); });
}

void ArrayDMLFloats(Dataset& origem, Query& destino, int linha, const ListaNomes& nomes) {
  PreencherArray(origem, destino, nomes, fb::FieldKind::Double,
                 [&](fb::Param& p, fb::Field& c) { p.SetFloat(linha, c.AsFloat()); });
}

void ArrayDMLCurrencys(Dataset& origem, Query& destino, int linha, const ListaNomes& nomes) {
  PreencherArray(origem, destino, nomes, fb::FieldKind::Currency,
                 [&](fb::Param& p, fb::Field& c) { p.SetCurrency(linha, c.AsCurrency()); });
}

void ArrayDMLDateTimes(Dataset& origem, Query& destino, int linha, const ListaNomes& nomes) {
  PreencherArray(origem, destino, nomes, fb::FieldKind::DateTime,
                 [&](fb::Param& p, fb::Field& c) { p.SetDateTime(linha, c.AsDateTime()); });
}

void ArrayDMLBlobs(Dataset& origem, Query& destino, int linha, const ListaNomes& nomes) {
  PreencherArray(origem, destino, nomes, fb::FieldKind::Blob,
                 [&](fb::Param& p, fb::Field& c) { p.SetBlob(linha, c.AsString()); });
}

void ArrayDMLCampos(Dataset& origem, Query& destino, int linha, const ListaNomes& nomes) {
  // Unlike the typed variants, a null field sets the parameter's row to null explicitly, and the
  // kind goes with each value instead of being set on the parameter.
  for (const auto& nome : nomes) {
    fb::Field campo = origem.FieldByName(nome);
    fb::Param& par = destino.ParamByName(nome);
    if (campo.IsNull())
      par.SetNull(linha);
    else
      par.SetValue(linha, campo.Value(), campo.Kind());
  }
}

}  // namespace quib
