// Store and office connections: the setup from the installation key before every connect, real
// connects through it, BancoLimpo and the store list.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "banco_teste.h"
#include "db/modulos.h"
#include "janela_gravadora.h"
#include "modulos_teste.h"
#include "plataforma/abortar.h"
#include "plataforma/aplicacao.h"
#include "plataforma/registro.h"
#include "registro_teste.h"

namespace quib {
namespace {

using teste::CodificarSenha;
using teste::ValoresReg;

// Message shown when the installation key is missing.
const char* const kChaveAusente = "Erro de inicialização do Banco de Dados. Execute o VarMEL Config";
// Message shown when the store server value is blank.
const char* const kSemServidor =
    "ATENÇÃO NÃO EXISTE NENHUM SERVIDOR COM O BANCO DE DADOS DISPONÍVEL  VERIFIQUE A CONFIGURAÇÃO NO "
    "VARMELCONFIG OU SUA CONEXÃO DA INTERNET.";

// Each test gets a recording window, and the shutdown request is cleared before and after, so a
// case that asks for the end does not leak into the next.
class ConexoesTest : public testing::Test {
 protected:
  void SetUp() override {
    janela_ = teste::InstalarJanelaGravadora();
    LimparSolicitacaoDeEncerramento();
  }
  void TearDown() override { LimparSolicitacaoDeEncerramento(); }

  // Runs the module's setup as a connect would, without connecting.
  Connection& Configurar(bool escritorio) {
    if (escritorio) {
      // Each call replaces the previous module of the same kind. The returned reference is good
      // only until the next Configurar of that kind.
      escritorio_ = std::make_unique<TDmEscritorio>(true, false);
      escritorio_->FDConnection1BeforeConnect();
      return escritorio_->FDConnection1;
    }
    loja_ = std::make_unique<TDmLoja>(true, false);
    loja_->FDConnection1BeforeConnect();
    return loja_->FDConnection1;
  }

  // Holds the installation key values. Each Escrever sets the values the next setup reads.
  teste::RegistroDeTeste registro_;
  std::shared_ptr<teste::JanelaGravadora> janela_;
  std::unique_ptr<TDmLoja> loja_;
  std::unique_ptr<TDmEscritorio> escritorio_;
};

// Checks which registry values pick the server and the database path for store and office. The
// cases show the file name joined with "/" when the server has a host/port form, so
// "lojaserv/3051" with "C:\VarMEL" gives "C:\VarMEL/VARMEL.GDB". Otherwise the path's own
// separator is used.
TEST_F(ConexoesTest, ServidorEPastaDeCadaModo) {
  struct Caso {
    const char* descricao;
    bool escritorio;
    ValoresReg valores;
    const char *servidor, *banco;
    bool avisoSemServidor;
  } casos[] = {
      {"loja sem servidor nem modo: LOCALHOST", false, {{"CAMINHO", "/srv/varmel"}}, "LOCALHOST",
       "/srv/varmel/VARMEL.GDB", false},
      {"loja com servidor", false, {{"SERVIDOR", "lojaserv"}, {"CAMINHO", "C:\\VarMEL\\Dados"}}, "lojaserv",
       "C:\\VarMEL\\Dados\\VARMEL.GDB", false},
      {"LOCAL_SERVER 0 manda para LOCALHOST, junção com \\", false,
       {{"SERVIDOR", "lojaserv"}, {"LOCAL_SERVER", 0}, {"CAMINHO", "C:\\VarMEL\\Dados"}}, "LOCALHOST",
       "C:\\VarMEL\\Dados\\VARMEL.GDB", false},
      {"servidor host/porta junta com /", false, {{"SERVIDOR", "lojaserv/3051"}, {"CAMINHO", "C:\\VarMEL"}},
       "lojaserv/3051", "C:\\VarMEL/VARMEL.GDB", false},
      {"servidor só de brancos: aviso e segue", false, {{"SERVIDOR", "   "}, {"CAMINHO", "/srv/varmel"}}, "   ",
       "/srv/varmel/VARMEL.GDB", true},
      {"USA_VARIOS_BANCOS 0 é banco único", false,
       {{"USA_VARIOS_BANCOS", 0}, {"SERVIDORLETRA", "matriz"}, {"CAMINHO", "/um"}, {"CAMINHOC", "/c"}},
       "LOCALHOST", "/um/VARMEL.GDB", false},
      {"vários bancos: pasta CAMINHO + LETRABANCO", false,
       {{"USA_VARIOS_BANCOS", 1}, {"SERVIDORLETRA", "matriz"}, {"LETRABANCO", "C"}, {"CAMINHOC", "/dados/c"},
        {"CAMINHO", "/nao"}, {"SERVIDOR", "nao"}},
       "matriz", "/dados/c/VARMEL.GDB", false},
      {"vários bancos com LOCAL_SERVERLETRA 0", false,
       {{"USA_VARIOS_BANCOS", 1}, {"SERVIDORLETRA", "matriz"}, {"LETRABANCO", "B"}, {"CAMINHOB", "E:\\B"},
        {"LOCAL_SERVERLETRA", 0}},
       "LOCALHOST", "E:\\B\\VARMEL.GDB", false},
      {"escritório host/porta", true, {{"SERVIDORLETRA", "matriz.exemplo/3050"}, {"CAMINHOA", "D:\\Bancos"}},
       "matriz.exemplo/3050", "D:\\Bancos/VARMEL.GDB", false},
      {"escritório com LOCAL_SERVERLETRA 0", true,
       {{"SERVIDORLETRA", "matriz"}, {"CAMINHOA", "D:\\Bancos"}, {"LOCAL_SERVERLETRA", 0}}, "LOCALHOST",
       "D:\\Bancos\\VARMEL.GDB", false},
      {"escritório ignora os valores da loja", true,
       {{"SERVIDOR", "lojaserv"}, {"CAMINHO", "/loja"}, {"SERVIDORLETRA", "matriz"}, {"CAMINHOA", "/matriz"}},
       "matriz", "/matriz/VARMEL.GDB", false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.descricao);
    // Messages and the shutdown request are cleared per case, because only the blank-server case
    // sets them.
    janela_->informacoes.clear();
    LimparSolicitacaoDeEncerramento();
    registro_.Escrever(caso.valores);
    Connection& c = Configurar(caso.escritorio);
    EXPECT_EQ(c.Server, caso.servidor);
    EXPECT_EQ(c.Database, caso.banco);
    // The connection string is server, colon, database, with nothing added.
    EXPECT_EQ(c.ConnectionString(), std::string(caso.servidor) + ":" + caso.banco);
    // A blank server asks for the end and shows one message, yet the setup still finishes with the
    // blank value kept as the server.
    EXPECT_EQ(EncerramentoSolicitado(), caso.avisoSemServidor);
    if (caso.avisoSemServidor) EXPECT_EQ(janela_->informacoes, std::vector<std::string>{kSemServidor});
    else EXPECT_TRUE(janela_->informacoes.empty());
  }
}

// Without USER the user is SYSDBA. The decoded password is swapped when it equals the reserved
// one, otherwise it gets the suffix. The offset, reserved, substitute and suffix values can each
// come from the registry. An offset of 65535 still round-trips, because the key wraps at 65536.
TEST_F(ConexoesTest, UsuarioESenhaPelaRegra) {
  struct Caso {
    const char* descricao;
    ValoresReg valores;
    const char *usuario, *senha;
  } casos[] = {
      {"nada gravado", {}, "SYSDBA", "vtq"},
      {"USER vazio", {{"USER", ""}, {"CNH", ""}}, "SYSDBA", "vtq"},
      {"senha comum ganha o sufixo", {{"USER", "GERENTE"}, {"CNH", CodificarSenha("segredo")}}, "GERENTE",
       "segredovtq"},
      {"senha reservada troca pela substituta", {{"CNH", CodificarSenha("b@lvorqin")}}, "SYSDBA", "pelorinda"},
      {"deslocamento configurado", {{"CNH", CodificarSenha("segredo", 1000)}, {"Quib01_SenhaDeslocamento", 1000}},
       "SYSDBA", "segredovtq"},
      {"a chave dá a volta em 65536", {{"CNH", CodificarSenha("segredo", 65535)}, {"Quib01_SenhaDeslocamento", 65535}},
       "SYSDBA", "segredovtq"},
      {"regra trocada pelas configurações",
       {{"CNH", CodificarSenha("antiga")}, {"Quib01_SenhaReservada", "antiga"}, {"Quib01_SenhaSubstituta", "nova"}},
       "SYSDBA", "nova"},
      {"sufixo configurado", {{"CNH", CodificarSenha("abc")}, {"Quib01_SenhaSufixo", "-x"}}, "SYSDBA", "abc-x"},
  };
  // The same rule is checked for both modules.
  for (bool escritorio : {false, true}) {
    for (const auto& caso : casos) {
      SCOPED_TRACE(std::string(caso.descricao) + (escritorio ? " (escritório)" : " (loja)"));
      registro_.Escrever(caso.valores);
      Connection& c = Configurar(escritorio);
      EXPECT_EQ(c.User_Name, caso.usuario);
      EXPECT_EQ(c.Password, caso.senha);
    }
  }
}

TEST_F(ConexoesTest, ValorDeTipoErradoEErroDoRegistro) {
  // A string where a dword is expected throws ErroRegistro out of the setup. The second case is a
  // number where a string is expected.
  registro_.Escrever({{"LOCAL_SERVER", "0"}});
  EXPECT_THROW(Configurar(false), ErroRegistro);
  registro_.Escrever({{"CNH", 5}});
  EXPECT_THROW(Configurar(true), ErroRegistro);
}

// Without the key neither module connects: one message, the end is asked, nothing is logged (the
// cancellation is silent), and an explicit open is cancelled as well.
TEST_F(ConexoesTest, SemChaveAvisaPedeEncerramentoECancela) {
  // With the key removed, building each module alone shows the message and asks for the end
  // without a log line. A later Open throws Abortar and stays disconnected.
  registro_.Remover();
  for (bool escritorio : {false, true}) {
    SCOPED_TRACE(escritorio ? "escritório" : "loja");
    janela_->informacoes.clear();
    janela_->logs.clear();
    LimparSolicitacaoDeEncerramento();
    Connection* c;
    if (escritorio) {
      escritorio_ = std::make_unique<TDmEscritorio>();
      c = &escritorio_->FDConnection1;
    } else {
      loja_ = std::make_unique<TDmLoja>();
      c = &loja_->FDConnection1;
    }
    EXPECT_EQ(janela_->informacoes, std::vector<std::string>{kChaveAusente});
    EXPECT_TRUE(EncerramentoSolicitado());
    EXPECT_TRUE(janela_->logs.empty());
    EXPECT_THROW(c->Open(), Abortar);
    EXPECT_FALSE(c->Connected());
  }
}

// The connect timeout and the stall bound come from optional dwords; absent or not positive: 15 s
// and 120 s.
TEST_F(ConexoesTest, TempoDeConexaoERespostaPeloRegistro) {
  // Absent, zero or negative values fall back to 15 and 120 seconds. Both modules read the same
  // values, and each gets its own description.
  struct Caso {
    ValoresReg valores;
    int conexao, resposta;
  } casos[] = {
      {{}, 15, 120},
      {{{"Quib01_TempoConexao", 3}, {"Quib01_TempoMaximoResposta", 30}}, 3, 30},
      {{{"QUIB01_TEMPOCONEXAO", 0}, {"Quib01_TempoMaximoResposta", -5}}, 15, 120},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.conexao);
    registro_.Escrever(c.valores);
    for (bool escritorio : {false, true}) {
      Connection& conexao = Configurar(escritorio);
      EXPECT_EQ(conexao.ConnectTimeoutSeconds, c.conexao);
      EXPECT_EQ(conexao.StallSeconds, c.resposta);
      EXPECT_EQ(conexao.Description, escritorio ? "escritório" : "loja");
    }
  }
}

// A NUL inside a value would cut the path the client sees: the run ends with a message instead.
TEST_F(ConexoesTest, CaractereNuloNoCaminhoEncerraComMensagem) {
  // The strings are built with explicit lengths, 16 and 6, so the NUL stays inside the value. The
  // message shows it as \0: the whole store path, but only the office server value.
  struct Caso {
    bool escritorio;
    ValoresReg valores;
    const char* mensagem;
  } casos[] = {
      {false, {{"CAMINHO", std::string("/srv/loja\0/outra", 16)}},
       "O registro traz um caractere nulo em \"/srv/loja\\0/outra/VARMEL.GDB\". Execute o VarMEL Config"},
      {true, {{"SERVIDORLETRA", std::string("escr\0x", 6)}, {"CAMINHOA", "C:\\Dados"}},
       "O registro traz um caractere nulo em \"escr\\0x\". Execute o VarMEL Config"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    janela_->informacoes.clear();
    LimparSolicitacaoDeEncerramento();
    registro_.Escrever(c.valores);
    // The setup throws Abortar, shows the message once and asks for the end.
    EXPECT_THROW(Configurar(c.escritorio), Abortar);
    EXPECT_EQ(janela_->informacoes, std::vector<std::string>{c.mensagem});
    EXPECT_TRUE(EncerramentoSolicitado());
  }
}

// A database file VARMEL.GDB in its own folder and a user whose password follows the rule, so the
// whole way from the key to the server is exercised.
class ConexoesReaisTest : public ConexoesTest {
 protected:
  // Copies a fresh test database as VARMEL.GDB into a folder unique to this process. Folder and
  // file are opened to all users so a server process under another account can use them. The
  // user's password is what "abc" becomes under the default suffix rule.
  static void SetUpTestSuite() {
    banco_ = new teste::BancoDeTeste(teste::NovoBancoDeTeste("conexoes"));
    pasta_ = teste::PastaDeBancos() + "/conexoes-" + std::to_string(getpid());
    std::filesystem::create_directories(pasta_);
    ::chmod(pasta_.c_str(), 0777);
    std::filesystem::copy_file(banco_->caminho, pasta_ + "/VARMEL.GDB",
                               std::filesystem::copy_options::overwrite_existing);
    ::chmod((pasta_ + "/VARMEL.GDB").c_str(), 0666);
    usuario_ = "QUIB_CONEXAO_" + std::to_string(getpid());
    Administrar("create or alter user " + usuario_ + " password 'abcvtq'");
  }
  // The folder removal ignores errors through the error_code. The database object is deleted last.
  static void TearDownTestSuite() {
    Administrar("drop user " + usuario_);
    std::error_code ec;
    std::filesystem::remove_all(pasta_, ec);
    delete banco_;
  }
  // Runs one statement on a new connection. The ASSERT only returns from this helper, not from the
  // suite setup.
  static void Administrar(const std::string& sql) {
    auto c = banco_->Conectar();
    auto q = CriarQuery(*c);
    ASSERT_TRUE(ExecutarSQL(*q, sql));
  }

  static teste::BancoDeTeste* banco_;
  static std::string pasta_, usuario_;
};
// Static members are defined once here and filled in SetUpTestSuite.
teste::BancoDeTeste* ConexoesReaisTest::banco_ = nullptr;
std::string ConexoesReaisTest::pasta_, ConexoesReaisTest::usuario_;

// Both modules are built from one key pointing at the copied file. No log line means the connect
// at creation worked. Each query then connects on demand as the created user, which proves the
// user and the password derivation.
TEST_F(ConexoesReaisTest, LojaEEscritorioConectamPelaChave) {
  registro_.Escrever({{"USER", usuario_}, {"CNH", CodificarSenha("abc")}, {"SERVIDOR", teste::ServidorDeTeste()},
                      {"CAMINHO", pasta_}, {"SERVIDORLETRA", teste::ServidorDeTeste()}, {"CAMINHOA", pasta_}});
  loja_ = std::make_unique<TDmLoja>();
  escritorio_ = std::make_unique<TDmEscritorio>();
  EXPECT_TRUE(janela_->logs.empty()) << janela_->logs.front();
  EXPECT_FALSE(loja_->FDConnection1.Connected());  // connected once at creation, then closed
  for (Query* q : {loja_->QryConsulta.get(), escritorio_->QryConsulta.get()}) {
    ASSERT_TRUE(AbrirSQL(*q, "select current_user as USUARIO from rdb$database", false));  // connects on demand
    EXPECT_EQ(q->FieldByName("USUARIO").AsString(), usuario_);
  }
  EXPECT_FALSE(EncerramentoSolicitado());
}

// A connect that fails while the module is created goes to the exception event (one log line)
// and the module still comes out; a blank server still tries to connect after its message.
TEST_F(ConexoesReaisTest, FalhaAoCriarVaiParaOLogEOModuloNasce) {
  // A failed connect at creation logs one line and still leaves a module. A blank server also
  // shows its message and asks for the end.
  struct Caso {
    const char* descricao;
    ValoresReg valores;
    bool avisoSemServidor;
  } casos[] = {
      {"senha errada", {{"USER", usuario_}, {"CNH", CodificarSenha("xyz")}, {"SERVIDOR", teste::ServidorDeTeste()},
                        {"CAMINHO", pasta_}}, false},
      {"servidor em branco", {{"USER", usuario_}, {"CNH", CodificarSenha("abc")}, {"SERVIDOR", " "},
                              {"CAMINHO", pasta_}}, true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.descricao);
    janela_->logs.clear();
    janela_->informacoes.clear();
    LimparSolicitacaoDeEncerramento();
    registro_.Escrever(caso.valores);
    loja_ = std::make_unique<TDmLoja>();
    EXPECT_EQ(janela_->logs.size(), 1u);
    EXPECT_FALSE(loja_->FDConnection1.Connected());
    EXPECT_EQ(EncerramentoSolicitado(), caso.avisoSemServidor);
    EXPECT_EQ(janela_->informacoes.size(), caso.avisoSemServidor ? 1u : 0u);
    // No log line may contain the full derived password.
    for (const auto& linha : janela_->logs) EXPECT_EQ(linha.find("abcvtq"), std::string::npos);
  }
}

// Builds test modules on a database of its own, with a query on the store connection.
class BancoLimpoTest : public testing::Test {
 protected:
  void SetUp() override {
    janela_ = teste::InstalarJanelaGravadora();
    modulos_ = teste::InstalarModulosDeTeste("bancolimpo");
    q_ = CriarQuery(DmLoja().FDConnection1);
  }
  void TearDown() override {
    // The query is released before the modules, since it was created on the store connection.
    q_.reset();
    LiberarModulos();
    // The store list is shared and would otherwise carry into the next test.
    LojasCadastradas.clear();
  }
  void Executar(const std::string& sql) { ASSERT_TRUE(ExecutarSQL(*q_, sql)); }

  std::shared_ptr<teste::JanelaGravadora> janela_;
  teste::ModulosDeTeste modulos_;
  std::unique_ptr<Query> q_;
};

// BancoLimpo answers true and names the missing part while the setup rows are absent, leaving the
// store list as it was. Once the module row exists it answers false with no message and reloads
// the stores sorted, so the insertion order 02, 01 comes back as 01, 02.
TEST_F(BancoLimpoTest, AvisaOQueFaltaOuRecarregaAsLojas) {
  LojasCadastradas = {"anterior"};
  EXPECT_TRUE(DmLoja().BancoLimpo());
  EXPECT_EQ(janela_->informacoes, std::vector<std::string>{
                                      "Esse banco está faltando \"Parâmetros do Sistema\" e deverá ser cadastrados, "
                                      "verifique!"});
  EXPECT_EQ(LojasCadastradas, ListaTextos{"anterior"});

  Executar("insert into Param01 (EMPRESA) values ('Rede')");
  Executar("insert into Loja01 (CodLoja) values ('02')");
  Executar("insert into Loja01 (CodLoja) values ('01')");
  janela_->informacoes.clear();
  EXPECT_TRUE(DmLoja().BancoLimpo());
  EXPECT_EQ(janela_->informacoes,
            std::vector<std::string>{"Esse banco está faltando \"Parâmetros do Sistema[Parâmetros]\" e deverá ser "
                                     "cadastrados, verifique!"});
  EXPECT_EQ(LojasCadastradas, ListaTextos{"anterior"});

  Executar("insert into Param01_Modulo (MODULO, ENTRAR) values ('X', 'S')");
  janela_->informacoes.clear();
  EXPECT_FALSE(DmLoja().BancoLimpo());
  EXPECT_TRUE(janela_->informacoes.empty());
  EXPECT_EQ(LojasCadastradas, (ListaTextos{"01", "02"}));
}

// With no stores it answers false and empties the list, dropping the earlier entry.
TEST_F(BancoLimpoTest, ListaDeLojasVaziaEFalsa) {
  LojasCadastradas = {"anterior"};
  EXPECT_FALSE(DmLoja().Loja01_RetornaLista());
  EXPECT_TRUE(LojasCadastradas.empty());
}

// A count that cannot run is reported by the toolkit, and the missing field goes to the caller.
TEST_F(BancoLimpoTest, ContagemQueFalhaSobeAoChamador) {
  // Dropping the table makes the count fail. The toolkit writes the table name to memo2, and the
  // exception reaches the caller.
  Executar("drop table Param01_Modulo");
  Executar("insert into Param01 (EMPRESA) values ('Rede')");
  EXPECT_THROW(DmLoja().BancoLimpo(), std::exception);
  EXPECT_NE(janela_->memo2.find("Param01_Modulo"), std::string::npos);
}

}  // namespace
}  // namespace quib
