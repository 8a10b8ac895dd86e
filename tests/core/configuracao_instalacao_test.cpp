// Installation settings: read once from the installation key, the values that must exist, the
// rules of the derived ones, and the failures.
#include "db/configuracao_instalacao.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "janela_gravadora.h"
#include "plataforma/abortar.h"
#include "plataforma/aplicacao.h"
#include "registro_teste.h"

namespace quib {
namespace {

using teste::ChaveDeInstalacao;
using teste::SemValor;
using teste::ValoresReg;

// Every test starts and ends with the cached settings forgotten and no shutdown request pending,
// so a read or an abort in one test cannot carry into the next.
class ConfiguracaoInstalacaoTest : public testing::Test {
 protected:
  void SetUp() override {
    // The recording window goes in before any load, so every message the loader shows lands in
    // janela_ for the checks.
    janela_ = teste::InstalarJanelaGravadora();
    EsquecerConfiguracaoInstalacao();
    LimparSolicitacaoDeEncerramento();
  }
  void TearDown() override {
    EsquecerConfiguracaoInstalacao();
    LimparSolicitacaoDeEncerramento();
  }
  // Writes the given values as the installation key and loads them, after forgetting the cache
  // first. Without that step the load would return the earlier settings, as
  // SegundaChamadaNaoLeDeNovo shows. The load must succeed, and the returned reference is to
  // whatever ConfiguracaoAtual holds at that moment.
  const ConfiguracaoInstalacao& Ler(const ValoresReg& valores) {
    EsquecerConfiguracaoInstalacao();
    registro_.Escrever(valores);
    EXPECT_TRUE(CarregarConfiguracaoInstalacao());
    return ConfiguracaoAtual();
  }

  teste::RegistroDeTeste registro_;
  std::shared_ptr<teste::JanelaGravadora> janela_;
};

// A read of the minimal key succeeds quietly. Texts are kept as given, numbers are converted, and
// an empty SERVIDORLETRA becomes LOCALHOST.
TEST_F(ConfiguracaoInstalacaoTest, ChaveMinimaEPadroes) {
  const auto& c = Ler(ChaveDeInstalacao());
  EXPECT_EQ(c.Loja, "02");
  // LOJA "02" keeps its leading zero as text, while the numeric field reads 2.
  EXPECT_EQ(c.LojaNumero, 2);
  EXPECT_EQ(c.Usuario, "SYSDBA");
  EXPECT_EQ(c.Senha.Revelar(), "vtq");
  EXPECT_EQ(c.Porta, "3050");
  EXPECT_TRUE(c.UsaBancoOffLine);
  EXPECT_EQ(c.ServidorLetra, "LOCALHOST");  // empty SERVIDORLETRA
  EXPECT_EQ(c.CaixaNum, 3);
  EXPECT_FALSE(c.PossuiBalanca);
  EXPECT_TRUE(c.Servidores.empty());
  // A successful read shows no information, no error and no log line.
  EXPECT_TRUE(janela_->informacoes.empty() && janela_->erros.empty() && janela_->logs.empty());
}

TEST_F(ConfiguracaoInstalacaoTest, RegrasDosValores) {
  // A LOJA that is not a number does not fail the read. The number becomes 0, and the next line
  // shows the text kept as "A1".
  EXPECT_EQ(Ler(ChaveDeInstalacao({{"LOJA", "A1"}})).LojaNumero, 0);
  EXPECT_EQ(Ler(ChaveDeInstalacao({{"LOJA", "A1"}})).Loja, "A1");
  EXPECT_EQ(Ler(ChaveDeInstalacao({{"DbPorta", "3051"}})).Porta, "3051");
  // Only the value "auto" is replaced, by USB:DARUMA. Any other port such as COM1 passes through
  // unchanged.
  EXPECT_EQ(Ler(ChaveDeInstalacao({{"NFePrint_DevicePorta", "auto"}})).NFePrint_DevicePorta, "USB:DARUMA");
  EXPECT_EQ(Ler(ChaveDeInstalacao({{"NFePrint_DevicePorta", "COM1"}})).NFePrint_DevicePorta, "COM1");
  // CNH is stored in its encoded form. The revealed password is the decoded text followed by
  // "vtq", so "segredo" gives "segredovtq".
  EXPECT_EQ(Ler(ChaveDeInstalacao({{"USER", "GERENTE"}, {"CNH", teste::CodificarSenha("segredo")}})).Senha.Revelar(),
            "segredovtq");
  EXPECT_EQ(Ler(ChaveDeInstalacao({{"SERVIDORLETRA", "matriz"}})).ServidorLetra, "matriz");
  // LOCAL_SERVERLETRA set to 0 overrides a named SERVIDORLETRA with LOCALHOST. With its default
  // value, the previous line keeps "matriz".
  EXPECT_EQ(Ler(ChaveDeInstalacao({{"SERVIDORLETRA", "matriz"}, {"LOCAL_SERVERLETRA", 0}})).ServidorLetra,
            "LOCALHOST");

  // The path is trimmed before use, and the MDFe folder is derived from the trimmed path. So "
  // C:\NFe " gives "C:\NFe" and "C:\NFe\MDFe".
  const auto& nfe = Ler(ChaveDeInstalacao({{"NFeGeral_PathSalvar", " C:\\NFe "}}));
  EXPECT_EQ(nfe.NFeGeral_PathSalvar, "C:\\NFe");
  EXPECT_EQ(nfe.NFeGeral_PathSalvarMDFe, "C:\\NFe\\MDFe");

  // Multi-database mode: the folder by letter and the office server, trimmed, in the list;
  // LOCAL_SERVER is not needed there.
  const auto& varios = Ler(SemValor(ChaveDeInstalacao({{"USA_VARIOS_BANCOS", 1},
                                                        {"SERVIDORLETRA", " matriz "},
                                                        {"LETRABANCO", "C"},
                                                        {"CAMINHOC", "/dados/c"}}),
                                    "LOCAL_SERVER"));
  // LETRABANCO "C" picks the CAMINHOC entry as the store folder.
  EXPECT_EQ(varios.CaminhoLoja, "/dados/c");
  // The list holds only the trimmed office server. In the single-database minimal key, the list
  // stays empty.
  EXPECT_EQ(varios.Servidores, ListaTextos{"matriz"});

  // Flags are written as numbers, and 1 reads as true for both POSSUI_BALANCA and
  // BalancaMonitorar.
  const auto& balanca = Ler(ChaveDeInstalacao({{"POSSUI_BALANCA", 1}, {"BalancaModelo", 2}, {"BalancaPorta", "COM2"},
                                              {"BalancaBaud", 9600}, {"BalancaData", 8}, {"BalancaParity", 0},
                                              {"BalancaStop", 1}, {"BalancaHandShake", 0}, {"BalancaTimeOut", 2000},
                                              {"BalancaMonitorar", 1}}));
  EXPECT_TRUE(balanca.PossuiBalanca);
  EXPECT_EQ(balanca.BalancaBaud, 9600);
  EXPECT_TRUE(balanca.BalancaMonitorar);
}

// A number or flag that must exist and does not (or is a text) stops the reading with the
// registry error naming it; nothing is marked as read, so the next call reads again.
TEST_F(ConfiguracaoInstalacaoTest, ValorObrigatorioAusenteOuDeOutroTipo) {
  // nome is both the trace label and the text that the error message must contain.
  struct Caso {
    const char* nome;
    ValoresReg chave;
  } casos[] = {
      {"UsaBancoOffLine", SemValor(ChaveDeInstalacao(), "UsaBancoOffLine")},
      {"USA_VARIOS_BANCOS", SemValor(ChaveDeInstalacao(), "USA_VARIOS_BANCOS")},
      {"LOCAL_SERVERLETRA", SemValor(ChaveDeInstalacao(), "LOCAL_SERVERLETRA")},
      {"LOCAL_SERVER", SemValor(ChaveDeInstalacao(), "LOCAL_SERVER")},
      {"Caixa_Num", ChaveDeInstalacao({{"Caixa_Num", "3"}})},
      {"NFeWebServ_Intervalo", SemValor(ChaveDeInstalacao(), "NFeWebServ_Intervalo")},
      {"SAT_PagCod", SemValor(ChaveDeInstalacao(), "SAT_PagCod")},
      {"BalancaTimeOut", ChaveDeInstalacao({{"POSSUI_BALANCA", 0}, {"BalancaModelo", 1}, {"BalancaBaud", 1},
                                           {"BalancaData", 1}, {"BalancaParity", 1}, {"BalancaStop", 1},
                                           {"BalancaHandShake", 1}})},
  };
  // Each round writes its key without forgetting the cache. This works only because a failed read
  // leaves nothing marked as read.
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    registro_.Escrever(caso.chave);
    try {
      // Returning at all, true or false, counts as a failure, because only an ErroRegistro is
      // expected.
      CarregarConfiguracaoInstalacao();
      ADD_FAILURE() << "a leitura não falhou";
    } catch (const ErroRegistro& e) {
      EXPECT_NE(std::string(e.what()).find(caso.nome), std::string::npos) << e.what();
    }
    // A registry error does not request shutdown, unlike a missing key or LOJA.
    EXPECT_FALSE(ConfiguracaoInstalacaoLida());
    EXPECT_FALSE(EncerramentoSolicitado());
  }
  // The complete key reads at once, with no forgetting, which proves none of the failures left the
  // settings half-read.
  registro_.Escrever(ChaveDeInstalacao());
  EXPECT_TRUE(CarregarConfiguracaoInstalacao());
}

// A missing key shows the error dialog. A missing or blank LOJA shows an information message
// instead. Both throw Abortar, request shutdown, and leave nothing read.
TEST_F(ConfiguracaoInstalacaoTest, SemChaveOuSemLojaPedeEncerramento) {
  registro_.Remover();
  EXPECT_THROW(CarregarConfiguracaoInstalacao(), Abortar);
  EXPECT_EQ(janela_->erros, std::vector<std::string>{"Erro de inicialização do Banco de Dados. Execute o VarMEL Config"});
  EXPECT_TRUE(janela_->informacoes.empty());
  EXPECT_TRUE(EncerramentoSolicitado());
  EXPECT_FALSE(ConfiguracaoInstalacaoLida());

  // LOJA made of three spaces is treated like no LOJA at all, so the value is trimmed before the
  // check.
  for (const ValoresReg& chave : {SemValor(ChaveDeInstalacao(), "LOJA"), ChaveDeInstalacao({{"LOJA", "   "}})}) {
    // The message list and the shutdown flag are reset each round, so the checks see only this
    // round's effects.
    janela_->informacoes.clear();
    LimparSolicitacaoDeEncerramento();
    registro_.Escrever(chave);
    EXPECT_THROW(CarregarConfiguracaoInstalacao(), Abortar);
    EXPECT_EQ(janela_->informacoes, std::vector<std::string>{"Loja não atribuida - Execute o VarmelConfig"});
    EXPECT_TRUE(EncerramentoSolicitado());
    EXPECT_FALSE(ConfiguracaoInstalacaoLida());
  }
}

// Once read, the settings are cached. Removing the key afterwards still lets a second load return
// true with the old store and no error shown.
TEST_F(ConfiguracaoInstalacaoTest, SegundaChamadaNaoLeDeNovo) {
  Ler(ChaveDeInstalacao());
  registro_.Remover();
  EXPECT_TRUE(CarregarConfiguracaoInstalacao());
  EXPECT_EQ(ConfiguracaoAtual().Loja, "02");
  EXPECT_TRUE(janela_->erros.empty());
}

}  // namespace
}  // namespace quib
