#pragma once
// The program's own daily log file in the data folder's Log folder: Quib01-AAAA-MM-DD.log, one
// line per event with its time and level, kept for a number of days. The folder also holds other
// programs' files: only names of this exact pattern are ever removed.
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "plataforma/datahora.h"

namespace quib {

enum class TNivelLog { Info, Aviso, Erro };

// "INFO", "AVISO", "ERRO".
const char* NomeDoNivel(TNivelLog nivel);
// The level of a log line as the drivers write it: errors of the database, of the settings and of
// the office link are errors; units that did not go and stops are warnings; the rest is news.
TNivelLog NivelDaLinha(const std::string& texto);
// syslog priority of a level (journald reads it from a "<n>" prefix): 3, 4 or 6.
int PrioridadeDoNivel(TNivelLog nivel);

// "<n>" before a line written to standard output when that output is the journal (systemd sets
// JOURNAL_STREAM), so the journal keeps the level; "" otherwise.
std::string PrefixoDoJournal(TNivelLog nivel);

class TArquivoLog {
 public:
  // Writes into `pasta` from now on, keeping `dias` days of files (at least 1). An empty folder
  // turns the file off.
  void Configurar(const std::string& pasta, int dias);
  bool Ativo() const;
  // One line "AAAA-MM-DD hh:nn:ss NIVEL texto", the text on one line. The day's file is opened
  // (and the files past the days kept removed) when the day changes. A write that fails is lost
  // quietly: the log file never stops the work.
  void Escrever(const std::string& texto, TNivelLog nivel);
  void Escrever(const std::string& texto) { Escrever(texto, NivelDaLinha(texto)); }

  // "Quib01-AAAA-MM-DD.log"; the date of a name of that pattern (0 for any other name).
  // The last lines written (also while the file is off), as the file has them, oldest first.
  std::vector<std::string> UltimasLinhas() const;
  static constexpr size_t kUltimasLinhas = 20;

  static std::string NomeDoArquivo(TDateTime dia);
  static TDateTime DiaDoArquivo(const std::string& nome);

 private:
  void AbrirDia(TDateTime dia);
  void RemoverAntigos(TDateTime hoje) const;

  mutable std::mutex trava_;
  std::string pasta_;
  int dias_ = 30;
  TDateTime diaAberto_ = -1;
  std::ofstream saida_;
  std::deque<std::string> ultimas_;
};

// The process's log file (off until the start-up configures it).
TArquivoLog& ArquivoDeLog();

}  // namespace quib
