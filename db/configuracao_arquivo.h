#pragma once
// The schedule and the start-up switches: the INI file Quib01.cfg in the data folder, its copy in
// memory (read by the scheduler and the start-up jobs) and the configuration page, which is the
// control model's page-3 boxes and time pickers.
#include <array>
#include <string>
#include <vector>

#include "plataforma/controles.h"
#include "plataforma/datahora.h"

namespace quib {

struct TConfiguracao {
  // "Receber"
  bool ReceberAtivado = false;
  bool ReceberCargaDiaIniPrg = false;
  // "Enviar"
  bool EnviarAtivado = false;
  bool EnviarMovIniPrg = false;
  // Send intervals (time of day), one per timed movement kind.
  TDateTime Pedi01_TpG = 0, Pedi01_Tp1 = 0, Pedi01_Tp5 = 0, Pedi01_Tp3 = 0, Paga01DespLoja = 0,
            Paga01Deposito = 0, Vales = 0, Cheq01 = 0, Clie01Circula = 0;
};

// One switch of the file: where it lives, its value in memory and its box on the page.
struct ChaveBooleana {
  const char* secao;
  const char* chave;
  const char* rotulo;  // the box's caption
  bool padrao;  // when the file does not exist
  bool TConfiguracao::*valor;
  Caixa Controles::*caixa;
};

// One send interval (section "Enviar"): its picker's label and the kind's selection box on page 2,
// whose enabled state also gates the picker.
struct ChaveIntervalo {
  const char* chave;
  const char* rotulo;
  TDateTime TConfiguracao::*valor;
  CampoHora Controles::*campo;
  Caixa Controles::*caixaSincronizar;
};

// In file order: the four switches, then the nine intervals.
const std::array<ChaveBooleana, 4>& ChavesBooleanas();
const std::array<ChaveIntervalo, 9>& ChavesIntervalo();

// Interval of a kind when the file does not exist (and the page's picker value before any load).
TDateTime IntervaloPadrao();  // 01:00:00

// The program's one instance. Before the file is read every switch is false and every interval 0.
TConfiguracao& Configuracao();

// ArquivoNaPastaDados("Quib01.cfg").
std::string CaminhoConfiguracao();

// File → memory. Missing file: the defaults, nothing written. Otherwise each key is read with the
// value in memory as its default, and a Clie01Circula of 00:00:00 becomes 01:00:00.
// A file that is there but cannot be taken as settings (unreadable, not a regular file, too big,
// empty, without either section, a value that is not a number or a time) still leaves the memory
// as those rules do (at start-up: sending and receiving off), but every problem is logged as an
// error line naming the file, the problem and what is left in effect. Answers those texts.
std::vector<std::string> LerArquivoConfiguracao(TConfiguracao& config, const std::string& caminho);

// The problems of the last LerConfiguracao, for the run (empty when the file was read whole or is
// absent, and once GravarConfiguracao has written it): a status report shows them as a failure.
const std::vector<std::string>& ProblemasDaConfiguracao();
// Logs them again as error lines (the window clears its log after the file was read).
void RelatarProblemasDaConfiguracao();
// Memory → file, the thirteen keys in order, each replaced in place or added to its section; the
// file's other lines stay byte for byte. The file is written once, replaced whole. Throws
// std::runtime_error when the file cannot be written; the file is then as it was.
void GravarArquivoConfiguracao(const TConfiguracao& config, const std::string& caminho);

// The page operations, on the control model.
void HabilitarConfigEnviar(Controles& tela);
void MostrarConfiguracao(const TConfiguracao& config, Controles& tela);  // memory → page
void LerConfiguracaoTela(const Controles& tela, TConfiguracao& config);  // page → memory
// file → memory → page; the problems are kept for ProblemasDaConfiguracao
void LerConfiguracao(TConfiguracao& config, Controles& tela, const std::string& caminho);
// page → memory → file; the memory keeps the page's values when the write throws.
void GravarConfiguracao(const Controles& tela, TConfiguracao& config, const std::string& caminho);

// The same on the program's instance, the current window's controls and the file in the data folder.
void LerConfiguracao();
void GravarConfiguracao();

}  // namespace quib
