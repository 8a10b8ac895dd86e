#pragma once
// Rows that the pending counts find but no send can ever take: a row without a date (no date to
// send it on) and an order without a store (no store's selection picks it). They are named by
// their ledger keys as data problems, never shown as a date, and logged once per run.
#include <string>
#include <vector>

#include "db/bibliotecaDB.h"
#include "db/tipos.h"
#include "db/utilitarios.h"

namespace quib {

struct TProblemaPendente {
  std::string tabela;  // "Pedi01", "Rece01", ...
  std::string motivo;  // "sem Data", "sem Loja"
  ListaTextos chaves;  // bare ledger keys, in key order
};

// The text of a problem: "Dados com problema - <tabela> <motivo>: key, key, ..." (the first keys
// only, and how many more).
std::string TextoProblemaPendente(const TProblemaPendente& p);

// Collects the problems of one refresh of the pending counts.
class TProblemasPendentes {
 public:
  // The rows of a counted selection that have no Data: their keys over `codigo`.
  void SemData(Query& consulta, const std::string& tabela, unsigned codigo, const std::string& selecao);
  // The store's orders without Loja that the source's ledger does not hold as sent.
  void PedidosSemLoja(Query& consulta, TDestinoAtualizacao destino);
  const std::vector<TProblemaPendente>& Lista() const { return problemas_; }
  // Logs each key not logged before in this run.
  void RegistrarNovos() const;

 private:
  void Adicionar(Query& consulta, const std::string& tabela, const std::string& motivo, const std::string& sql);
  std::vector<TProblemaPendente> problemas_;
};

// The problems the last refresh of a direction found.
const std::vector<TProblemaPendente>& ProblemasPendentes(TDestinoAtualizacao destino);
void DefinirProblemasPendentes(TDestinoAtualizacao destino, std::vector<TProblemaPendente> problemas);

}  // namespace quib
