#pragma once
// A store and an office database from the schema, the data modules on them, a recording window
// and the receive context as the driver sets it before its steps.
#include <gtest/gtest.h>

#include "cadastros_teste.h"
#include "dois_bancos_teste.h"
#include "sync/cadastros/cadastros_gerais.h"
#include "sync/cadastros/sql_origem.h"

namespace quib::teste::cadastros {

inline const TDateTime kD = CodificarData(2024, 3, 10);

struct TContextoRecepcao {
  TDateTime data = kD;
  bool soDeHoje = false, usuario = false, vend01 = false, clie01 = false, clie01Promo = false;
};

// What the receive driver stores in the master data module before running its steps.
inline void DefinirContextoRecepcao(const TContextoRecepcao& c) {
  TDmMaster& m = DmMaster();
  m.vData = c.data;
  m.vImportarSoDeHoje = c.soDeHoje;
  m.vUsuario_V = c.usuario;
  m.vVend01_V = c.vend01;
  m.vClie01_V = c.clie01;
  m.vClie01Promo_V = c.clie01Promo;
}

class CadastrosGeraisTeste : public DoisBancosTeste {
 protected:
  CadastrosGeraisTeste() : DoisBancosTeste("gerais") {}
  void SetUp() override {
    DoisBancosTeste::SetUp();
    InicializarSqlOrigem();
  }

  Query& QryEscritorio() { return *DmEscritorio().QryConsulta; }
  Query& QryLoja() { return *DmLoja().QryConsulta; }
  Connection& ConexaoLoja() { return DmLoja().FDConnection1; }
  Connection& ConexaoEscritorio() { return DmEscritorio().FDConnection1; }

  // Does any log line, or the SQL memo, hold the text?
  bool Exposto(const std::string& trecho) const {
    return janela_->LogContem(trecho) || janela_->memo2.find(trecho) != std::string::npos;
  }
  int LinhasDeLog(const std::string& linha) const {
    int n = 0;
    for (const auto& l : janela_->logs) n += l == linha;
    return n;
  }
};

}  // namespace quib::teste::cadastros
