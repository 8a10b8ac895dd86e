#include "sync/movimentos/paga01.h"

#include "db/utilitarios.h"
#include "sync/movimentos/chaves_sincronizacao.h"
#include "sync/movimentos/convencoes_transferencia.h"
#include "sync/movimentos/selecoes_movimento.h"
#include "sync/movimentos/unidade_envio.h"

namespace quib {

namespace {

const char* const kColunasPaga01[] = {
    "Pedido",     "Parcela",         "Loja",        "DATA",         "DTA_VENCI",    "DTA_PAGTO",
    "VL_DEVI",    "VL_DESC",         "VL_ACRESC",   "VL_PAGO",      "TIPODOC",      "TIPODOC_PAGO",
    "CODFORN",    "PLANOCONTA",      "BANCO",       "DOCUMENTO",    "PAGOU",        "OBS",
    "AMREFE",     "TIPO",            "DESPESA",     "USUARIO_INCL", "USUARIO_BX",   "TIPO_BX",
    "PEDIDO_LOTE", "DTA_AUTORIZA",   "PEDIDO_AUTORIZA", "DOCUMENTO_PAGO"};

const char* const kColunasHistorico[] = {"Pedido",  "Parcela",          "Loja",          "DATA",
                                         "DTA_VENCI", "VL_DEVI",        "CODFORN",       "USUARIO_EXCLUSAO",
                                         "DATA_EXCLUSAO", "HORA_EXCLUSAO"};

ChavePaga01 ChaveDaLinha(Dataset& origem) {
  return {origem.FieldByName("Pedido").AsString(), origem.FieldByName("Parcela").AsString(),
          origem.FieldByName("Loja").AsString()};
}

bool Registrar(const TExecucaoTipo& e, const ChavePaga01& c) {
  return RegistrarChaveNosLedgers(
      e, tsPaga01, [&](bool ladoLoja) { return ChaveSincPaga01(ladoLoja, c.pedido, c.parcela, c.loja); });
}

template <size_t N>
bool Upsert(Query& destino, Dataset& origem, const char* const (&colunas)[N], const std::string& tabela) {
  TComandoSql comando;
  for (const char* coluna : colunas) comando.CampoDoRegistro(coluna, origem);
  return comando.UpdateOrInsert(destino, tabela, "Pedido,Parcela,Loja");
}

// The payable goes first (Parcela and Loja compared as numbers), then its history row.
bool EscreverHistorico(Query& destino, Dataset& origem) {
  TComandoSql apagar;
  apagar.AdicionarCondicao("Pedido", TextoSQLAspas(origem.FieldByName("Pedido").AsString()));
  apagar.AdicionarCondicao("Parcela", NumeroSQL(origem.FieldByName("Parcela").AsInteger()));
  apagar.AdicionarCondicao("Loja", NumeroSQL(origem.FieldByName("Loja").AsInteger()));
  return apagar.Delete(destino, "Paga01") && Upsert(destino, origem, kColunasHistorico, "Historico_Paga01");
}

TUnidadeEnvio Unidade(Dataset& origem, const std::string& tabela, const std::string& nome) {
  const ChavePaga01 c = ChaveDaLinha(origem);
  const std::string chave = Aparar(c.pedido) + ";" + Aparar(c.parcela) + ";" + Aparar(c.loja);
  return {tabela, chave, DataSemHora(origem.FieldByName("DATA").AsDateTime()),
          nome + " " + Aparar(c.pedido) + "/" + Aparar(c.parcela) + "/" + Aparar(c.loja), true};
}

using Escrita = bool (*)(Query& destino, Dataset& origem);

// Each source row as a unit that may wait alone: written, committed, recorded; then the close
// of the table. False when the loop stopped.
bool EnviarLinhas(TExecucaoTipo& e, Query& origem, const std::string& titulo, const std::string& tabela,
                  const std::string& nome, Escrita escrever) {
  for (origem.First(); !origem.Eof(); origem.Next()) {
    MostrarProgressoLinha(e, titulo, origem);
    const TEnvioUnidade r = EnviarUnidade(e, Unidade(origem, tabela, nome), [&] {
      if (!escrever(*e.conjunto.QryDestino, origem)) {
        DesfazerEscrita(e);
        return FalhaDaEscrita(e);
      }
      ConfirmarEscrita(e);
      return Registrar(e, ChaveDaLinha(origem)) ? TEnvioUnidade::Enviada : TEnvioUnidade::Parar;
    });
    if (r == TEnvioUnidade::Parar) return false;
  }
  EncerrarTabela(e, origem);
  return true;
}

}  // namespace

bool SincronizarPaga01(TExecucaoTipo& e, const std::string& pedido, bool despesasDaLoja, ChavesPaga01* escritas) {
  const std::string umPedido = Aparar(pedido);
  const bool doTipo = umPedido.empty();
  Query& origem = doTipo ? *e.conjunto.QryOrigem1 : *e.conjunto.QryOrigem2;
  const std::string titulo = doTipo ? e.label : e.label + "[Pag=" + umPedido + "]";
  MostrarInicioTabela(e, titulo);
  if (!AbrirSQL(origem, SqlSelectPaga01(e.destino, e.filtrarPorData, umPedido, despesasDaLoja, e.data), true))
    return true;
  if (doTipo)
    return EnviarLinhas(e, origem, titulo, "Paga01", "Conta a pagar",
                        [](Query& d, Dataset& o) { return Upsert(d, o, kColunasPaga01, "Paga01"); });
  // One order's payables: part of the order's unit, which its caller commits and records.
  for (origem.First(); !origem.Eof(); origem.Next()) {
    MostrarProgressoLinha(e, titulo, origem);
    if (!Upsert(*e.conjunto.QryDestino, origem, kColunasPaga01, "Paga01")) return false;
    if (escritas) escritas->push_back(ChaveDaLinha(origem));
  }
  e.conjunto.QryDestino->Close();
  origem.Close();
  return true;
}

bool RegistrarPaga01(const TExecucaoTipo& e, const ChavesPaga01& chaves) {
  for (const auto& c : chaves)
    if (!Registrar(e, c)) return false;
  return true;
}

bool SincronizarHistoricoPaga01(TExecucaoTipo& e) {
  Query& origem = *e.conjunto.QryOrigem1;
  const std::string titulo = e.label + " apagadas";
  MostrarInicioTabela(e, titulo);
  if (!AbrirSQL(origem, SqlSelectHistoricoPaga01(e.destino, e.filtrarPorData, e.data), true)) return true;
  return EnviarLinhas(e, origem, titulo, "Historico_Paga01", "Conta a pagar apagada", EscreverHistorico);
}

}  // namespace quib
