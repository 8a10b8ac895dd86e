/*
 * Copies invoices (Nota01) from a source query to the target, one update-or-insert per row matched
 * on Pedido and Numero, with the two XML columns bound as octet blobs. With no order, the kind's
 * selection goes through TransferirLinhas, each invoice a unit whose write, wait and record
 * callbacks come from NotasDoTipo. With one order, the rows are written inside the caller's unit
 * and only the keys worth recording are collected, for RegistrarNota01 after the caller commits.
 * SincronizarNota01Registro sets the shared registrar flag, and the record callback reads the
 * value its last write left.
 */
#include "sync/movimentos/nota01.h"

#include "db/modulos.h"
#include "db/utilitarios.h"
#include "plataforma/janela.h"
#include "sync/movimentos/chaves_sincronizacao.h"
#include "sync/movimentos/convencoes_transferencia.h"
#include "sync/movimentos/selecoes_movimento.h"
#include "sync/movimentos/transferencia_linhas.h"

namespace quib {

namespace {

// Copied as they stand; Xml, XmlDest and XmlStatus are added apart, after this list.
const char* const kColunasNota01[] = {"Pedido", "Numero",  "Modelo",       "Chave",        "CFOP",     "BASEICMS",
                                      "ICMS",   "DATA",    "SECFAZ",       "HORA",         "PLACA",    "MOTIVO",
                                      "BASE_SUBTRIB", "ICMS_SUBTRIB", "VR_VENDA", "PEDIDO_LOTE"};

// Untrimmed, as the fields return them; only Unidade trims.
ChaveNota01 ChaveDaLinha(Dataset& nota) {
  return {nota.FieldByName("Pedido").AsString(), nota.FieldByName("Numero").AsString()};
}

// The lambda builds the ledger key for the side named by ladoLoja.
bool Registrar(const TExecucaoTipo& e, const ChaveNota01& c) {
  return RegistrarChaveNosLedgers(e, tsNota01,
                                  [&](bool ladoLoja) { return ChaveSincNota01(ladoLoja, c.pedido, c.numero); });
}

// A signed XML is never altered: a character without a Windows-1252 byte fails the invoice.
bool VincularXml(Query& destino, Dataset& nota, const std::string& parametro, const std::string& xml) {
  std::string bytes;
  // On a failed conversion nothing is bound, so the statement is never run for this invoice.
  if (!TextoParaWin1252(xml, bytes)) {
    JanelaAtual().AddLog("Nota01 Pedido " + nota.FieldByName("Pedido").AsString() + " Numero " +
                             nota.FieldByName("Numero").AsString() + ": " + parametro +
                             " com caractere fora do WIN1252; nota não enviada",
                         false);
    return false;
  }
  destino.ParamByName(parametro).SetBlob(0, bytes);
  return true;
}

// Both parts trimmed: Pedido "123 " and Numero "45" give the unit key "123;45" and the label "Nota
// fiscal 123/45", dated at the invoice's day without its time.
TUnidadeEnvio Unidade(Dataset& nota) {
  const std::string pedido = Aparar(nota.FieldByName("Pedido").AsString());
  const std::string numero = Aparar(nota.FieldByName("Numero").AsString());
  return {"Nota01", pedido + ";" + numero, DataSemHora(nota.FieldByName("DATA").AsDateTime()),
          "Nota fiscal " + pedido + "/" + numero, true};
}

// The invoice pass of a kind: each invoice a unit that may wait alone; the invoices of an order
// the target refused wait with it. An invoice is recorded once it holds what makes it final.
TTransferenciaLinhas NotasDoTipo(TExecucaoTipo& e, const std::string& titulo, bool& registrar) {
  // registrar is shared by reference: the record step sees what the latest write set, and a false
  // flag answers true without writing any ledger key.
  return {.titulo = titulo,
          .unidade = Unidade,
          .espera = [&e](Dataset& o) { return EsperaPeloPedido(e, o); },
          .escrever = [&e, &registrar](Dataset& o) { return SincronizarNota01Registro(e, o, registrar); },
          .registrar = [&e, &registrar](Query& o, const TLoteLinhas&) {
            return !registrar || Registrar(e, ChaveDaLinha(o));
          }};
}

}  // namespace

bool SincronizarNota01Registro(TExecucaoTipo& e, Dataset& nota, bool& registrar) {
  // Reset first, so any early return leaves the invoice unflagged.
  registrar = false;
  TComandoSql comando;
  for (const char* coluna : kColunasNota01) comando.CampoDoRegistro(coluna, nota);
  const std::string xml = CampoComoTexto(nota, "Xml");
  const std::string xmlDest = CampoComoTexto(nota, "XmlDest");
  // The bytes are the column's own: no transliteration on the way in.
  if (!xml.empty()) comando.AdicionarCampo("Xml", "cast(:Xml as blob sub_type 1 character set octets)");
  if (!xmlDest.empty()) comando.AdicionarCampo("XmlDest", "cast(:XmlDest as blob sub_type 1 character set octets)");
  // Always sent, as a quoted literal, even when empty.
  comando.AdicionarCampo("XmlStatus", TextoSQLAspas(CampoComoTexto(nota, "XmlStatus")));

  Query& destino = *e.conjunto.QryDestino;
  // Closed before the new text is set; the XML parameters are bound only after, once the statement
  // holds them.
  destino.Close();
  destino.SetSQL(comando.TextoUpdateOrInsert("Nota01", "Pedido, Numero"));
  if (!xml.empty() && !VincularXml(destino, nota, "Xml", xml)) return false;
  if (!xmlDest.empty()) {
    if (!VincularXml(destino, nota, "XmlDest", xmlDest)) return false;
    // Flagged before the statement runs; a failed run still returns false, so the flag is not
    // acted on.
    registrar = true;
  }
  if (!ExecutarQuery(destino, 0)) return false;
  // A model 59 invoice is flagged by its own XML, only after the statement has run.
  if (CampoComoTexto(nota, "Modelo") == "59" && !xml.empty()) registrar = true;
  return true;
}

bool SincronizarNota01(TExecucaoTipo& e, const std::string& pedido, ChavesNota01* escritas) {
  const std::string umPedido = Aparar(pedido);
  const bool doTipo = umPedido.empty();
  const std::string titulo = doTipo ? e.label : e.label + "[Nt=" + umPedido + "]";
  MostrarInicioTabela(e, titulo);
  Query& origem = *e.conjunto.QryOrigem2;
  // QryOrigem2, so the order pass's cursor on QryOrigem1 stays where it is while one order's
  // invoices are read.
  switch (AbrirSelecao(origem, SqlSelectNota01(e.destino, e.filtrarPorData, umPedido, e.data), true)) {
    case TResultadoSelecao::Falhou: return doTipo;  // for one order, a failed read fails the order
    case TResultadoSelecao::Vazia: return true;
    case TResultadoSelecao::ComLinhas: break;
  }
  if (doTipo) {
    bool registrar = false;
    // registrar lives in this scope, which outlasts every use of the lambdas that hold it by
    // reference.
    if (!TransferirLinhas(e, origem, NotasDoTipo(e, titulo, registrar))) return false;
    EncerrarTabela(e, origem);
    return true;
  }
  // One order's invoices: part of the order's unit, which its caller commits and records.
  return EscreverLinhasDoPedido(e, origem, titulo, [&](Dataset& nota) {
    bool registrar = false;
    if (!SincronizarNota01Registro(e, nota, registrar)) return false;
    // Only flagged invoices are collected; with escritas null the rows are written and no key is
    // kept.
    if (registrar && escritas) escritas->push_back(ChaveDaLinha(nota));
    return true;
  });
}

bool RegistrarNota01(const TExecucaoTipo& e, const ChavesNota01& chaves) {
  // Stops at the first failure; keys already recorded stay recorded.
  for (const auto& c : chaves)
    if (!Registrar(e, c)) return false;
  return true;
}

}  // namespace quib
