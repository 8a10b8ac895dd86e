/*
 * Tracks whether the office database answers and paces reconnects to it. Conectar is the entry
 * point. A failure goes through Falhou, which reports it, counts it and sets the earliest next
 * timed try from PausaAposFalhas. The first success after an outage goes through Voltou, which
 * logs how long it lasted and how many sends waited. Both report through Informar to the current
 * window's log and status label, and one instance kept in a function-local static serves the
 * program, replaceable whole by DefinirEnlaceEscritorio.
 */
#include "db/enlace_escritorio.h"

#include <algorithm>
#include <cstdio>

#include "db/modulos.h"
#include "plataforma/janela.h"

namespace quib {

namespace {

using Segundos = std::chrono::seconds;

// Seconds at first, doubling up to five minutes.
constexpr Segundos kPrimeiraPausa{5};
constexpr Segundos kPausaMaxima{300};

TEnlaceEscritorio& Global() {
  static TEnlaceEscritorio enlace;
  return enlace;
}

std::string TextoEnviosAguardando(int n) {
  if (n == 0) return "nenhum envio aguardava";
  return std::to_string(n) + (n == 1 ? " envio aguardava" : " envios aguardavam");
}

}  // namespace

TEnlaceEscritorio::TEnlaceEscritorio(Relogio relogio) : relogio_(std::move(relogio)) {}

// The pause doubles from 5 s once per failure after the first: 1 gives 5 s, 2 gives 10 s, 6 gives
// 160 s, and 7 would give 320 s, which is cut to 300 s. The loop stops doubling once the cap is
// reached, so large counts end early.
Segundos TEnlaceEscritorio::PausaAposFalhas(int falhas) {
  Segundos pausa = kPrimeiraPausa;
  for (int i = 1; i < falhas && pausa < kPausaMaxima; ++i) pausa *= 2;
  return std::min(pausa, kPausaMaxima);
}

bool TEnlaceEscritorio::Conectar(Connection& escritorio, TTentativa tentativa) {
  if (escritorio.Connected()) return true;
  // Only timed tries wait out the pause, and tentativas_ counts only connects actually tried.
  if (ausente_ && tentativa == TTentativa::Automatica && relogio_() < proxima_) return false;
  ++tentativas_;
  try {
    escritorio.Open();
  } catch (const fb::ErroBanco& e) {
    Falhou(escritorio, e.what(), tentativa);
    return false;
  }
  if (ausente_) Voltou(escritorio);
  // Reset on success, so the next outage starts again at the 5 s pause.
  falhas_ = 0;
  return true;
}

void TEnlaceEscritorio::Falhou(const Connection& escritorio, const std::string& erro, TTentativa tentativa) {
  const auto agora = relogio_();
  const std::string texto = EmUmaLinha(erro);
  const std::string onde = "(" + ServidorEPorta(escritorio) + ")";
  // A repeat of the same error on a timed try writes nothing.
  if (!ausente_ || texto != ultimoErro_) {
    // Gone now, or gone another way (the password refused after a timeout): the server's text.
    Informar("Escritório inacessível " + onde + ": " + texto);
  } else if (tentativa == TTentativa::Manual) {
    // The operator asked: one short line, the reason was given when the office went away.
    JanelaAtual().AddLog("Escritório ainda inacessível " + onde, false);
  }
  // Set only on the first failure of an outage, so Voltou measures the whole outage and not just
  // the time since the last try.
  if (!ausente_) {
    desde_ = agora;
    ausenteDesde_ = Agora();
  }
  ausente_ = true;
  ultimoErro_ = texto;
  ++falhas_;
  proxima_ = agora + PausaAposFalhas(falhas_);
}

void TEnlaceEscritorio::Voltou(const Connection& escritorio) {
  const auto fora = std::chrono::duration_cast<Segundos>(relogio_() - desde_);
  Informar("Escritório acessível novamente (" + ServidorEPorta(escritorio) + ") após " + DuracaoLegivel(fora) +
           " inacessível; " + TextoEnviosAguardando(EnviosAguardando()));
  ausente_ = false;
  ultimoErro_.clear();
  aguardando_.clear();
}

// The log line, and the same text on the status label until a run writes its own.
void TEnlaceEscritorio::Informar(const std::string& linha) {
  Janela& janela = JanelaAtual();
  janela.AddLog(linha, false);
  janela.SetLblMsgUser(linha);
}

void TEnlaceEscritorio::AnotarEnvioAguardando(int chave) {
  // Ignored while the office answers; the set counts a repeated key once.
  if (ausente_) aguardando_.insert(chave);
}

TEnlaceEscritorio& EnlaceEscritorio() { return Global(); }
void DefinirEnlaceEscritorio(TEnlaceEscritorio enlace) { Global() = std::move(enlace); }

bool EscritorioAcessivel(TTentativa tentativa) {
  return EnlaceEscritorio().Conectar(DmEscritorio().FDConnection1, tentativa);
}

std::string ServidorEPorta(const Connection& conexao) {
  const std::string& servidor = conexao.Server;
  // An empty server means a local database; "host" becomes "host/3050", and a name that already
  // has a '/' is kept as it is.
  if (servidor.empty()) return "local";
  return servidor.find('/') == std::string::npos ? servidor + "/3050" : servidor;
}

std::string DuracaoLegivel(Segundos duracao) {
  // Negative durations show as 0 s; 3725 s gives "1 h 02 min 05 s".
  const long long total = std::max<long long>(0, duracao.count());
  const long long h = total / 3600, min = total / 60 % 60, s = total % 60;
  char texto[48];
  if (h > 0) std::snprintf(texto, sizeof texto, "%lld h %02lld min %02lld s", h, min, s);
  else if (min > 0) std::snprintf(texto, sizeof texto, "%lld min %02lld s", min, s);
  else std::snprintf(texto, sizeof texto, "%lld s", s);
  return texto;
}

}  // namespace quib
