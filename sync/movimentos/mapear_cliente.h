#pragma once
// The customer of a movement row under the target's code: found by Cpf or Cgc, transferred
// first when the target lacks it, remembered in the run's map (cdsClie01LojaToEscritorio).
#include <string>

#include "db/bibliotecaDB.h"
#include "sync/movimentos/conjunto_sincronizacao.h"

namespace quib {

// Sales, customer returns and receivables (kinds 1, 4, 6) get the target's code; every other
// kind keeps its code and answers true. False: the row must not be written.
bool MapearClienteMovimento(TExecucaoTipo& e, std::string& pCodClie);

// The target code of source customer pCodOrigem: from the map, "000001" for a customer without
// documents (on a receive also for one who is no active salesman), else the target customer with
// the same Cpf or Cgc, transferred first. False when a read, the transfer or the history copy
// failed, or the target still lacks the customer after its transfer.
bool LocalizarClienteDestino(TExecucaoTipo& e, const std::string& pCodOrigem, std::string& pCodDestino);

// On a send, the customer's field-change history of the last 60 days (without its creation rows
// when it existed at the target), under the target code. Written and committed by itself, so a
// movement row that rolls back does not take the customer's history with it.
bool CopiarHistoricoClie01(TExecucaoTipo& e, const std::string& pCodOrigem, const std::string& pCodDestino,
                           bool pExistia);

// Statement texts.
std::string TextoClienteOrigem(const std::string& pCodClie);
// The target search by Cpf, else Cgc, with the document as the parameter :Documento.
std::string TextoBuscaClienteDestino(const std::string& pCpf, const std::string& pCgc);
std::string DocumentoDaBusca(const std::string& pCpf, const std::string& pCgc);
std::string TextoHistoricoClie01(const std::string& pCodOrigem, bool pExistia);  // today from the clock
std::string TextoGravarHistoricoClie01(Dataset& pLinha, const std::string& pCodDestino);

}  // namespace quib
