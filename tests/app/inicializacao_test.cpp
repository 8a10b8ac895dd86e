/*
 * Tests the first half of the start-up, IniciarPrograma and Inicializar, against registry files
 * written into a temporary folder and reached through VARMEL_REGISTRO. A recording window and a
 * module-creation callback that only sets a flag let each test check whether modules were created,
 * which messages or log lines appeared, and whether a shutdown was requested. SetUp and TearDown
 * both release modules and clear the shutdown request, so one test's state does not carry into the
 * next.
 */
#include "app/inicializacao.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "app/programa.h"
#include "db/configuracao_arquivo.h"
#include "db/loja_atual.h"
#include "db/modulos.h"
#include "janela_gravadora.h"
#include "modulos_teste.h"
#include "plataforma/aplicacao.h"

namespace quib {
namespace {

// The installation registry as the installation tool exports it, with the given value lines.
std::string EscreverRegistro(const QTemporaryDir& pasta, const std::string& valores) {
  const std::string caminho = pasta.filePath("VarMEL.reg").toStdString();
  std::ofstream(caminho) << "Windows Registry Editor Version 5.00\r\n\r\n"
                            "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]\r\n"
                         << valores;
  // Overwrite is on, so each case replaces the path left by the one before; TearDown unsets it.
  setenv("VARMEL_REGISTRO", caminho.c_str(), 1);
  return caminho;
}

class InicializacaoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LiberarModulos();
    LimparSolicitacaoDeEncerramento();
    janela = teste::InstalarJanelaGravadora();
  }
  void TearDown() override {
    LiberarModulos();
    LimparSolicitacaoDeEncerramento();
    DefinirJanela(nullptr);
    unsetenv("VARMEL_REGISTRO");
    DefinirCodigoLoja("");
    DefinirCodigoClienteComLoja(false);
  }

  QTemporaryDir pasta;
  std::shared_ptr<teste::JanelaGravadora> janela;
  bool criouModulos = false;
  // The default callback only records that it ran, so a false criouModulos proves the start-up
  // stopped before module creation.
  std::function<void()> criarModulos = [this] { criouModulos = true; };
};

TEST_F(InicializacaoTest, LojaOuOffLineFaltandoParamAntesDosModulos) {
  const std::string semLoja = "Loja não atribuida - Execute o VarmelConfig";
  const std::string semOffLine = "Esse banco não está em off-line - verifique a configuaração do VarmelConfig";
  struct Caso {
    const char* nome;
    std::optional<std::string> registro;  // none: no file, a key that cannot be opened
    std::string mensagem;
  };
  const Caso casos[] = {
      // No file: the same message, then the file it looked for and the command that writes it.
      {"sem registro", std::nullopt,
       semLoja + "\nRegistro da instalação não encontrado: " + pasta.filePath("nenhum.reg").toStdString() +
           " (escreva-o com: quib01 registro --criar ...; veja quib01 help registro)"},
      {"LOJA vazia", "\"LOJA\"=\"\"\r\n\"UsaBancoOffLine\"=dword:00000001\r\n", semLoja},
      {"sem LOJA", "\"UsaBancoOffLine\"=dword:00000001\r\n", semLoja},
      {"fora de off-line", "\"LOJA\"=\"02\"\r\n\"UsaBancoOffLine\"=dword:00000000\r\n", semOffLine},
  };
  // Each case rewrites the registry and clears the messages and the shutdown request so it starts
  // clean. criouModulos is never reset, which holds only because no case may set it.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.registro)
      EscreverRegistro(pasta, *c.registro);
    else
      setenv("VARMEL_REGISTRO", pasta.filePath("nenhum.reg").toUtf8().constData(), 1);
    janela->informacoes.clear();
    LimparSolicitacaoDeEncerramento();

    EXPECT_FALSE(IniciarPrograma(criarModulos));
    // The expected vector has exactly one entry, so a case that showed no message, or both, fails.
    EXPECT_EQ(janela->informacoes, std::vector<std::string>{c.mensagem});
    EXPECT_TRUE(EncerramentoSolicitado());
    EXPECT_FALSE(criouModulos);
    EXPECT_FALSE(ModulosCriados());
  }
}

TEST_F(InicializacaoTest, UsaBancoOffLineAusenteEhErroDeLeituraAntesDosModulos) {
  EscreverRegistro(pasta, "\"LOJA\"=\"02\"\r\n");
  EXPECT_THROW(IniciarPrograma(criarModulos), ErroRegistro);
  EXPECT_FALSE(criouModulos);
}

TEST_F(InicializacaoTest, RegistroBomCriaOsModulosELimpaOsPaineis) {
  EscreverRegistro(pasta, "\"LOJA\"=\"02\"\r\n\"UsaBancoOffLine\"=dword:00000001\r\n\"LJ_CODCLI\"=dword:00000001\r\n");
  janela->memo2 = "select antigo";
  janela->lblMsgUser = "antigo";
  janela->controles.LblTimerEnviarCheq01.texto = "Fech. Caixa ...: 00:10:00";
  std::optional<teste::ModulosDeTeste> bancos;

  // The callback sets vReprocessar after installing the databases, so the false check below shows
  // the start-up resets it once the modules exist.
  ASSERT_TRUE(IniciarPrograma([&] {
    bancos = teste::InstalarModulosDeTeste("inicializacao");
    DmMaster().vReprocessar = true;
  }));
  EXPECT_TRUE(ModulosCriados());
  EXPECT_FALSE(DmMaster().vReprocessar);
  EXPECT_EQ(LojaDaInstalacao().loja, "02");
  EXPECT_TRUE(LojaDaInstalacao().codigoClienteLoja);
  EXPECT_TRUE(CodigoClienteComLoja());  // what core reads
  EXPECT_EQ(janela->memo2, "");
  EXPECT_EQ(janela->lblMsgUser, "");
  EXPECT_EQ(janela->controles.LblTimerEnviarCheq01.texto, "");
  EXPECT_TRUE(janela->informacoes.empty());
  EXPECT_FALSE(EncerramentoSolicitado());
}

// The window, the headless runner and the subcommands share this start-up: each reads the
// configuration file into memory and onto the control model, and only once the start-up went on.
TEST_F(InicializacaoTest, InicializarLeOArquivoDeConfiguracao) {
  setenv("VARMEL_HOME", pasta.path().toUtf8().constData(), 1);
  std::ofstream(pasta.filePath("Quib01.cfg").toStdString())
      << "[Receber]\r\nAtivado=1\r\nCargaDiaIniPrg=1\r\n[Enviar]\r\nAtivado=0\r\nCheq01=00:05:00\r\n";
  // Reset so values from another test cannot mask what the file supplies; it is reset again at the
  // end.
  Configuracao() = TConfiguracao{};

  EscreverRegistro(pasta, "\"UsaBancoOffLine\"=dword:00000001\r\n");  // no store code: it stops
  // With no store code the file would set ReceberAtivado, yet it stays false: the file is read
  // only when the start-up goes on.
  EXPECT_EQ(Inicializar(criarModulos), Inicio::Encerrar);
  EXPECT_FALSE(Configuracao().ReceberAtivado);
  // Cleared so the first run's request does not stop the second Inicializar.
  LimparSolicitacaoDeEncerramento();

  EscreverRegistro(pasta, "\"LOJA\"=\"02\"\r\n\"UsaBancoOffLine\"=dword:00000001\r\n");
  std::optional<teste::ModulosDeTeste> bancos;
  ASSERT_EQ(Inicializar([&] { bancos = teste::InstalarModulosDeTeste("inicializacao-config"); }), Inicio::Pronto);
  EXPECT_TRUE(Configuracao().ReceberCargaDiaIniPrg);
  EXPECT_FALSE(Configuracao().EnviarAtivado);
  EXPECT_EQ(FormatarHora(Configuracao().Cheq01), "00:05:00");
  EXPECT_TRUE(janela->controles.cbConfigReceberCargaDiaIniPrg.checked);
  // The file has Enviar Ativado=0, so the send's start-up box is disabled on the control model.
  EXPECT_FALSE(janela->controles.cbConfigEnviarMovIniPrg.enabled);
  EXPECT_EQ(FormatarHora(janela->controles.edtConfigEnviarCheq01.valor), "00:05:00");
  unsetenv("VARMEL_HOME");
  Configuracao() = TConfiguracao{};
}

// A connect that fails while a connection module is created is logged, and the module exists.
TEST_F(InicializacaoTest, ConexaoQueFalhaAoCriarViraLinhaDeLogEOModuloFica) {
  EscreverRegistro(pasta, "\"LOJA\"=\"02\"\r\n\"UsaBancoOffLine\"=dword:00000001\r\n"
                          "\"SERVIDOR\"=\"127.0.0.1\"\r\n\"CAMINHO\"=\"/nao/existe\"\r\n"
                          "\"SERVIDORLETRA\"=\"127.0.0.1\"\r\n\"CAMINHOA\"=\"/nao/existe\"\r\n");
  // Both paths point to /nao/existe, so each connect fails, giving one log line per module: two in
  // all.
  CriarModulosDaInstalacao();
  ASSERT_TRUE(ModulosCriados());
  EXPECT_FALSE(DmLoja().FDConnection1.Connected());
  EXPECT_FALSE(DmEscritorio().FDConnection1.Connected());
  EXPECT_EQ(janela->logs.size(), 2u);
}

}  // namespace
}  // namespace quib
