#pragma once
// The table import pattern. A master table is declared as data (title, selection, columns with
// their bind types, key, write mode, loop shape, display, transaction regime) plus hooks for
// what is truly its own; the pieces here receive it from the office into the store.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "db/bibliotecaDB.h"
#include "db/linha_recusada.h"
#include "db/modulos.h"
#include "db/tipos.h"

namespace quib {

// How a column is bound in the batch modes (row modes write every value as a literal).
enum class TTipoBind { Texto, Inteiro, Flutuante, Moeda, DataHora, Blob, TextoOuNulo };

struct TColuna {
  std::string nome;
  TTipoBind tipo;
};

// Column list in statement order, written like the entries:
//   TColunas().Texto({"Grupo", "Titulo"}).Flutuante(Serie("L", 0, 13, 2))
class TColunas {
 public:
  TColunas& Texto(const std::vector<std::string>& nomes) { return Mais(TTipoBind::Texto, nomes); }
  TColunas& Inteiro(const std::vector<std::string>& nomes) { return Mais(TTipoBind::Inteiro, nomes); }
  TColunas& Flutuante(const std::vector<std::string>& nomes) { return Mais(TTipoBind::Flutuante, nomes); }
  TColunas& Moeda(const std::vector<std::string>& nomes) { return Mais(TTipoBind::Moeda, nomes); }
  TColunas& DataHora(const std::vector<std::string>& nomes) { return Mais(TTipoBind::DataHora, nomes); }
  TColunas& Blob(const std::vector<std::string>& nomes) { return Mais(TTipoBind::Blob, nomes); }
  // Text, but an empty office value is bound as null.
  TColunas& TextoOuNulo(const std::vector<std::string>& nomes) { return Mais(TTipoBind::TextoOuNulo, nomes); }
  TColunas& Mais(TTipoBind tipo, const std::vector<std::string>& nomes);

  const std::vector<TColuna>& Itens() const { return itens_; }
  std::vector<std::string> Nomes() const;

 private:
  std::vector<TColuna> itens_;
};

// prefixo + each number from de to ate, left-padded with zeros to `digitos` ("L00".."L13").
std::vector<std::string> Serie(const std::string& prefixo, int de, int ate, int digitos = 0);

enum class TModoEscrita {
  LoteUpsert,   // 1: one update-or-insert with :parameters, executed once for every row
  LinhaUpsert,  // 2: per row, an update-or-insert with the row's values as literals
  Substituir,   // 3: the store table emptied, then one insert batch (only when the office sent rows)
  Especial,     // 4: the table's own statements write each row (TTabelaCadastro::escreverLinha)
};

enum class TLaco {
  A,  // batch loop: bind every row, execute once (modes 1 and 3)
  B,  // row loop: write row by row (modes 2 and 4)
  C,  // row-commit loop: busy flag, own transaction, commit after each row (modes 2 and 4)
};

enum class TRegime {
  AutoCommit,        // through the store's QryConsulta, each statement committed by itself
  TransacaoDoPasso,  // one transaction for the step, committed when every member succeeded
  CommitPorLinha,    // loop C
};

// When a loop shows its position.
struct TExibicao {
  int cada = 0;  // 0: the first row and every (rows / 100)-th row, so every row below 200
  static TExibicao RegraK() { return {0}; }
  static TExibicao TodaLinha() { return {1}; }
  static TExibicao Cada(int n) { return {n}; }  // rows 1, 1 + n, 1 + 2n, ...
  static TExibicao Nenhuma() { return {-1}; }
  bool Mostrar(int linha, int total) const;
};

enum class TLogFinal { SeHouveLinhas, Sempre, Nunca };

// What a selection depends on: the step's direction, only-recent flag and reference date.
struct TFiltro {
  TDestinoAtualizacao direcao = daEscritorioParaLoja;
  bool soDeHoje = false;
  TDateTime data = 0;
};

// A selection that is one of the SqlOrigem base texts, kept by reference and read each time the
// step runs (the texts are assigned at start-up), followed by a fixed tail.
inline std::function<std::string(const TFiltro&)> OrigemFixa(const std::string& base, std::string resto = "") {
  return [&base, resto = std::move(resto)](const TFiltro&) { return base + resto; };
}

// A row-level piece of a table's own; false ends the step with false.
using TAcaoLinha = std::function<bool(Dataset& origem, Query& destino)>;

// Unless an entry says otherwise: one batch upsert, every row shown, each statement committed.
struct TTabelaCadastro {
  std::string titulo{};
  std::string tabela{};
  std::function<std::string(const TFiltro&)> origem{};
  TColunas colunas{};
  std::string chaves{};  // the matching clause as the statement writes it
  TModoEscrita modo = TModoEscrita::LoteUpsert;
  TLaco laco = TLaco::A;
  TExibicao exibicao = TExibicao::TodaLinha();
  TRegime regime = TRegime::AutoCommit;
  bool TDmMaster::*ocupado = nullptr;  // loop C: the busy flag
  bool copiarEmMemoria = false;        // loop C: walk an in-memory copy; the result is whether
                                       // the selection opened (empty counts as success)
  bool silencioso = false;             // row modes: SqlCampoDoRegistroSilencioso
  bool soPrimeiraLinha = false;        // loop B: only the office's first row is written
  bool mostrarAbrir = true;            // the "[ ABRIR ]" title before the selection
  TLogFinal logFinal = TLogFinal::SeHouveLinhas;
  TAcaoLinha escreverLinha{};  // mode 4
  TAcaoLinha aposLinha{};      // after each row is written (B, C) or bound (A)
  // A selection too long for one statement (a list of many keys), run in parts one after another
  // in the same unit; the table is logged once when any part had rows. Replaces `origem`.
  std::function<std::vector<std::string>(const TFiltro&)> origemEmPartes{};
  bool falhaNaSelecaoEhFalha = false;  // a failed selection fails the step (an empty one does not)
  // Batch modes: before the batch, the store rows holding a selected row's value of this column
  // are deleted, as one array statement in the same unit.
  std::string apagarAntesPor{};
  // Batch modes with large values: the selection read and written a slice of about this many
  // bytes at a time, all slices one unit.
  size_t fatiaEmBytes = 0;
};

// A table read whole through a fixed selection and written row by row (mode 2, loop B).
TTabelaCadastro TabelaPorLinha(std::string titulo, std::string tabela, const std::string& base, TColunas colunas,
                               std::string chaves, TRegime regime = TRegime::AutoCommit);

// ---- Progress and log texts ----
void MostrarAbrir(TDestinoAtualizacao pDestino, const std::string& titulo);
void MostrarPosicao(TDestinoAtualizacao pDestino, const std::string& titulo, int posicao, int total);
void OcultarContador();
void RegistrarImportado(const std::string& titulo);

// ---- Source ----
// The selection opened with every row fetched. False: nothing to import, or it failed (the
// toolkit has shown and logged why).
bool AbrirOrigem(Query& origem, const std::string& sql);

// ---- Write modes ----
std::string TextoUpsertLote(const std::string& tabela, const TColunas& colunas, const std::string& chaves);
std::string TextoInsertLote(const std::string& tabela, const TColunas& colunas);
// Binds source rows into the rows of a batch statement, each column as its bind type, a null
// leaving the entry null (as the toolkit's array fillers do). Parameters and fields are looked
// up once per batch, not once per row: a missing one throws here.
class TVinculoLote {
 public:
  TVinculoLote(Dataset& origem, Query& destino, const TColunas& colunas);
  void Vincular(int indice);  // the source's current row at parameter row `indice`

 private:
  struct Par {
    fb::Param* parametro;
    int campo;
    TTipoBind tipo;
  };
  Dataset& origem_;
  std::vector<Par> pares_;
};
// Writes the source's current row in mode 2 or 4, then the table's per-row hook. A mode 2 row
// that the store refuses is Recusada: named in the log and counted with the errors, nothing of
// it written; the loops go on without it.
TEscrita GravarLinha(const TTabelaCadastro& t, Dataset& origem, Query& destino);

// ---- Loops over an open source (no final log) ----
// `primeira`, `total`: the position of the source's first row and the count shown, when it
// holds one slice of a larger selection. Rows the store refuses are left out and named (see
// ExecutarSaltandoRecusadas); false only when the writing stopped.
bool GravarEmLote(const TTabelaCadastro& t, TDestinoAtualizacao pDestino, Dataset& origem, Query& destino,
                  int primeira = 1, int total = -1);
bool GravarPorLinha(const TTabelaCadastro& t, TDestinoAtualizacao pDestino, Dataset& origem, Query& destino);

// ---- Transactions ----
// A step transaction on the store connection, started at once. Members write through
// Destino() or NovaQuery(); Concluir commits (retaining) on success and rolls back (retaining)
// on failure. What is left uncommitted is rolled back when the object goes.
class TTransacaoDoPasso {
 public:
  explicit TTransacaoDoPasso(Connection& loja);
  Query& Destino() { return *destino_; }
  Transaction& Transacao() { return *transacao_; }
  std::unique_ptr<Query> NovaQuery();
  bool Concluir(bool sucesso);

 private:
  std::unique_ptr<Transaction> transacao_;
  std::unique_ptr<Query> destino_;
};

// ---- Running a declared table ----
// One member on given queries (auto-commit, or queries of a step transaction): "[ ABRIR ]", the
// selection, the loop, then both queries closed, the counter hidden and "Importado " logged.
// An empty or failed selection writes nothing, logs nothing and answers true.
bool ImportarTabela(const TTabelaCadastro& t, const TFiltro& f, Query& origem, Query& destino);
// Loop C on its own queries and transaction.
bool ImportarComCommitPorLinha(const TTabelaCadastro& t, const TFiltro& f, bool& ocupado, Connection& escritorio,
                               Connection& loja);
// A declared table in its regime: the office and store QryConsulta (or their connections).
bool ImportarCadastro(const TTabelaCadastro& t, const TFiltro& f, Query& pQryEscritorio, Query& pQryLoja);
// Several members in one step transaction, in order; the first failure rolls all back.
// aposCommit runs only once the group is committed, and its answer is the step's.
bool ImportarCadastrosEmTransacao(const std::vector<const TTabelaCadastro*>& membros, const TFiltro& f,
                                  Query& pQryEscritorio, Connection& loja,
                                  const std::function<bool()>& aposCommit = {});

}  // namespace quib
