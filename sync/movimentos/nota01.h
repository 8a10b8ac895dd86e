#pragma once
// Invoices with their signed XML and the receiver's XML. The office keeps the XML as the store's
// Windows-1252 bytes, so they go as binary blobs; an invoice is recorded once it holds the
// receiver's XML (or is a model 59 receipt with its XML).
#include <string>
#include <vector>

#include "sync/movimentos/conjunto_sincronizacao.h"

namespace quib {

struct ChaveNota01 {
  std::string pedido, numero;
};
using ChavesNota01 = std::vector<ChaveNota01>;

// With no order: every invoice of the selection, each committed and recorded. With an order
// (written at the target by the caller's unit a moment before): that order's invoices join the caller's unit of work
// (no commit or rollback here); the keys to record go to *escritas, for RegistrarNota01 once
// the caller's unit is committed. A source SELECT that fails answers false.
bool SincronizarNota01(TExecucaoTipo& e, const std::string& pedido, ChavesNota01* escritas = nullptr);
bool RegistrarNota01(const TExecucaoTipo& e, const ChavesNota01& chaves);

// One invoice through the target query; registrar tells whether it is to be recorded. An XML
// with a character Windows-1252 cannot hold fails the invoice, with a log line.
bool SincronizarNota01Registro(TExecucaoTipo& e, Dataset& nota, bool& registrar);

}  // namespace quib
