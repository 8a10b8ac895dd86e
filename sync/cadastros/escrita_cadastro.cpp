// The write modes of the import pattern: statement texts, binding and the row write.
#include "sync/cadastros/importacao_tabela.h"

namespace quib {

// Appends each name with the same bind type, in the order given, and returns the list itself so
// the calls chain. A name given twice becomes two entries.
TColunas& TColunas::Mais(TTipoBind tipo, const std::vector<std::string>& nomes) {
  for (const auto& nome : nomes) itens_.push_back({nome, tipo});
  return *this;
}

// Names only, in statement order, as TextoInsertLote passes them to the shared parameter lists.
std::vector<std::string> TColunas::Nomes() const {
  std::vector<std::string> nomes;
  for (const auto& c : itens_) nomes.push_back(c.nome);
  return nomes;
}

// Example: Serie("L", 0, 13, 2) pads "0" to "00" and gives L00 through L13, fourteen names. A
// number already as long as `digitos` is left as it is. With the default 0 nothing is padded, and
// de > ate gives an empty list.
std::vector<std::string> Serie(const std::string& prefixo, int de, int ate, int digitos) {
  std::vector<std::string> nomes;
  for (int i = de; i <= ate; ++i) {
    std::string n = std::to_string(i);
    if (static_cast<int>(n.size()) < digitos) n.insert(0, digitos - n.size(), '0');
    nomes.push_back(prefixo + n);
  }
  return nomes;
}

// Works through the shared Sql lists, cleared first so an earlier statement's fields do not leak
// in. Each column becomes its field name plus a ":name" parameter. The Matching clause takes
// `chaves` exactly as written.
std::string TextoUpsertLote(const std::string& tabela, const TColunas& colunas, const std::string& chaves) {
  SqlLimparListas();
  for (const auto& c : colunas.Itens()) SqlAdicionarCampo(c.nome, ":" + c.nome);
  return "update or insert into " + tabela + " (" + SqlCampos + ") " + "\r\n" + "values (" + SqlValores + " )" +
         "\r\n" + "Matching (" + chaves + ")";
}

// The same shape without Matching. The emptying mode uses it after the store table has been
// cleared, so every row is new.
std::string TextoInsertLote(const std::string& tabela, const TColunas& colunas) {
  SqlLimparListas();
  SqlAdicionarParametros(colunas.Nomes());
  return "insert into " + tabela + " (" + SqlCampos + ") " + "\r\n" + "values (" + SqlValores + " )";
}

// kTipos is indexed by the TTipoBind ordinal, so its order must follow the enum: Texto through
// Blob, then TextoOuNulo as a string again. A new bind type needs an entry here.
TVinculoLote::TVinculoLote(Dataset& origem, Query& destino, const TColunas& colunas) : origem_(origem) {
  static const fb::FieldKind kTipos[] = {fb::FieldKind::String,   fb::FieldKind::Integer,  fb::FieldKind::Double,
                                         fb::FieldKind::Currency, fb::FieldKind::DateTime, fb::FieldKind::Blob,
                                         fb::FieldKind::String};
  for (const auto& c : colunas.Itens()) {
    fb::Param& p = destino.ParamByName(c.nome);
    p.DataType = kTipos[static_cast<int>(c.tipo)];
    // Keeps the field's index, not the field, so Vincular reads whichever row the source currently
    // stands on.
    pares_.push_back({&p, origem.FieldByName(c.nome).Index(), c.tipo});
  }
}

// A null field sets nothing, so parameter row `indice` keeps its null. TextoOuNulo also skips
// empty text, giving null for "". Blob is filled from the field's text.
void TVinculoLote::Vincular(int indice) {
  for (const Par& par : pares_) {
    fb::Field campo = origem_.Fields(par.campo);
    if (campo.IsNull()) continue;
    fb::Param& p = *par.parametro;
    switch (par.tipo) {
      case TTipoBind::Texto: p.SetString(indice, campo.AsString()); break;
      case TTipoBind::Inteiro: p.SetInteger(indice, campo.AsInteger()); break;
      case TTipoBind::Flutuante: p.SetFloat(indice, campo.AsFloat()); break;
      case TTipoBind::Moeda: p.SetCurrency(indice, campo.AsCurrency()); break;
      case TTipoBind::DataHora: p.SetDateTime(indice, campo.AsDateTime()); break;
      case TTipoBind::Blob: p.SetBlob(indice, campo.AsString()); break;
      case TTipoBind::TextoOuNulo:
        if (std::string texto = campo.AsString(); !texto.empty()) p.SetString(indice, texto);
        break;
    }
  }
}

// Mode 4 runs the table's own writer; its false is always Falhou, never Recusada. Otherwise the
// row's values are put into the field lists, with the silent variant when `silencioso` is set.
TEscrita GravarLinha(const TTabelaCadastro& t, Dataset& origem, Query& destino) {
  TEscrita escrita;
  if (t.modo == TModoEscrita::Especial) {
    // A table's own statements may leave half a row behind: a refusal there is no skip.
    escrita = t.escreverLinha(origem, destino) ? TEscrita::Gravada : TEscrita::Falhou;
  } else {
    SqlLimparListas();
    for (const auto& c : t.colunas.Itens()) {
      if (t.silencioso)
        SqlCampoDoRegistroSilencioso(c.nome, origem);
      else
        SqlCampoDoRegistro(c.nome, origem);
    }
    // The text must be built before the lists are cleared on the next line. It depends on their
    // contents.
    const std::string sql = TextoSqlUpdateOrInsert(t.tabela, t.chaves);
    SqlLimparListas();
    escrita = EscreverSQL(destino, sql);
  }
  // The hook runs only after Gravada. A Recusada row skips it. A false from the hook turns the row
  // into Falhou, which stops loops B and C.
  if (escrita == TEscrita::Gravada && t.aposLinha && !t.aposLinha(origem, destino)) return TEscrita::Falhou;
  return escrita;
}

}  // namespace quib
