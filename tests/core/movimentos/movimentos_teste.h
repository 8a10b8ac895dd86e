#pragma once
// A store and an office database with the process-wide modules on them, the store code set, a
// fixed clock and a recording window; plus small readers for assertions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/bibliotecaDB.h"
#include "db/loja_atual.h"
#include "db/modulos.h"
#include "janela_gravadora.h"
#include "modulos_teste.h"
#include "sync/movimentos/falhas_envio.h"

namespace quib::teste {

// Every row of a query, each as its fields' texts joined by "|" ("<null>" for null).
inline std::vector<std::string> Linhas(Connection& c, const std::string& sql) {
  auto q = CriarQuery(c);
  q->SetSQL(sql);
  q->Open();
  std::vector<std::string> linhas;
  for (q->First(); !q->Eof(); q->Next()) {
    std::string linha;
    for (int i = 0; i < q->FieldCount(); ++i) {
      if (i) linha += "|";
      linha += q->Fields(i).IsNull() ? "<null>" : q->Fields(i).AsString();
    }
    linhas.push_back(linha);
  }
  return linhas;
}

inline void Executar(Connection& c, const std::string& sql) {
  auto q = CriarQuery(c);
  q->SetSQL(sql);
  q->ExecSQL();
}

class MovimentosBanco : public ::testing::Test {
 protected:
  void SetUp() override {
    janela = InstalarJanelaGravadora();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string nome = std::string("mov-") + info->test_suite_name() + "-" + info->name();
    for (char& c : nome)
      if (c == '/') c = '-';  // parameterised tests
    bancos = InstalarModulosDeTeste(nome);
    DefinirCodigoLoja("02");
    DefinirRelogio([] { return CodificarData(2024, 3, 10) + 0.5; });
    loja = bancos.loja.Conectar();
    escritorio = bancos.escritorio.Conectar();
    FalhasDeEnvio().Limpar();
  }
  void TearDown() override {
    FalhasDeEnvio().Limpar();
    loja.reset();
    escritorio.reset();
    LiberarModulos();
    DefinirRelogio({});
    DefinirCodigoLoja("");
  }

  // Ledger rows as "Tabela|ChaveAndValue|Operacao|ReEnviar", in key order.
  std::vector<std::string> Ledger(Connection& c) {
    return Linhas(c, "select Tabela, ChaveAndValue, Operacao, ReEnviar from Ac_SincronizacaoDeDados "
                     "order by Tabela, ChaveAndValue, Operacao");
  }

  std::shared_ptr<JanelaGravadora> janela;
  ModulosDeTeste bancos;
  std::unique_ptr<Connection> loja, escritorio;
};

}  // namespace quib::teste
