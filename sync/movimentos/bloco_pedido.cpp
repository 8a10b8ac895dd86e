/*
 * Writes an order and its items as one PSQL execute block. EscreverPedidoEmBloco checks that the
 * order may go as a block, reads its items into QryOrigem2, and takes from TComandosPedido a query
 * cached for the order's shape (item count, type-B rewrite) or creates it with TextoBlocoPedido's
 * text. It then binds the order columns, the mapped customer and each item's columns by position,
 * in the order the text declared them, and runs the block. The PSQL types come from the
 * step-by-step statements' declarations, asked once per run. A shape whose text the server would
 * not prepare is remembered, and later orders of that shape go step by step.
 */
#include "sync/movimentos/bloco_pedido.h"

#include "sync/movimentos/convencoes_transferencia.h"
#include "sync/movimentos/pedi01.h"
#include "sync/movimentos/selecoes_movimento.h"

namespace quib {

namespace {

// CodForn goes last, so the parameter after the kColunasPedi01 ones is the mapped customer, and
// its type must sit at that same index in tiposPedi01.
ListaNomes ColunasPedi01ComCodForn() {
  ListaNomes colunas = kColunasPedi01;
  colunas.push_back("CodForn");
  return colunas;
}

std::string NomeDoPedido(const std::string& coluna) { return "P_" + coluna; }
// Item parameters carry the item's index, I0_Pedido, I1_Pedido, ..., so the same column of two
// items never clashes in one block.
std::string NomeDoItem(int item, const std::string& coluna) { return "I" + std::to_string(item) + "_" + coluna; }

std::string Lista(const ListaNomes& nomes, const std::function<std::string(const std::string&)>& como) {
  std::string texto;
  // Joins with ", ", e.g. {"A","B"} with a prefixing function gives ":A, :B".
  for (const auto& n : nomes) texto += (texto.empty() ? "" : ", ") + como(n);
  return texto;
}

// The types once per run, from the step-by-step statements; false when one has no declaration.
bool TiposDeclarados(TComandosPedido& c) {
  if (c.semBlocos) return false;
  if (!c.tiposPedi01.empty()) return true;
  try {
    // After an exception tiposPedi01 is left empty and semBlocos unset, so the next order asks for
    // the declarations again.
    c.tiposPedi01 = c.gravarPedi01->Declaracoes();
    c.tiposMovi01 = c.inserirMovi01->Declaracoes();
  } catch (const std::exception&) {
    c.tiposPedi01.clear();  // the step-by-step statements report it themselves
    return false;
  }
  for (const auto* tipos : {&c.tiposPedi01, &c.tiposMovi01})
    for (const auto& t : *tipos)
      if (t.empty()) c.semBlocos = true;
  // An empty type or a count that does not match the columns sets semBlocos, and from then on the
  // first line returns false at once for the rest of the run.
  if (c.tiposPedi01.size() != ColunasPedi01ComCodForn().size() || c.tiposMovi01.size() != kColunasMovi01.size())
    c.semBlocos = true;
  return !c.semBlocos;
}

// Binds at array index 0, matching the array size of one the caller sets; a null source value
// stays null.
void Vincular(fb::Param& par, Dataset& origem, const std::string& coluna) {
  fb::Field campo = origem.FieldByName(coluna);
  if (campo.IsNull())
    par.SetNull(0);
  else
    par.SetValue(0, campo.Value(), campo.Kind());
}

}  // namespace

// With itens 2, each order column is declared as P_<col>, then I0_<col> and I1_<col> for each item
// column, each as "name type = :name". The body upserts the order matching Pedido and deletes its
// receivables and payables at the target. It deletes and reinserts the target's items only when
// itens is above 0, so with 0 the target's items stay.
std::string TextoBlocoPedido(const std::vector<std::string>& tiposPedi01, const std::vector<std::string>& tiposMovi01,
                             int itens, bool reescreverTipoB) {
  const ListaNomes pedi01 = ColunasPedi01ComCodForn();
  std::string entradas;
  auto declarar = [&](const std::string& nome, const std::string& tipo) {
    entradas += (entradas.empty() ? "" : ",\r\n  ") + nome + " " + tipo + " = :" + nome;
  };
  for (size_t i = 0; i < pedi01.size(); ++i) declarar(NomeDoPedido(pedi01[i]), tiposPedi01.at(i));
  for (int item = 0; item < itens; ++item)
    for (size_t i = 0; i < kColunasMovi01.size(); ++i) declarar(NomeDoItem(item, kColunasMovi01[i]), tiposMovi01.at(i));

  const std::string pedido = ":" + NomeDoPedido("PEDIDO");
  std::string corpo = "  update or insert into Pedi01 (" + Lista(pedi01, [](auto& n) { return n; }) + ")\r\n  values (" +
                      Lista(pedi01, [](auto& n) { return ":" + NomeDoPedido(n); }) + ")\r\n  matching (Pedido);\r\n" +
                      "  delete from Rece01 where (Pedido = " + pedido + ");\r\n" +
                      "  delete from Paga01 where (Pedido = " + pedido + ");\r\n";
  if (itens > 0) corpo += "  delete from Movi01 where (Pedido = " + pedido + ");\r\n";
  for (int item = 0; item < itens; ++item)
    corpo += "  insert into Movi01 (" + Lista(kColunasMovi01, [](auto& n) { return n; }) + ")\r\n  values (" +
             Lista(kColunasMovi01, [&](auto& n) { return ":" + NomeDoItem(item, n); }) + ");\r\n";
  // Runs after the inserts, so it rewrites the items just written: the order becomes tipo '1' with
  // the OBSP2 text, items with pedidoorigem 'T5' become '5' and the other type-B items become '1'.
  if (reescreverTipoB)
    corpo += "  update pedi01 set tipo = '1', OBSP2 = " + TextoSQLAspas(TextoObsVendaTipoB()) + " where pedido = " +
             pedido + ";\r\n" + "  update movi01 set tipo = '1' where pedido = " + pedido +
             " and tipo = 'B' and (pedidoorigem is null or pedidoorigem <> 'T5');\r\n" +
             "  update movi01 set tipo = '5' where pedido = " + pedido +
             " and tipo = 'B' and (pedidoorigem is not null and pedidoorigem = 'T5');\r\n";
  return "execute block (\r\n  " + entradas + ")\r\nas\r\nbegin\r\n" + corpo + "end";
}

TEscritaPedido EscreverPedidoEmBloco(TExecucaoTipo& e, TComandosPedido& c, Dataset& pedido,
                                     const std::string& codigo, bool comItens, bool reescreverTipoB) {
  const std::string numero = pedido.FieldByName("Pedido").AsString();
  if (comItens && Aparar(numero).empty()) return TEscritaPedido::PassoAPasso;
  if (!TiposDeclarados(c)) return TEscritaPedido::PassoAPasso;

  Query& itens = *e.conjunto.QryOrigem2;
  int n = 0;
  if (comItens) {
    const std::string titulo = e.label + "[Movi01=" + Aparar(numero) + "]";
    MostrarInicioTabela(e, titulo);
    // A failed read fails the order; an empty selection leaves n at 0, so the block neither
    // deletes nor inserts items.
    switch (AbrirSelecao(itens, SqlSelectMovi01(numero), true)) {
      case TResultadoSelecao::Falhou: return TEscritaPedido::Falhou;
      case TResultadoSelecao::Vazia: break;  // the target keeps its items
      case TResultadoSelecao::ComLinhas: n = itens.RecordCount(); break;
    }
  }
  // Checked before the cache, so no block text is ever built for more than kItensPorBlocoPedido
  // items.
  if (n > kItensPorBlocoPedido) return TEscritaPedido::PassoAPasso;

  // The text depends only on the item count and the rewrite flag, so every order of shape {3,
  // false} shares one query.
  const std::pair<int, bool> forma{n, reescreverTipoB};
  if (c.blocosRecusados.count(forma)) return TEscritaPedido::PassoAPasso;
  auto& slot = c.blocos[forma];
  if (!slot) {
    // Created on the destination under the run's transaction, so the block joins the caller's unit
    // of work.
    slot = CriarQuery(e.conjunto.destino, e.conjunto.Transacao.get());
    slot->SetSQL(TextoBlocoPedido(c.tiposPedi01, c.tiposMovi01, n, reescreverTipoB));
  }
  Query& bloco = *slot;
  bloco.SetArraySize(1);
  auto& params = bloco.Params();
  const ListaNomes pedi01 = ColunasPedi01ComCodForn();
  // Bound by position: the kColunasPedi01 columns, then CodForn, then each item's kColunasMovi01
  // columns, the order declarar used in TextoBlocoPedido. A blank customer code is bound as null.
  for (size_t i = 0; i < kColunasPedi01.size(); ++i) Vincular(params[i], pedido, kColunasPedi01[i]);
  if (Aparar(codigo).empty())
    params[kColunasPedi01.size()].SetNull(0);
  else
    params[kColunasPedi01.size()].SetString(0, codigo);
  if (n > 0) {
    // Starts after the order columns and CodForn; with 2 items of k columns it ends at
    // pedi01.size() + 2k.
    size_t p = pedi01.size();
    for (itens.First(); !itens.Eof(); itens.Next()) {
      MostrarProgressoLinha(e, e.label + "[Movi01=" + Aparar(numero) + "]", itens);
      for (const auto& coluna : kColunasMovi01) Vincular(params[p++], itens, coluna);
    }
  }

  switch (TentarExecutar(bloco)) {
    case TResultadoTentativa::Executada: break;
    case TResultadoTentativa::Interrompida: return TEscritaPedido::Falhou;
    case TResultadoTentativa::Recusada:
      // A text the server would not prepare is not tried again this run.
      if (!bloco.Prepared()) {
        c.blocosRecusados.insert(forma);
        c.blocos.erase(forma);
      }
      return TEscritaPedido::PassoAPasso;
  }
  if (comItens) itens.Close();
  return TEscritaPedido::Escrito;
}

}  // namespace quib
