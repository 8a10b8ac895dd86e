#pragma once
// A fresh store and office database with the data modules on them, a recording window and one
// connection of the test's own to each. The clock stands at noon of 12/03/2024 unless the
// fixture asks for the system's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "db/loja_atual.h"
#include "db/modulos.h"
#include "janela_gravadora.h"
#include "modulos_teste.h"
#include "plataforma/datahora.h"

namespace quib::teste::cadastros {

enum class Relogio { Fixo, DoSistema };

class DoisBancosTeste : public ::testing::Test {
 protected:
  // `nome` names the database files of the run.
  explicit DoisBancosTeste(std::string nome, Relogio relogio = Relogio::Fixo)
      : nome_(std::move(nome)), relogio_(relogio) {}

  void SetUp() override {
    if (relogio_ == Relogio::Fixo) DefinirRelogio([] { return CodificarData(2024, 3, 12) + 0.5; });
    bancos_ = InstalarModulosDeTeste(nome_);
    janela_ = InstalarJanelaGravadora();
    loja_ = bancos_.loja.Conectar();
    escritorio_ = bancos_.escritorio.Conectar();
  }
  // Process-wide state goes back as the next test expects it, whatever this one set.
  void TearDown() override {
    loja_.reset();
    escritorio_.reset();
    LiberarModulos();
    LojasCadastradas.clear();
    DefinirCodigoLoja("");
    DefinirRelogio(nullptr);
  }

  ModulosDeTeste bancos_;
  std::shared_ptr<JanelaGravadora> janela_;
  std::unique_ptr<Connection> loja_, escritorio_;

 private:
  std::string nome_;
  Relogio relogio_;
};

}  // namespace quib::teste::cadastros
