// A stop signal while the start-up connection waits on a server that accepts and never answers:
// the built program ends at once, in every way it runs, instead of when the connect times out.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

#include "pasta_temporaria.h"
#include "porta_de_teste.h"
#include "processo_vigiado.h"
#include "registro_teste.h"

namespace quib {
namespace {

using namespace std::chrono_literals;

TEST(ParadaTest, SinalDuranteAConexaoDaPartidaEncerraJa) {
  const std::vector<std::vector<std::string>> modos = {{"enviar"}, {"--headless"}, {}, {"receber"}};
  for (const auto& modo : modos) {
    SCOPED_TRACE(modo.empty() ? "janela" : modo.front());
    teste::PortaDeTeste muda;
    teste::PastaTemporaria pasta{"parada"};
    teste::RegistroDeTeste registro;
    registro.Escrever({{"LOJA", std::string("02")},
                       {"UsaBancoOffLine", 1},
                       {"SERVIDOR", muda.Servidor()},
                       {"CAMINHO", std::string("/srv/varmel")},
                       {"Quib01_TempoConexao", 300}});
    std::vector<std::string> args{QUIB01_EXECUTAVEL};
    args.insert(args.end(), modo.begin(), modo.end());
    teste::ProcessoVigiado programa(args,
                                    {{"VARMEL_REGISTRO", registro.Arquivo()},
                                     {"VARMEL_HOME", pasta.caminho.string()},
                                     {"XDG_RUNTIME_DIR", pasta.caminho.string()},
                                     {"QT_QPA_PLATFORM", "offscreen"}},
                                    pasta.caminho);
    ASSERT_TRUE(muda.EsperarCliente(60s)) << programa.Erros();
    programa.Sinal(SIGTERM);
    const auto status = programa.EsperarFim(30s);  // the connect alone would wait 300 s
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGTERM);
    EXPECT_NE(programa.Erros().find("quib01: parada pelo sinal 15\n"), std::string::npos) << programa.Erros();
  }
}

}  // namespace
}  // namespace quib
