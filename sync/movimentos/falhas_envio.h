#pragma once
// The units of a send (an order with what hangs on it) that the target refused on their last
// try: the one place that knows which units wait for an operator, since when, how often they
// were tried and why. Kept for the whole process and, when the data folder has its Log folder,
// in a small state file there, so a later run and `pendentes` see it too.
#include <string>
#include <vector>

#include "plataforma/datahora.h"
#include "plataforma/texto.h"

namespace quib {

struct TFalhaUnidade {
  std::string tabela;      // the unit's main table ("Pedi01")
  std::string chave;       // its key there (the order number)
  TDateTime data = 0;      // the unit's date, the pending date it belongs to
  TDateTime primeiraFalha = 0;
  int tentativas = 0;      // failed tries since the first failure
  std::string ultimoErro;  // the database's message of the last try, on one line
  bool relatadaNesteProcesso = false;  // its failure is in this process's log already
};

class TRegistroFalhas {
 public:
  // A failed try. True when it is news for the log: the unit's first failure in this process,
  // or another error than its last one; a repeat of the same refusal is counted quietly.
  bool Falhou(const std::string& tabela, const std::string& chave, TDateTime data, const std::string& erro);
  // A try that went: the unit leaves the registry. Its failed tries, 0 when it was not there.
  int Enviada(const std::string& tabela, const std::string& chave);
  const TFalhaUnidade* Procurar(const std::string& tabela, const std::string& chave);
  std::vector<TFalhaUnidade> Unidades();
  // Forgets every unit, here and in the state file; the next use reads the file again.
  void Limpar();

 private:
  void Carregar();
  TFalhaUnidade* Achar(const std::string& tabela, const std::string& chave);
  void Gravar() const;

  bool carregado_ = false;
  std::string arquivo_;  // empty: kept in memory only
  std::vector<TFalhaUnidade> unidades_;
};

TRegistroFalhas& FalhasDeEnvio();

// How `pendentes` marks a unit: "Recusado na última tentativa: Pedi01 0000000123 de 05.03.2024,
// 3 tentativas desde 10.03.2024 12:00:00: <erro>".
std::string TextoFalhaUnidade(const TFalhaUnidade& u);

// A database message on one line: its lines joined by " - " (without the server's "-" before
// each continuation line).
inline std::string MensagemEmUmaLinha(const std::string& mensagem) { return EmUmaLinha(mensagem, " - "); }

}  // namespace quib
