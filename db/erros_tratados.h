#pragma once
// Database errors that their caller handles: a refusal followed by a fix and a second try that
// worked (no failure of the run), and the errors of one unit of work, which a unit tried again
// for a reason already in the log may keep back. The toolkit (bibliotecaDB) reports through here.
#include <string>
#include <utility>
#include <vector>

#include "db/bibliotecaDB.h"

namespace quib {

// A reported error that its caller then handled (a missing row created and the statement run
// again): it no longer counts, and `linha` tells the log how it was handled.
void ErroSQLTratado(const std::string& linha);

// The last statement that failed waited in vain for a row another transaction holds: a wait,
// no refusal of what it wrote.
bool UltimoErroFoiBloqueio();
// The kind of the last failed execution (Outro when the last one ran).
fb::TipoErroBanco TipoDoUltimoErro();

// TentarExecutar over `linhas` rows of the parameter arrays as one unit (0: once). A refusal
// leaves its message in UltimoErroSQL.
TResultadoTentativa TentarExecutar(Query& query, int linhas);

// The database errors reported while it lives, in order, for the unit of work that creates it.
// With reter, their log lines are kept back (the SQL memo still shows the statement) until
// Liberar writes them; lines still kept at the end are dropped. Scopes nest: the innermost sees.
class ErrosSQLDaUnidade {
 public:
  explicit ErrosSQLDaUnidade(bool reter);
  ~ErrosSQLDaUnidade();
  ErrosSQLDaUnidade(const ErrosSQLDaUnidade&) = delete;
  ErrosSQLDaUnidade& operator=(const ErrosSQLDaUnidade&) = delete;

  // The last database message that still counts as an error (empty when none).
  std::string UltimaMensagem() const { return mensagens_.empty() ? "" : mensagens_.back(); }
  std::string PrimeiraMensagem() const { return mensagens_.empty() ? "" : mensagens_.front(); }
  void Liberar();

  // Used by the toolkit.
  void Anotar(const std::string& linha, bool pularLinha, bool mensagemDoBanco);
  void DescartarUltimaMensagem();

 private:
  bool reter_;
  std::vector<std::string> mensagens_;
  std::vector<std::pair<std::string, bool>> linhas_;
  ErrosSQLDaUnidade* anterior_;
};

}  // namespace quib
