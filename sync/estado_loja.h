#pragma once
// The store's state at a glance, from one source: the run records of the state file, the failing
// units, the pending counts and the office link. `quib01 estado`, the status page, `/estado.json`,
// `/metrics`, the window's state line and the tray icon all show this one value.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "plataforma/datahora.h"
#include "plataforma/registro_execucoes.h"
#include "sync/movimentos/falhas_envio.h"

namespace quib {

// The version of the JSON answer's layout; a field removed or changed in meaning moves it on.
inline constexpr int kVersaoEsquemaEstado = 1;

struct TEstadoTipo {
  int tipo = 0;
  std::string nome;             // "Venda"
  TDateTime ultimoEnvio = 0;    // end of the last successful send; 0: none recorded
  long long pendentes = 0;      // rows still to send, every date
  bool atrasado = false;        // rows to send and no successful send for longer than the setting
  std::string ultimoResultado;  // "ok", "falhou", "interrompido"; "" when never run
  TDateTime desdeFalha = 0;     // first failed run since the last success
  std::string erro;             // the last failed run's first error
  long long execucoesOk = 0, execucoesFalhou = 0, execucoesInterrompido = 0, linhas = 0;
};

struct TFalhaMostrada {
  std::string nome;  // "Pedido V000000123"
  TFalhaUnidade unidade;
  std::string texto;  // "Pedido V000000123: 14 tentativas desde 12.03 10:02 — <erro>"
};

struct TEstadoUnidade {
  std::string unidade;  // the run record's name without its prefix ("ImportarClie01")
  TDateTime ultimoSucesso = 0, fim = 0;
  std::string resultado, erro;
};

struct TEstadoLoja {
  std::string loja, versao;
  TDateTime geradoEm = 0;
  std::optional<bool> emExecucao;           // a window or the service holds this store now
  std::optional<bool> escritorioAcessivel;  // not known: not checked
  std::string escritorioDesde;              // since when it is away, when known ("14:02")
  std::vector<TEstadoTipo> tipos;
  std::vector<TFalhaMostrada> falhas;
  std::vector<TEstadoUnidade> recebimentos;
  std::optional<TEstadoUnidade> atualizacao;
  std::optional<double> diferencaRelogioSegundos;  // store server clock minus the office's
  std::vector<std::string> problemas;              // what keeps the state from being complete
  bool emDia = true;
  std::string resumo;  // "Em dia", or what is wrong and since when
};

// What the state is made of, gathered by whoever has it.
struct TFontesEstado {
  std::string loja, versao;
  TDateTime agora = 0;
  TArquivoEstado arquivo;
  std::vector<TFalhaUnidade> falhas;
  std::optional<std::map<int, long long>> pendentesPorTipo;  // none: not counted
  std::optional<bool> emExecucao, escritorioAcessivel;
  std::string escritorioDesde;
  std::optional<double> diferencaRelogioSegundos;
  int minutosSemEnvio = 120;
  std::vector<std::string> problemas;
};

TEstadoLoja MontarEstado(const TFontesEstado& fontes);

// A kind as the status names it: its display name, or its box's caption for customer traffic,
// which the log calls "Movimento não programado".
std::string NomeDoTipoNoEstado(int tipo);

// The kind a pending count's field belongs to (the order kinds by their code, invoices and
// receivables with the sales, payables with the store's expenses, ...); -1 for none.
int TipoDoCampoPendente(const std::string& campo);
// The pending table's counts summed per kind.
std::map<int, long long> PendentesPorTipo(const std::map<std::string, long long>& porCampo);

// "Pedido", "Conta a receber", ... for a failing unit's table.
std::string NomeDaTabelaDaUnidade(const std::string& tabela);
// "Pedido V000000123: 14 tentativas desde 12.03 10:02 — <erro>".
std::string TextoFalhaMostrada(const TFalhaUnidade& u);

// "2024-03-12T10:02:03" (local time); "" for 0.
std::string DataHoraIso(TDateTime valor);
// Seconds since the epoch of a local date-time.
long long SegundosUnix(TDateTime valor);

}  // namespace quib
