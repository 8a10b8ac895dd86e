#pragma once
// Named parameters (":Nome") in statement texts. Firebird takes only "?", so the text is cut at
// each parameter; the pieces rebuild it with "?" for one execution or with block variables for
// batches.
#include <string>
#include <vector>

namespace quib::fb {

struct SqlComNomes {
  std::vector<std::string> pedacos;   // text between parameters: pedacos.size() == ocorrencias.size() + 1
  std::vector<int> ocorrencias;       // index into nomes for each parameter, in text order
  std::vector<std::string> nomes;     // distinct names, first spelling kept
  bool blocoExecute = false;          // the text is itself an EXECUTE BLOCK

  std::string ComInterrogacoes() const;
  int IndiceDoNome(const std::string& nome) const;  // without regard to case; -1 when absent
};

// Skips string literals, quoted identifiers and comments; inside an EXECUTE BLOCK only the
// header before AS holds parameters (":x" in the body is a local variable).
SqlComNomes AnalisarSql(const std::string& sql);

}  // namespace quib::fb
