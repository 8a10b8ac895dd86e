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

using teste::ValoresReg;

// Every value that must exist in single-database mode, and nothing of the scale.
ValoresReg ChaveMinima() {
  ValoresReg v = {{"LOJA", "02"},          {"UsaBancoOffLine", 1},      {"USA_VARIOS_BANCOS", 0},
                  {"LOCAL_SERVERLETRA", 1}, {"LOCAL_SERVER", 1},         {"Caixa_Num", 3}};
  for (const char* n : {"NFCe", "NFeGeral_Salvar", "NFeWebServ_Visualizar", "NFeWebServ_AjustarAut", "SAT", "SAT_UTF8"})
    v.push_back({n, 0});
  for (const char* n : {"NFePrint_Drive", "NFePrint_DeviceBaud", "NFePrint_PaginaDeCodigo", "NFeGeral_TpDanfe",
                        "NFeGeral_FormaEmis", "NFeWebServ_TpAmb", "NFeWebServ_Aguardar", "NFeWebServ_Tentativas",
                        "NFeWebServ_Intervalo", "SAT_Modelo", "SAT_PagCod"})
    v.push_back({n, 1});
  return v;
}

ValoresReg Com(ValoresReg base, const ValoresReg& mudancas) {
  for (const auto& m : mudancas) {
    auto it = std::find_if(base.begin(), base.end(), [&](const auto& v) { return v.nome == m.nome; });
    if (it != base.end()) *it = m;
    else base.push_back(m);
  }
  return base;
}

ValoresReg Sem(ValoresReg base, const std::string& nome) {
  std::erase_if(base, [&](const auto& v) { return v.nome == nome; });
  return base;
}

class ConfiguracaoInstalacaoTest : public testing::Test {
 protected:
  void SetUp() override {
    janela_ = teste::InstalarJanelaGravadora();
    EsquecerConfiguracaoInstalacao();
    LimparSolicitacaoDeEncerramento();
  }
  void TearDown() override {
    EsquecerConfiguracaoInstalacao();
    LimparSolicitacaoDeEncerramento();
  }
  const ConfiguracaoInstalacao& Ler(const ValoresReg& valores) {
    EsquecerConfiguracaoInstalacao();
    registro_.Escrever(valores);
    EXPECT_TRUE(CarregarConfiguracaoInstalacao());
    return ConfiguracaoAtual();
  }

  teste::RegistroDeTeste registro_;
  std::shared_ptr<teste::JanelaGravadora> janela_;
};

TEST_F(ConfiguracaoInstalacaoTest, ChaveMinimaEPadroes) {
  const auto& c = Ler(ChaveMinima());
  EXPECT_EQ(c.Loja, "02");
  EXPECT_EQ(c.LojaNumero, 2);
  EXPECT_EQ(c.Usuario, "SYSDBA");
  EXPECT_EQ(c.Senha.Revelar(), "vtq");
  EXPECT_EQ(c.Porta, "3050");
  EXPECT_TRUE(c.UsaBancoOffLine);
  EXPECT_EQ(c.ServidorLetra, "LOCALHOST");  // empty SERVIDORLETRA
  EXPECT_EQ(c.CaixaNum, 3);
  EXPECT_FALSE(c.PossuiBalanca);
  EXPECT_TRUE(c.Servidores.empty());
  EXPECT_TRUE(janela_->informacoes.empty() && janela_->erros.empty() && janela_->logs.empty());
}

TEST_F(ConfiguracaoInstalacaoTest, RegrasDosValores) {
  EXPECT_EQ(Ler(Com(ChaveMinima(), {{"LOJA", "A1"}})).LojaNumero, 0);
  EXPECT_EQ(Ler(Com(ChaveMinima(), {{"LOJA", "A1"}})).Loja, "A1");
  EXPECT_EQ(Ler(Com(ChaveMinima(), {{"DbPorta", "3051"}})).Porta, "3051");
  EXPECT_EQ(Ler(Com(ChaveMinima(), {{"NFePrint_DevicePorta", "auto"}})).NFePrint_DevicePorta, "USB:DARUMA");
  EXPECT_EQ(Ler(Com(ChaveMinima(), {{"NFePrint_DevicePorta", "COM1"}})).NFePrint_DevicePorta, "COM1");
  EXPECT_EQ(Ler(Com(ChaveMinima(), {{"USER", "GERENTE"}, {"CNH", teste::CodificarSenha("segredo")}})).Senha.Revelar(),
            "segredovtq");
  EXPECT_EQ(Ler(Com(ChaveMinima(), {{"SERVIDORLETRA", "matriz"}})).ServidorLetra, "matriz");
  EXPECT_EQ(Ler(Com(ChaveMinima(), {{"SERVIDORLETRA", "matriz"}, {"LOCAL_SERVERLETRA", 0}})).ServidorLetra,
            "LOCALHOST");

  const auto& nfe = Ler(Com(ChaveMinima(), {{"NFeGeral_PathSalvar", " C:\\NFe "}}));
  EXPECT_EQ(nfe.NFeGeral_PathSalvar, "C:\\NFe");
  EXPECT_EQ(nfe.NFeGeral_PathSalvarMDFe, "C:\\NFe\\MDFe");

  // Multi-database mode: the folder by letter and the office server, trimmed, in the list;
  // LOCAL_SERVER is not needed there.
  const auto& varios = Ler(Sem(Com(ChaveMinima(), {{"USA_VARIOS_BANCOS", 1},
                                                   {"SERVIDORLETRA", " matriz "},
                                                   {"LETRABANCO", "C"},
                                                   {"CAMINHOC", "/dados/c"}}),
                               "LOCAL_SERVER"));
  EXPECT_EQ(varios.CaminhoLoja, "/dados/c");
  EXPECT_EQ(varios.Servidores, ListaTextos{"matriz"});

  const auto& balanca = Ler(Com(ChaveMinima(), {{"POSSUI_BALANCA", 1}, {"BalancaModelo", 2}, {"BalancaPorta", "COM2"},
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
  struct Caso {
    const char* nome;
    ValoresReg chave;
  } casos[] = {
      {"UsaBancoOffLine", Sem(ChaveMinima(), "UsaBancoOffLine")},
      {"USA_VARIOS_BANCOS", Sem(ChaveMinima(), "USA_VARIOS_BANCOS")},
      {"LOCAL_SERVERLETRA", Sem(ChaveMinima(), "LOCAL_SERVERLETRA")},
      {"LOCAL_SERVER", Sem(ChaveMinima(), "LOCAL_SERVER")},
      {"Caixa_Num", Com(ChaveMinima(), {{"Caixa_Num", "3"}})},
      {"NFeWebServ_Intervalo", Sem(ChaveMinima(), "NFeWebServ_Intervalo")},
      {"SAT_PagCod", Sem(ChaveMinima(), "SAT_PagCod")},
      {"BalancaTimeOut", Com(ChaveMinima(), {{"POSSUI_BALANCA", 0}, {"BalancaModelo", 1}, {"BalancaBaud", 1},
                                             {"BalancaData", 1}, {"BalancaParity", 1}, {"BalancaStop", 1},
                                             {"BalancaHandShake", 1}})},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    registro_.Escrever(caso.chave);
    try {
      CarregarConfiguracaoInstalacao();
      ADD_FAILURE() << "a leitura não falhou";
    } catch (const ErroRegistro& e) {
      EXPECT_NE(std::string(e.what()).find(caso.nome), std::string::npos) << e.what();
    }
    EXPECT_FALSE(ConfiguracaoInstalacaoLida());
    EXPECT_FALSE(EncerramentoSolicitado());
  }
  registro_.Escrever(ChaveMinima());
  EXPECT_TRUE(CarregarConfiguracaoInstalacao());
}

TEST_F(ConfiguracaoInstalacaoTest, SemChaveOuSemLojaPedeEncerramento) {
  registro_.Remover();
  EXPECT_THROW(CarregarConfiguracaoInstalacao(), Abortar);
  EXPECT_EQ(janela_->erros, std::vector<std::string>{"Erro de inicialização do Banco de Dados. Execute o VarMEL Config"});
  EXPECT_TRUE(janela_->informacoes.empty());
  EXPECT_TRUE(EncerramentoSolicitado());
  EXPECT_FALSE(ConfiguracaoInstalacaoLida());

  for (const ValoresReg& chave : {Sem(ChaveMinima(), "LOJA"), Com(ChaveMinima(), {{"LOJA", "   "}})}) {
    janela_->informacoes.clear();
    LimparSolicitacaoDeEncerramento();
    registro_.Escrever(chave);
    EXPECT_THROW(CarregarConfiguracaoInstalacao(), Abortar);
    EXPECT_EQ(janela_->informacoes, std::vector<std::string>{"Loja não atribuida - Execute o VarmelConfig"});
    EXPECT_TRUE(EncerramentoSolicitado());
    EXPECT_FALSE(ConfiguracaoInstalacaoLida());
  }
}

TEST_F(ConfiguracaoInstalacaoTest, SegundaChamadaNaoLeDeNovo) {
  Ler(ChaveMinima());
  registro_.Remover();
  EXPECT_TRUE(CarregarConfiguracaoInstalacao());
  EXPECT_EQ(ConfiguracaoAtual().Loja, "02");
  EXPECT_TRUE(janela_->erros.empty());
}

}  // namespace
}  // namespace quib
