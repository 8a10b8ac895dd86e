#pragma once
// The run record: every unit the program runs (a send or a receive of a movement kind, a master
// table's receive, a start-up job, the update check) ends with one record, and the last records
// of each unit with its counters are kept in a small state file in the data folder's Log folder.
// The file is replaced whole (written beside it, then renamed), so a reader never sees half of
// it; it holds a bounded number of records whatever the time the program runs.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "plataforma/datahora.h"

namespace quib {

enum class TResultadoExecucao { Ok, Falhou, Interrompido };

// "ok", "falhou", "interrompido".
const char* NomeDoResultado(TResultadoExecucao resultado);

struct TExecucao {
  std::string unidade;  // "enviar/1", "importar/6", "receber/ImportarClie01", "inicio/...", "atualizacao"
  TDateTime inicio = 0, fim = 0;
  TDateTime data = 0;   // the movement date of a send or a receive of movements; 0 otherwise
  long long linhas = 0;
  TResultadoExecucao resultado = TResultadoExecucao::Ok;
  std::string erro;     // the first error, on one line, without SQL or values
};

// What the state file keeps of one unit.
struct TUnidadeExecutada {
  std::vector<TExecucao> ultimas;  // oldest first, at most kExecucoesPorUnidade
  std::map<std::string, long long> execucoes;  // runs per result name
  long long linhas = 0;            // rows of every run
  TDateTime ultimoSucesso = 0;     // end of the last "ok" run
  TDateTime desdeFalha = 0;        // start of the first failed run since the last success
};

struct TArquivoEstado {
  std::map<std::string, TUnidadeExecutada> unidades;
  TDateTime atualizado = 0;
  // The last count of rows still to send, per field of the pending table, and when it was made.
  std::map<std::string, long long> pendentes;
  TDateTime pendentesEm = 0;
  // Why the file on disk could not be taken ("" when it was, or when there is none): damaged,
  // not JSON, another schema version. The next record starts a new file.
  std::string problema;
};

inline constexpr int kVersaoArquivoEstado = 1;
inline constexpr size_t kExecucoesPorUnidade = 5;
inline constexpr size_t kUnidadesNoArquivo = 200;
inline constexpr size_t kCaracteresDoErro = 300;

// ArquivoNaPastaDados("Log/Quib01.estado.json").
std::string CaminhoArquivoEstado();

TArquivoEstado LerArquivoEstado(const std::string& caminho);
// Written beside it, then renamed over it. False when it could not be written (the old file stays).
bool GravarArquivoEstado(const TArquivoEstado& estado, const std::string& caminho);
// The record added to a state: kept per unit within its bounds, counters moved on.
void AcrescentarExecucao(TArquivoEstado& estado, const TExecucao& execucao);

// One record into the state file of the data folder (nothing when its Log folder is missing).
// Thread-safe; the file is read again each time, so two copies of the program both add theirs.
void RegistrarExecucao(const TExecucao& execucao);

// The pending rows just counted, per field of the pending table (same file, same rules).
void RegistrarPendentes(const std::map<std::string, long long>& porCampo);

// The hook at a run's ends: built when the unit starts, it records the unit when it goes.
// Without Concluir the run counts as failed, or as interrupted when a stop was requested.
class TMarcaExecucao {
 public:
  explicit TMarcaExecucao(std::string unidade, TDateTime data = 0);
  ~TMarcaExecucao();
  TMarcaExecucao(const TMarcaExecucao&) = delete;
  TMarcaExecucao& operator=(const TMarcaExecucao&) = delete;

  void SomarLinhas(long long linhas) { execucao_.linhas += linhas; }
  // Keeps the first error of the run.
  void Erro(const std::string& texto);
  void Concluir(bool ok);

 private:
  TExecucao execucao_;
  bool concluida_ = false;
};

// Unit names of the drivers.
std::string UnidadeEnvio(int tipo);        // "enviar/<kind>"
std::string UnidadeImportacao(int tipo);   // "importar/<kind>"
std::string UnidadeRecebimento(const std::string& passo);  // "receber/<step>"

}  // namespace quib
