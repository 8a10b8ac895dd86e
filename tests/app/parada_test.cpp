// A stop signal while the start-up connection waits on a server that accepts and never answers:
// the built program ends at once, in every way it runs, instead of when the connect times out;
// nothing was written and nothing failed on its own, so the end is a normal one (exit 0).
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "plataforma/parada.h"

#include "pasta_temporaria.h"
#include "rele_cortavel.h"
#include "processo.h"
#include "registro_teste.h"

namespace quib {
namespace {

using namespace std::chrono_literals;

TEST(ParadaTest, SinalDuranteAConexaoDaPartidaEncerraJa) {
  const std::vector<std::vector<std::string>> modos = {{"enviar"}, {"--headless"}, {}, {"receber"}};
  for (const auto& modo : modos) {
    SCOPED_TRACE(modo.empty() ? "janela" : modo.front());
    teste::ReleCortavel muda;
    teste::PastaTemporaria pasta{"parada"};
    teste::RegistroDeTeste registro;
    registro.Escrever({{"LOJA", std::string("02")},
                       {"UsaBancoOffLine", 1},
                       {"SERVIDOR", muda.Servidor()},
                       {"CAMINHO", std::string("/srv/varmel")},
                       {"Quib01_TempoConexao", 300}});
    std::vector<std::string> args{QUIB01_EXECUTAVEL};
    args.insert(args.end(), modo.begin(), modo.end());
    teste::Processo programa(args,
                             {{"VARMEL_REGISTRO", registro.Arquivo()},
                              {"VARMEL_HOME", pasta.caminho.string()},
                              {"QUIB01_PASTA_TRAVAS", pasta.caminho.string()},
                              {"QT_QPA_PLATFORM", "offscreen"}},
                             pasta.caminho);
    ASSERT_TRUE(muda.EsperarCliente(60s)) << programa.Erros();
    // The connect alone would wait 300 s.
    EXPECT_EQ(programa.Sinalizar(SIGTERM, 30s), 0) << programa.Erros();
    EXPECT_NE(programa.Erros().find("quib01: parada pelo sinal 15\n"), std::string::npos) << programa.Erros();
  }
}

// A stop that ends the process itself (its bound passed) gives the status of the run: 0, unless the
// run failed on its own before the bound; what fails once the bound passed (the cut of a call in
// flight) is the stop's doing.
struct FimPelaParada {
  const char* nome;
  bool comUnidade;  // a unit of work in flight, which the cut at the bound ends
  bool falhaAntes;  // the run had failed on its own before the stop
  int saida;
};

std::atomic<bool> gCortado{false}, gFalhou{false};

// In the child: never returns; the stop thread ends the process.
void PararNoLimite(const FimPelaParada& caso) {
  gFalhou = caso.falhaAntes;
  InstalarSinaisDeParada();
  DefinirFalhaPropria([] { return gFalhou.load(); });
  // As a cut call would: it fails (a database error is logged) and its unit ends.
  AoEsgotarLimiteDeParada([] {
    gFalhou = true;
    gCortado = true;
  });
  std::optional<UnidadeDeTrabalho> unidade;
  if (caso.comUnidade) unidade.emplace();
  std::raise(SIGTERM);
  const auto fim = std::chrono::steady_clock::now() + 30s;
  while (caso.comUnidade && !gCortado && std::chrono::steady_clock::now() < fim)
    std::this_thread::sleep_for(10ms);
  unidade.reset();
  while (std::chrono::steady_clock::now() < fim) std::this_thread::sleep_for(10ms);
  std::_Exit(99);
}

TEST(ParadaTest, FimPeloLimiteDaParadaTemOStatusDaExecucao) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  teste::VariavelDeAmbiente limite{"QUIB01_LIMITE_PARADA", "1"};
  const FimPelaParada casos[] = {
      {"cortada no limite", true, false, 0},
      {"falhou antes e cortada", true, true, 1},
      {"sem unidade", false, false, 0},
      {"sem unidade, falhou antes", false, true, 1},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EXIT(PararNoLimite(caso), ::testing::ExitedWithCode(caso.saida), "quib01: parada pelo sinal 15\n");
  }
}

}  // namespace
}  // namespace quib
