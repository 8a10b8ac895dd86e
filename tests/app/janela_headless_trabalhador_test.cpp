// The headless port and the update worker: the port never goes while the worker renames or
// unpacks, and every line the worker handed to the main thread reaches the output, in order.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <future>
#include <sstream>
#include <string>

#include "app/janela_headless.h"
#include "app/programa.h"
#include "pasta_temporaria.h"
#include "plataforma/datahora.h"
#include "plataforma/espera.h"
#include "update/atualizacao.h"
#include "update/soma_sha256.h"

namespace fs = std::filesystem;

namespace quib {
namespace {

class JanelaHeadlessTrabalhadorTest : public testing::Test {
 protected:
  void SetUp() override {
    DefinirEspera([](std::chrono::milliseconds) {});
    // A fixed clock gives every line the same "[31.05.2024-14:25:30] - " prefix, so the tests can
    // compare the whole output.
    DefinirRelogio([] { return CodificarData(2024, 5, 31) + CodificarHora(14, 25, 30); });
    fs::create_directories(Programa().parent_path());
    teste::EscreverArquivo(Programa().string(), "programa antigo");
    const fs::path arquivo = pasta_.caminho / "nova.zip";
    int erro = 0;
    zip_t* zip = zip_open(arquivo.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(zip, nullptr);
    // libzip's buffer source with freep 0 does not copy the bytes and reads them only at
    // zip_close, so they must outlive this scope; static does that.
    static const std::string novo = "programa novo";
    ASSERT_GE(zip_file_add(zip, "quib01", zip_source_buffer(zip, novo.data(), novo.size(), 0), 0), 0);
    ASSERT_EQ(zip_close(zip), 0);
    // The checksum is taken from the zip just written, so the worker's check of the download
    // matches.
    versao_ = {true, {"999.00.000", "file://" + arquivo.string(), Sha256Arquivo(arquivo)}};
  }
  void TearDown() override {
    // Waits for any worker still running before the wait and clock are reset, so the worker never
    // runs with them cleared.
    AguardarAtualizacaoPrograma();
    DefinirEspera({});
    DefinirRelogio({});
  }
  fs::path Programa() const { return pasta_.caminho / "programa" / "quib01"; }

  teste::PastaTemporaria pasta_{"headless_trabalhador"};
  VersaoDisponivel versao_;
};

TEST_F(JanelaHeadlessTrabalhadorTest, ThePortAwaitsTheWorkerAndWritesEverythingItReported) {
  std::ostringstream saida, erros;
  std::promise<void> preparando, liberar;
  std::shared_future<void> liberado = liberar.get_future().share();
  {
    JanelaHeadless janela(saida, erros);
    InstalarJanela(janela);
    // The callback parks the worker at the "preparando" step until the test releases it; it lets
    // every other step pass.
    ASSERT_TRUE(IniciarAtualizacaoPrograma("Quib01", versao_, Programa().parent_path(), [&](const std::string& passo) {
      if (passo != "preparando") return;
      preparando.set_value();
      liberado.wait();
    }));
    preparando.get_future().wait();  // about to move the program aside and unpack
    // Logged on the main thread while the worker is parked, so it must come first in the output.
    janela.AddLog("a execução termina", false);
    liberar.set_value();
  }  // the port goes while the worker works

  // Checked after the port is gone: they hold only if leaving the scope waited for the worker,
  // which by then has swapped the program, kept the old one as "_Backup" and had its report line
  // written.
  EXPECT_EQ(teste::LerArquivo(Programa().string()), "programa novo");
  EXPECT_EQ(teste::LerArquivo(Programa().string() + "_Backup"), "programa antigo");
  const std::string h = "[31.05.2024-14:25:30] - ";
  EXPECT_EQ(saida.str(), h + "a execução termina\n" + h +
                             "Atualização: versão 999.00.000 instalada; vale a partir do próximo início do programa\n");
  EXPECT_EQ(erros.str(), "");
}

TEST_F(JanelaHeadlessTrabalhadorTest, LinesQueuedByAWorkerComeBeforeTheMainThreadsNextLine) {
  std::ostringstream saida, erros;
  JanelaHeadless janela(saida, erros);
  InstalarJanela(janela);
  std::thread trabalhador([] {
    JanelaCompartilhada()->NaThreadPrincipal([] { JanelaAtual().AddLog("primeira, do trabalhador", false); });
    JanelaCompartilhada()->NaThreadPrincipal([] { JanelaAtual().AddLog("segunda, do trabalhador", false); });
  });
  trabalhador.join();
  EXPECT_EQ(saida.str(), "");  // queued, not written by the worker
  // This main-thread AddLog first writes the two queued lines, in the order they were queued, then
  // its own.
  janela.AddLog("terceira, da thread principal", false);
  const std::string h = "[31.05.2024-14:25:30] - ";
  EXPECT_EQ(saida.str(), h + "primeira, do trabalhador\n" + h + "segunda, do trabalhador\n" + h +
                             "terceira, da thread principal\n");
}

}  // namespace
}  // namespace quib
