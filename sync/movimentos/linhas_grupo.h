#pragma once
// The row count of a group that is replaced whole at the target (deposits by order, cash closing
// by store, salesman and date). Beside the group's own ledger row, each ledger keeps one more row
// per group with the number of source rows the group had when it was sent; a group whose count
// changed since then (a row added or removed) is selected and sent again whole. The group's own
// ledger row stays as it always was, so whatever reads the ledger by table and key finds it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "db/bibliotecaDB.h"
#include "db/tipos.h"

namespace quib {

// Ledger table of the counts of a group table ("Mov_Contas#Linhas", "Cheq01#Linhas"); empty for
// a table whose rows are not replaced in groups.
std::string TabelaLinhasGrupo(unsigned codigo);
// The count's key text: the group's key text (with the side's prefix), "#" and the count.
std::string ChaveLinhasGrupo(const std::string& chaveGrupo, int64_t linhas);

// SQL: the number of rows of the source table in the group of the row under `alias`.
std::string ExpressaoLinhasGrupo(unsigned codigo, const std::string& alias);

// The ledger condition of a group table: leaves out the groups that the source database's ledger
// holds as transferred ('N') unless a count recorded for the group differs from its rows now.
// A group recorded without a count (sent before counts were kept) counts as unchanged.
std::string FiltroGrupoNaoSincronizado(TDestinoAtualizacao destino, unsigned codigo, const std::string& alias);

// Records the counts of groups in the ledger the query reaches, in one array statement: each
// group's count row is rewritten (keeping its Id) or inserted. Items: the group's key text for
// that side and its count.
using LinhasDeGrupo = std::pair<std::string, int64_t>;
bool MarcarLinhasGrupos(TDestinoAtualizacao destino, Query& query, unsigned codigo,
                        const std::vector<LinhasDeGrupo>& grupos);

// The statement, with :Tabela, :Grupo (the key followed by "#"), :ChaveAndValue and :Operacao.
std::string SqlMergeLinhasGrupo();

}  // namespace quib
