/*
 * Writes the daily log. Escrever stamps and levels each line and keeps the last kUltimasLinhas in
 * memory. When a folder is set, it also appends the line to the current day's file, switching
 * files and pruning old ones when the date changes. Levels come from fixed text markers, and the
 * journal prefix depends on the environment alone. All member state sits behind one mutex;
 * AbrirDia and RemoverAntigos run with it already held by their callers.
 */
#include "plataforma/arquivo_log.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "plataforma/texto.h"

namespace quib {
namespace {

// rfind from position 0 matches only at the start.
bool Comeca(const std::string& texto, const char* prefixo) { return texto.rfind(prefixo, 0) == 0; }
bool Contem(const std::string& texto, const char* parte) { return texto.find(parte) != std::string::npos; }

// The date part only; the time comes from FormatarHora.
std::string DataIso(TDateTime valor) {
  const Data d = DecodificarData(valor);
  char texto[16];
  std::snprintf(texto, sizeof texto, "%04d-%02d-%02d", d.ano, d.mes, d.dia);
  return texto;
}

}  // namespace

const char* NomeDoNivel(TNivelLog nivel) {
  switch (nivel) {
    case TNivelLog::Erro: return "ERRO";
    case TNivelLog::Aviso: return "AVISO";
    default: return "INFO";
  }
}

// syslog numbers: 3 for an error, 4 for a warning, 6 for Info and any other value.
int PrioridadeDoNivel(TNivelLog nivel) {
  switch (nivel) {
    case TNivelLog::Erro: return 3;
    case TNivelLog::Aviso: return 4;
    default: return 6;
  }
}

// Order decides, and the match is case-sensitive. An error opening wins first, then an error
// marker anywhere, then a warning marker. A line holding both an error and a warning marker is
// therefore an error.
TNivelLog NivelDaLinha(const std::string& texto) {
  static const std::array<const char*, 4> kInicioDeErro = {"Erro", "Escritório inacessível", "Dados com problema",
                                                           "Recebimento de cadastros com falhas"};
  static const std::array<const char*, 5> kErro = {"SQLCODE", "Statement failed", "violation of", "Error while",
                                                    "SQL error"};
  static const std::array<const char*, 5> kAviso = {"não enviad", "Linha recusada", "Parada solicitada",
                                                     "Recusado na última", "não foi concluído"};
  for (const char* p : kInicioDeErro)
    if (Comeca(texto, p)) return TNivelLog::Erro;
  for (const char* p : kErro)
    if (Contem(texto, p)) return TNivelLog::Erro;
  for (const char* p : kAviso)
    if (Contem(texto, p)) return TNivelLog::Aviso;
  return TNivelLog::Info;
}

// The variable is read on every call; unset or empty gives no prefix.
std::string PrefixoDoJournal(TNivelLog nivel) {
  const char* journal = std::getenv("JOURNAL_STREAM");
  if (!journal || !*journal) return "";
  return "<" + std::to_string(PrioridadeDoNivel(nivel)) + ">";
}

std::string TArquivoLog::NomeDoArquivo(TDateTime dia) { return "Quib01-" + DataIso(dia) + ".log"; }

TDateTime TArquivoLog::DiaDoArquivo(const std::string& nome) {
  int ano = 0, mes = 0, dia = 0;
  char resto = 0;
  // Exactly "Quib01-" + 4-2-2 digits + ".log": anything else belongs to someone else.
  if (nome.size() != 21 || !Comeca(nome, "Quib01-") || nome.compare(17, 4, ".log") != 0) return 0;
  for (size_t i : {7u, 8u, 9u, 10u, 12u, 13u, 15u, 16u})
    if (nome[i] < '0' || nome[i] > '9') return 0;
  if (nome[11] != '-' || nome[14] != '-') return 0;
  if (std::sscanf(nome.c_str() + 7, "%4d-%2d-%2d%c", &ano, &mes, &dia, &resto) != 4) return 0;
  return DataValida(ano, mes, dia) ? CodificarData(ano, mes, dia) : 0;
}

// The file is closed and diaAberto_ reset, so the next Escrever opens a file in the new folder
// even on the same day; dias below 1 become 1.
void TArquivoLog::Configurar(const std::string& pasta, int dias) {
  std::lock_guard<std::mutex> guarda(trava_);
  pasta_ = pasta;
  dias_ = dias < 1 ? 1 : dias;
  diaAberto_ = -1;
  saida_.close();
}

bool TArquivoLog::Ativo() const {
  std::lock_guard<std::mutex> guarda(trava_);
  return !pasta_.empty();
}

// Removes pattern-named regular files whose day is dias_ or more days before hoje. With dias_ =
// 30, a file 30 days old goes and one 29 days old stays, so dias_ days are kept counting today.
// Filesystem errors are ignored through ec.
void TArquivoLog::RemoverAntigos(TDateTime hoje) const {
  std::error_code ec;
  for (const auto& entrada : std::filesystem::directory_iterator(pasta_, ec)) {
    const TDateTime dia = DiaDoArquivo(entrada.path().filename().string());
    if (dia > 0 && dia <= hoje - dias_ && entrada.is_regular_file(ec))
      std::filesystem::remove(entrada.path(), ec);
  }
}

// clear() after close() lets a stream left failed open again. Append mode makes a restart on the
// same day add to that day's file. Pruning runs only here, once per day change.
void TArquivoLog::AbrirDia(TDateTime dia) {
  saida_.close();
  saida_.clear();
  diaAberto_ = dia;
  std::error_code ec;
  std::filesystem::create_directory(pasta_, ec);  // the data folder itself is never created here
  saida_.open(pasta_ + "/" + NomeDoArquivo(dia), std::ios::app);
  RemoverAntigos(dia);
}

void TArquivoLog::Escrever(const std::string& texto, TNivelLog nivel) {
  std::lock_guard<std::mutex> guarda(trava_);
  const TDateTime agora = Agora();
  const std::string linha =
      DataIso(agora) + ' ' + FormatarHora(agora) + ' ' + NomeDoNivel(nivel) + ' ' + EmUmaLinha(texto, " - ");
  // The memory copy is kept before the folder test, so UltimasLinhas works while the file is off.
  ultimas_.push_back(linha);
  if (ultimas_.size() > kUltimasLinhas) ultimas_.pop_front();
  if (pasta_.empty()) return;
  // The whole day number; crossing midnight opens a new file even in a long-running process.
  const TDateTime dia = std::floor(agora);
  if (dia != diaAberto_) AbrirDia(dia);
  // A failed open loses lines until the next day change or Configurar.
  if (!saida_.is_open()) return;
  saida_ << linha << '\n';
  saida_.flush();
}

std::vector<std::string> TArquivoLog::UltimasLinhas() const {
  std::lock_guard<std::mutex> guarda(trava_);
  return {ultimas_.begin(), ultimas_.end()};
}

TArquivoLog& ArquivoDeLog() {
  // One instance for the process, built on first use.
  static TArquivoLog arquivo;
  return arquivo;
}

}  // namespace quib
