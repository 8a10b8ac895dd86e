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

int TDmMaster::GeneratorValue(const std::string& NameGen, int incremento, Query& pQuery) {
  AbrirSQL(pQuery, "SELECT GEN_ID (" + NameGen + ", " + std::to_string(incremento) + ") FROM RDB$DATABASE", false);
  int valor = pQuery.FieldByName("GEN_ID").AsInteger();
  pQuery.Close();
  return valor;
}

}  // namespace quib
