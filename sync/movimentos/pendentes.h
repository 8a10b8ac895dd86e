#pragma once
// The dates with movements still to transfer, counted per table, and the release of a sent date
// for sending again.
#include <map>
#include <string>
#include <vector>

#include "db/bibliotecaDB.h"
#include "db/tipos.h"
#include "plataforma/controles.h"
#include "plataforma/datahora.h"

namespace quib {

// The count fields of a pending table after its Data, in declaration order (the last three
// differ between the two directions).
const std::vector<std::string>& CamposPendentes(TDestinoAtualizacao destino);
// cdsMovimentoExportar (store → office) or cdsMovimentoImportar (office → store), with its
// fields defined.
MemTable& TabelaPendentes(TDestinoAtualizacao destino);

// The selections a refresh counts, in order, each with the field it adds into: the order kinds,
// receivables, payables and their history, invoices (always), deposits, vouchers, cash closing
// and customer traffic, each as its page 2 box is enabled; no date filter.
struct TSelecaoPendente {
  std::string campo;
  std::string sql;
  std::string tabela;  // the table it reads, and its ledger code: rows without Data are named
  unsigned ledger;     // by their keys
};
std::vector<TSelecaoPendente> SelecoesPendentes(TDestinoAtualizacao destino, const Controles& c, TDateTime hoje);
// The count of a selection per date.
std::string SqlContagemPendente(const std::string& selecao);

// Rebuilds the direction's pending table from the source selections, without date filter and
// without what the ledger holds as transferred; positioned on its latest date. True when it ran
// to the end (a count that fails is reported and skipped). A connection that cannot be opened
// raises.
bool AtualizarPendentes(TDestinoAtualizacao destino);
// The same counts read from the direction's source database alone, the other side not reached.
// Rows that no send can take (without Data, orders without Loja) are not counted on any date:
// they are kept as data problems (ProblemasPendentes) and logged once per run.
bool ContarPendentes(TDestinoAtualizacao destino);

// The direction's pending table summed over its dates, per count field (every field, 0 when none).
std::map<std::string, long long> TotaisPendentes(TDestinoAtualizacao destino);

// Marks the orders and receivables of the date that the store sent as to be sent again. Stops
// at the first statement that fails (reported by the toolkit): false.
bool LiberarReenvio(TDateTime data);

// The two release statements, in order.
std::vector<std::string> SqlLiberarReenvio(TDateTime data);

}  // namespace quib
