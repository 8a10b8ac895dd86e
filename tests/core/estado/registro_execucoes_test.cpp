// The run record's state file: bounded whatever the number of runs, kept across restarts, never
// seen half-written, and started again when what is on disk cannot be taken.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "pasta_temporaria.h"
#include "plataforma/aplicacao.h"
#include "plataforma/registro_execucoes.h"

namespace quib {
namespace {

using teste::EscreverArquivo;
using teste::LerArquivo;
using teste::PastaTemporaria;

// Each test gets a data folder with its Log subfolder, and a clock that reads the member `agora`,
// so Execucao controls every timestamp.
class RegistroExecucoesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(pasta.caminho / "Log");
    setenv("VARMEL_HOME", pasta.caminho.c_str(), 1);
    DefinirRelogio([this] { return agora; });
  }
  void TearDown() override {
    DefinirRelogio(nullptr);
    unsetenv("VARMEL_HOME");
  }
  // Each run ends one hour (1/24 day) after the previous one and starts 0.01 day before its own
  // end. Only runs that did not succeed carry the error text "falhou aqui".
  TExecucao Execucao(const std::string& unidade, TResultadoExecucao r, long long linhas = 1) {
    agora += 1.0 / 24;
    return {unidade, agora - 0.01, agora, 0, linhas, r, r == TResultadoExecucao::Ok ? "" : "falhou aqui"};
  }
  PastaTemporaria pasta{"registro_execucoes"};
  TDateTime agora = CodificarData(2024, 3, 12);
};

// There are 40 successes with 3 lines each, then 42 failures with 1 line. That gives counters
// ok=40 and falhou=42, 40*3+42 = 162 lines, and at most kExecucoesPorUnidade recent runs kept.
TEST_F(RegistroExecucoesTest, ArquivoLimitadoEContadoresMantidosEntreInicios) {
  for (int i = 0; i < 40; ++i) RegistrarExecucao(Execucao("enviar/1", TResultadoExecucao::Ok, 3));
  RegistrarExecucao(Execucao("enviar/1", TResultadoExecucao::Falhou));
  const TDateTime primeiraFalha = agora - 0.01;
  RegistrarExecucao(Execucao("enviar/1", TResultadoExecucao::Falhou));
  RegistrarExecucao(Execucao("receber/ImportarClie01", TResultadoExecucao::Interrompido));
  // The size is taken before 40 more failures. Allowing only 64 more bytes means the file stores
  // counters and a bounded list, not each run.
  const auto tamanho = std::filesystem::file_size(CaminhoArquivoEstado());
  for (int i = 0; i < 40; ++i) RegistrarExecucao(Execucao("enviar/1", TResultadoExecucao::Falhou));
  EXPECT_LE(std::filesystem::file_size(CaminhoArquivoEstado()), tamanho + 64);  // does not grow with time

  const TArquivoEstado e = LerArquivoEstado(CaminhoArquivoEstado());  // as a new process reads it
  EXPECT_EQ(e.problema, "");
  ASSERT_EQ(e.unidades.size(), 2u);
  const TUnidadeExecutada& envio = e.unidades.at("enviar/1");
  EXPECT_EQ(envio.ultimas.size(), kExecucoesPorUnidade);
  EXPECT_EQ(envio.execucoes.at("ok"), 40);
  EXPECT_EQ(envio.execucoes.at("falhou"), 42);
  EXPECT_EQ(envio.linhas, 40 * 3 + 42);
  // desdeFalha keeps the start of the first failure in the streak: agora - 0.01 of the 41st run,
  // not of later failures.
  EXPECT_DOUBLE_EQ(envio.desdeFalha, primeiraFalha);
  EXPECT_LT(envio.ultimoSucesso, primeiraFalha);
  EXPECT_EQ(envio.ultimas.back().erro, "falhou aqui");
  EXPECT_EQ(e.unidades.at("receber/ImportarClie01").execucoes.at("interrompido"), 1);

  RegistrarExecucao(Execucao("enviar/1", TResultadoExecucao::Ok));
  // One success ends the streak, and desdeFalha goes back to 0.
  EXPECT_EQ(LerArquivoEstado(CaminhoArquivoEstado()).unidades.at("enviar/1").desdeFalha, 0);
}

// Each unit runs one hour after the previous one. Past kUnidadesNoArquivo units, the ones whose
// last run is oldest are dropped: T0 goes and the newest stays.
TEST_F(RegistroExecucoesTest, UnidadesDemaisSaemAsQueRodaramHaMaisTempo) {
  for (size_t i = 0; i < kUnidadesNoArquivo + 10; ++i)
    RegistrarExecucao(Execucao("receber/T" + std::to_string(i), TResultadoExecucao::Ok));
  const TArquivoEstado e = LerArquivoEstado(CaminhoArquivoEstado());
  EXPECT_EQ(e.unidades.size(), kUnidadesNoArquivo);
  EXPECT_EQ(e.unidades.count("receber/T0"), 0u);
  EXPECT_EQ(e.unidades.count("receber/T" + std::to_string(kUnidadesNoArquivo + 9)), 1u);
}

// Newlines become " - ", the leading "-" of a continuation line is dropped, and the text is cut to
// exactly kCaracteresDoErro characters.
TEST_F(RegistroExecucoesTest, ErroEmUmaLinhaECortado) {
  TExecucao x = Execucao("enviar/1", TResultadoExecucao::Falhou);
  x.erro = "Statement failed\n-violation of FOREIGN KEY\n" + std::string(1000, 'x');
  RegistrarExecucao(x);
  const std::string erro = LerArquivoEstado(CaminhoArquivoEstado()).unidades.at("enviar/1").ultimas[0].erro;
  EXPECT_EQ(erro.find('\n'), std::string::npos);
  EXPECT_EQ(erro.rfind("Statement failed - violation of FOREIGN KEY - xxx", 0), 0u) << erro;
  EXPECT_EQ(erro.size(), kCaracteresDoErro);
}

// Each unreadable file leaves `problema` with its reason and no units. An unknown result value is
// quoted in the reason, as "talvez" is. The next RegistrarExecucao then starts a new file from
// that run alone.
TEST_F(RegistroExecucoesTest, ArquivoIlegivelDitoEComecadoDeNovo) {
  const struct {
    const char* nome;
    std::string conteudo;
    const char* motivo;
  } casos[] = {
      {"vazio", "", "ilegível"},
      {"truncado", R"({"versao":1,"atualizado":45000,"unidades":{"enviar/1":{"ultimas":[)", "ilegível"},
      {"lixo", "\x01\x02 nada de json", "ilegível"},
      {"versao antiga", R"({"versao":0,"atualizado":1,"unidades":{}})", "versão 0"},
      {"sem versao", R"({"unidades":{}})", "sem versão"},
      {"campo errado", R"({"versao":1,"atualizado":"ontem","unidades":{}})", "ilegível"},
      {"resultado estranho",
       R"({"versao":1,"atualizado":1,"unidades":{"u":{"ultimas":[{"inicio":1,"fim":1,"data":0,"linhas":0,)"
       R"("resultado":"talvez","erro":""}],"execucoes":{},"linhas":0,"ultimoSucesso":0,"desdeFalha":0}},)"
       R"("pendentes":{},"pendentesEm":0})",
       "talvez"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EscreverArquivo(CaminhoArquivoEstado(), c.conteudo);
    const TArquivoEstado e = LerArquivoEstado(CaminhoArquivoEstado());
    EXPECT_NE(e.problema.find(c.motivo), std::string::npos) << e.problema;
    EXPECT_TRUE(e.unidades.empty());
    RegistrarExecucao(Execucao("enviar/1", TResultadoExecucao::Ok));
    const TArquivoEstado novo = LerArquivoEstado(CaminhoArquivoEstado());
    EXPECT_EQ(novo.problema, "");
    EXPECT_EQ(novo.unidades.at("enviar/1").execucoes.at("ok"), 1);
  }
}

// A reader thread keeps reading while 300 runs over 50 units are written. No read may report a
// problem, and leituras > 0 proves the reader really overlapped the writes.
TEST_F(RegistroExecucoesTest, LeitorNuncaVeArquivoPelaMetade) {
  RegistrarExecucao(Execucao("enviar/1", TResultadoExecucao::Ok));
  std::atomic<bool> fim{false};
  std::atomic<int> leituras{0}, ruins{0};
  std::thread leitor([&] {
    while (!fim) {
      if (!LerArquivoEstado(CaminhoArquivoEstado()).problema.empty()) ++ruins;
      ++leituras;
    }
  });
  for (int i = 0; i < 300; ++i)
    RegistrarExecucao(Execucao("receber/T" + std::to_string(i % 50), TResultadoExecucao::Ok, i));
  fim = true;
  leitor.join();
  EXPECT_GT(leituras, 0);
  EXPECT_EQ(ruins, 0);
}

// Each TMarcaExecucao records when its scope ends. Concluir(true) gives Ok with the summed lines.
// Leaving the scope without Concluir gives Falhou and keeps the first Erro text. Concluir(false)
// while a shutdown is requested gives Interrompido.
TEST_F(RegistroExecucoesTest, MarcaRegistraResultadoDoFimDaExecucao) {
  {
    TMarcaExecucao ok("inicio/a");
    ok.SomarLinhas(7);
    ok.Concluir(true);
  }
  {
    TMarcaExecucao semConcluir("inicio/b");  // an exception went past it
    semConcluir.Erro("primeiro");
    semConcluir.Erro("segundo");
  }
  {
    SolicitarEncerramento();
    TMarcaExecucao parada("inicio/c");
    parada.Concluir(false);
  }
  // Clears the shutdown request so later tests do not see runs as interrupted.
  LimparSolicitacaoDeEncerramento();
  const TArquivoEstado e = LerArquivoEstado(CaminhoArquivoEstado());
  EXPECT_EQ(e.unidades.at("inicio/a").ultimas.at(0).resultado, TResultadoExecucao::Ok);
  EXPECT_EQ(e.unidades.at("inicio/a").linhas, 7);
  EXPECT_EQ(e.unidades.at("inicio/b").ultimas.at(0).resultado, TResultadoExecucao::Falhou);
  EXPECT_EQ(e.unidades.at("inicio/b").ultimas.at(0).erro, "primeiro");
  EXPECT_EQ(e.unidades.at("inicio/c").ultimas.at(0).resultado, TResultadoExecucao::Interrompido);
}

// Without the Log folder, RegistrarExecucao neither writes nor creates the folder.
TEST_F(RegistroExecucoesTest, SemPastaDeLogNadaGravado) {
  std::filesystem::remove(pasta.caminho / "Log");
  RegistrarExecucao(Execucao("enviar/1", TResultadoExecucao::Ok));
  EXPECT_FALSE(std::filesystem::exists(pasta.caminho / "Log"));
}

}  // namespace
}  // namespace quib
