#pragma once
// One test database for a whole suite, made once with the suite's own tables; each test gets a
// recording window and a connection of its own with a query on it. `Suite` is the deriving
// fixture, so that each suite keeps its own database.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "banco_teste.h"
#include "db/bibliotecaDB.h"
#include "janela_gravadora.h"

namespace quib::teste {

template <class Suite>
class BancoDaSuite : public ::testing::Test {
 protected:
  // For the suite's SetUpTestSuite: a fresh database named `nome`, with `comandos` run on it.
  static void CriarBanco(const std::string& nome, std::initializer_list<std::string> comandos = {}) {
    banco_ = std::make_unique<BancoDeTeste>(NovoBancoDeTeste(nome));
    auto c = banco_->Conectar();
    auto q = CriarQuery(*c);
    for (const auto& sql : comandos) ASSERT_TRUE(ExecutarSQL(*q, sql)) << sql << "\n" << UltimoErroSQL;
  }
  static void TearDownTestSuite() { banco_.reset(); }

  void SetUp() override {
    janela_ = InstalarJanelaGravadora();
    con_ = banco_->Conectar();
    q_ = CriarQuery(*con_);
  }

  static inline std::unique_ptr<BancoDeTeste> banco_;
  std::shared_ptr<JanelaGravadora> janela_;
  std::unique_ptr<Connection> con_;
  std::unique_ptr<Query> q_;
};

}  // namespace quib::teste
