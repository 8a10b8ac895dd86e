/*
 * Sets up a data module holding in-memory tables, one of them a two-column map between a client's
 * code at the store and at the office. It also wraps three database chores: reading a Firebird
 * generator through SELECT GEN_ID, copying a store query's rows into DmLoja's CdsParam01, and
 * looking a code up in the map in either direction.
 */
#include "db/modulos.h"

namespace quib {

TDmMaster::TDmMaster() {
  cdsMovimentoExportar = CriarTabelaVirtual();
  cdsMovimentoImportar = CriarTabelaVirtual();
  cdsClie01LojaToEscritorio = CriarTabelaVirtual();
  cdsClie01LojaToEscritorio->AddField("CodClieLoja", fb::FieldKind::String, 6);
  cdsClie01LojaToEscritorio->AddField("CodClieEscritorio", fb::FieldKind::String, 6);
  vClie01_Ocupado = false;
}

namespace {
// For ("GEN_X", 1) the text is "SELECT GEN_ID (GEN_X, 1) FROM RDB$DATABASE"; an increment of 0
// reads the current value without advancing it.
std::string TextoGenerator(const std::string& NameGen, int incremento) {
  return "SELECT GEN_ID (" + NameGen + ", " + std::to_string(incremento) + ") FROM RDB$DATABASE";
}
}  // namespace

int TDmMaster::GeneratorValue(const std::string& NameGen, int incremento, Query& pQuery) {
  AbrirSQL(pQuery, TextoGenerator(NameGen, incremento), false);
  int valor = pQuery.FieldByName("GEN_ID").AsInteger();
  pQuery.Close();
  return valor;
}

bool TDmMaster::LerGenerator(const std::string& NameGen, int incremento, Query& pQuery, long long& pValor) {
  // Any result other than rows, a failure included, returns false and leaves pValor untouched.
  if (AbrirSelecao(pQuery, TextoGenerator(NameGen, incremento), false) != TResultadoSelecao::ComLinhas) return false;
  pValor = pQuery.FieldByName("GEN_ID").AsLargeInt();
  pQuery.Close();
  return true;
}

bool TDmMaster::LojaParam01(const std::string& sqlParam01) {
  Connection& loja = DmLoja().FDConnection1;
  if (!loja.Connected()) {  // a connection check: the setup runs and a bad installation shows
    loja.Open();
    loja.Close();
  }
  auto query = CriarQuery(loja);
  MemTable& param01 = DmLoja().CdsParam01;
  AbrirTabelaVirtual(param01, true);
  AbrirSQL(*query, sqlParam01, false);
  // A failed statement was already reported; copying nothing would pass for an empty table.
  if (!query->Active()) return false;
  // Fields are copied from the query only while the table has none, so later calls reuse the
  // structure built by the first.
  if (param01.FieldCount() == 0)
    for (const auto& def : query->Defs()) param01.AddField(def.name, def.kind, def.size);
  CopiarDataSet(*query, param01, false);
  return true;
}

bool TDmMaster::cdsClie01LojaToEscritorio_Locate(TDestinoAtualizacao pDestAtz, const std::string& pCodCliePesq,
                                                  std::string& pCodiClieRetorno) {
  // Cleared first so that a code not found returns false with an empty result.
  pCodiClieRetorno.clear();
  // Any destination other than daLojaParaEcritorio searches by the office code and returns the
  // store code.
  const bool daLoja = pDestAtz == daLojaParaEcritorio;
  const char* busca = daLoja ? "CodClieLoja" : "CodClieEscritorio";
  const char* retorno = daLoja ? "CodClieEscritorio" : "CodClieLoja";
  MemTable& mapa = *cdsClie01LojaToEscritorio;
  if (!mapa.Locate(busca, {fb::Cell(pCodCliePesq)})) return false;
  pCodiClieRetorno = mapa.FieldByName(retorno).AsString();
  return true;
}

}  // namespace quib
