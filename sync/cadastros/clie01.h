#pragma once
// Customers copied one by one between the databases. The office owns the codes: a receive
// renumbers the store's customers to the office's codes, a send gives a new store customer a
// fresh office code and leaves the store's code alone. Customers are matched by Cpf, then Cgc,
// then code.
#include <string>

#include "db/bibliotecaDB.h"
#include "db/linha_recusada.h"
#include "db/tipos.h"

namespace quib {

inline constexpr const char* kTituloClie01 = "Cadastro de cliente";
inline constexpr const char* kClienteGenerico = "000001";

// The customers of a receive (pCodClie empty: those chosen for the run; a code runs even when
// customers were not chosen) or the customer pCodClie of a send, each in its own commit. On
// return pCodClie holds the target code of the last customer written. Holds vClie01_Ocupado;
// when another transfer holds it already, logs and answers false at once. Without a code, a
// customer the target refuses is named, rolled back and passed over; with one, it fails the call.
bool ImportarClie01(TDestinoAtualizacao pDestino, std::string& pCodClie);

// One source customer at the target, in the target query's transaction: matched, renumbered
// where a receive needs it, then written whole. pCodClie receives the target code. Recusada:
// the target refused one of its statements, or no new code fits CodClie; said in one log line,
// and what it did is for the caller to roll back.
TEscrita ImportarClie01Registro(TDestinoAtualizacao pDestino, Dataset& pOrigem, Query& pDestinoQry,
                                std::string& pCodClie);

inline constexpr size_t kTamanhoCodClie = 6;  // the characters of Clie01.CodClie

// A fresh code from the target's GEN_CLIE01: 6 digits, or on a receive with LJ_CODCLI the store
// code and 4 digits; only zeros are added. Codes taken already are passed over. Falhou when the
// generator or the check could not be read, or no free code came within the bound; AlemDoLimite
// when the generator has passed MaiorNumeroCodigoCliente (pCodigo: the code too long for CodClie).
enum class TCodigoNovo { Obtido, AlemDoLimite, Falhou };
TCodigoNovo NovoCodigoCliente(TDestinoAtualizacao pDestino, Query& pDestinoQry, std::string& pCodigo);
// The last generator value whose code fits CodClie: 9999 with a two-character store code in
// front, 999999 without.
long long MaiorNumeroCodigoCliente(TDestinoAtualizacao pDestino);
// Why no new code can be made, naming the limit.
std::string TextoLimiteCodigoCliente(TDestinoAtualizacao pDestino, const std::string& pCodigoNovo);
// The code as a new customer code looks, from a generator value (no database involved).
std::string FormatarCodigoCliente(TDestinoAtualizacao pDestino, long long pValor);

// Whether a target customer holds the code: ComLinhas (taken), Vazia (free) or Falhou.
TResultadoSelecao CodigoClienteExiste(Query& pDestinoQry, const std::string& pCodigo);

// Several target customers with one document: the one that already has the source's code,
// else the lowest code, so every run picks the same one. Walks the open selection's CodClie.
std::string EscolherClienteCorrespondente(Dataset& pEncontrados, const std::string& pCodOrigem);
// A customer's key in the field-change history as an SQL literal: CODCLIE= and the quoted code, quoted again.
std::string ChaveHistoricoClie01(const std::string& pCodigo);

// Statement texts.
std::string TextoSelectCountClie01(const std::string& pSelecao);
std::string TextoCorrespondenciaClie01(const std::string& pCpf, const std::string& pCgc, const std::string& pCodClie);
std::string TextoCodigoClienteExiste(const std::string& pCodigo);
std::string TextoMudarCodigoClie01(const std::string& pDe, const std::string& pPara);
// The source customer under code pCodClie: CodClie and the 188 columns of the row.
std::string TextoGravarClie01(Dataset& pOrigem, const std::string& pCodClie);

// Moves a customer's code and the rows that name it (receivables, sales and customer returns
// with their deletion history, the customer's field-change history) from pDe to pPara, Clie01
// first. Stops at the first statement that is refused or fails.
TEscrita MudarCodigoCliente(Query& pDestinoQry, const std::string& pDe, const std::string& pPara);

}  // namespace quib
