// The registry of refused units: news for the log only on a change of state, and kept in the
// data folder's Log between runs.
#include "sync/movimentos/falhas_envio.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "pasta_temporaria.h"

namespace quib {
namespace {

class FalhasEnvioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("VARMEL_HOME", pasta.caminho.c_str(), 1);
    DefinirRelogio([] { return CodificarData(2024, 3, 10) + 0.5; });
  }
  void TearDown() override {
    unsetenv("VARMEL_HOME");
    DefinirRelogio({});
  }
  teste::PastaTemporaria pasta{"falhas"};
  const TDateTime d = CodificarData(2024, 3, 5);
};

TEST_F(FalhasEnvioTest, MudancaDeEstadoEPersistenciaEntreExecucoes) {
  std::filesystem::create_directories(pasta.caminho / "Log");
  TRegistroFalhas run1;
  EXPECT_TRUE(run1.Falhou("Pedi01", "P9", d, "exception 1\n-E_RUIM\n-linha recusada"));
  EXPECT_FALSE(run1.Falhou("Pedi01", "P9", d, "exception 1\n-E_RUIM\n-linha recusada"));  // the same: quiet
  EXPECT_TRUE(run1.Falhou("Pedi01", "P9", d, "outro erro"));
  EXPECT_TRUE(run1.Falhou("Pedi01", "P8", d, "x\ty"));

  // A later run reads what the last one left, and tells its first failure again.
  TRegistroFalhas run2;
  const auto unidades = run2.Unidades();
  ASSERT_EQ(unidades.size(), 2u);
  EXPECT_EQ(unidades[0].chave, "P9");
  EXPECT_EQ(unidades[0].tentativas, 3);
  EXPECT_EQ(unidades[0].ultimoErro, "outro erro");
  EXPECT_EQ(unidades[0].data, d);
  EXPECT_EQ(unidades[0].primeiraFalha, CodificarData(2024, 3, 10) + 0.5);
  EXPECT_EQ(unidades[1].ultimoErro, "x y");
  EXPECT_EQ(TextoFalhaUnidade(unidades[0]),
            "Recusado na última tentativa: Pedi01 P9 de 05.03.2024, 3 tentativas desde 10.03.2024 12:00:00: outro erro");
  EXPECT_TRUE(run2.Falhou("Pedi01", "P9", d, "outro erro"));
  EXPECT_EQ(run2.Enviada("Pedi01", "P9"), 4);
  EXPECT_EQ(run2.Enviada("Pedi01", "P9"), 0);

  TRegistroFalhas run3;
  ASSERT_EQ(run3.Unidades().size(), 1u);
  EXPECT_EQ(run3.Unidades()[0].chave, "P8");
  EXPECT_EQ(MensagemEmUmaLinha("exception 1\r\n-E_RUIM\n\n-linha recusada"), "exception 1 - E_RUIM - linha recusada");
}

// Without the Log folder the registry lives in the process alone.
TEST_F(FalhasEnvioTest, SemPastaDeLogSoEmMemoria) {
  TRegistroFalhas registro;
  EXPECT_TRUE(registro.Falhou("Pedi01", "P1", d, "erro"));
  EXPECT_NE(registro.Procurar("Pedi01", "P1"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(pasta.caminho / "Log"));
  TRegistroFalhas outro;
  EXPECT_TRUE(outro.Unidades().empty());
}

}  // namespace
}  // namespace quib
