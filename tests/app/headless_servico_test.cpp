// `quib01 --headless` as a service runs it: the installation key, the configuration file and a
// store and an office database reached through them; the send timer at work, and SIGTERM while a
// send waits on an office row lock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "banco_teste.h"
#include "db/bibliotecaDB.h"
#include "pasta_temporaria.h"
#include "processo.h"
#include "registro_teste.h"
#include "servico_estado_teste.h"

namespace quib {
namespace {

namespace fs = std::filesystem;
using Lista = std::vector<std::string>;

// Row reading, statements and polling shared with the status service's tests.
using teste::AguardarAte;
const auto& Linhas = teste::LinhasSql;
const auto& Executar = teste::ExecutarSql;

class HeadlessServicoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta = teste::PastaDeBancos() + "/headless-" + std::to_string(getpid());
    for (const char* lado : {"loja", "escritorio"}) {
      fs::create_directories(pasta + "/" + lado);
      ::chmod((pasta + "/" + lado).c_str(), 0777);
      const teste::BancoDeTeste banco = teste::NovoBancoDeTeste(std::string("headless-") + lado);
      fs::copy_file(banco.caminho, pasta + "/" + lado + "/VARMEL.GDB", fs::copy_options::overwrite_existing);
      ::chmod((pasta + "/" + lado + "/VARMEL.GDB").c_str(), 0666);
    }
    ::chmod(pasta.c_str(), 0777);
    loja = Conectar("loja");
    escritorio = Conectar("escritorio");
    // The test server's own user: its password, split into the stored part and the suffix.
    const std::string senha = teste::SenhaDeTeste();
    Executar(*loja, "insert into Param01 (EMPRESA) values ('Rede')");
    Executar(*loja, "insert into Param01_Modulo (MODULO, ENTRAR) values ('X', 'S')");

    registro.EscreverChaveDeInstalacao({{"USER", teste::UsuarioDeTeste()},
                                        {"CNH", teste::CodificarSenha(senha.substr(0, senha.size() - 1))},
                                        {"Quib01_SenhaSufixo", senha.substr(senha.size() - 1)},
                                        {"SERVIDOR", teste::ServidorDeTeste()},
                                        {"CAMINHO", pasta + "/loja"},
                                        {"SERVIDORLETRA", teste::ServidorDeTeste()},
                                        {"CAMINHOA", pasta + "/escritorio"}});
    // Only the circulation every 3 seconds; no start-up job.
    std::ofstream(home.caminho / "Quib01.cfg")
        << "[Receber]\r\nAtivado=0\r\nCargaDiaIniPrg=0\r\n[Enviar]\r\nAtivado=1\r\nMovIniPrg=0\r\n"
           "Pedi01_TpG=01:00:00\r\nPedi01_Tp1=01:00:00\r\nPedi01_Tp5=01:00:00\r\nPedi01_Tp3=01:00:00\r\n"
           "Paga01DespLoja=01:00:00\r\nPaga01Deposito=01:00:00\r\nVales=01:00:00\r\nCheq01=01:00:00\r\n"
           "Clie01Circula=00:00:03\r\n";
  }
  void TearDown() override {
    processo.reset();
    escritorio.reset();
    loja.reset();
    std::error_code ec;
    fs::remove_all(pasta, ec);
  }

  std::unique_ptr<Connection> Conectar(const std::string& lado) {
    auto c = std::make_unique<Connection>();
    c->Server = teste::ServidorDeTeste();
    c->Database = pasta + "/" + lado + "/VARMEL.GDB";
    c->User_Name = teste::UsuarioDeTeste();
    c->Password = teste::SenhaDeTeste();
    return c;
  }
  void Iniciar() {
    saida = ::open((home.caminho / "saida.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    processo = std::make_unique<teste::Processo>(std::vector<std::string>{QUIB01_EXECUTAVEL, "--headless"}, saida);
    ::close(saida);
  }
  std::string Saida() { return teste::LerArquivo((home.caminho / "saida.txt").string()); }
  void Circula(Connection& c, const std::string& data, const std::string& vendedor) {
    Executar(c, "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes) values ('02', " + data + ", '" +
                    vendedor + "', 1)");
  }

  // The office's row of V1 held by a transaction of the test, which the caller ends.
  std::unique_ptr<Transaction> SegurarV1NoEscritorio() {
    auto tranca = CriarTransacao(*escritorio);
    EXPECT_TRUE(IniciarTransacao(*tranca));
    auto bloqueio = CriarQuery(*escritorio, tranca.get());
    EXPECT_TRUE(ExecutarSQL(*bloqueio, "update Clie01_Circula set QtClientes = 9 where Vendedor = 'V1'"));
    return tranca;
  }
  // Until the program's send waits on that row at the office.
  void AguardarEnvioPreso() {
    const std::string esperando =
        "select count(*) from mon$statements s where s.mon$state = 1 and s.mon$attachment_id <> current_connection "
        "and s.mon$sql_text containing 'Clie01_Circula'";
    ASSERT_TRUE(AguardarAte([&] { return Linhas(*escritorio, esperando) != Lista{"0"} || !processo->Vivo(); },
                            std::chrono::seconds(60)))
        << Saida();
    ASSERT_TRUE(processo->Vivo()) << Saida();
  }

  std::string pasta;
  std::unique_ptr<Connection> loja, escritorio;
  teste::RegistroDeTeste registro;
  teste::PastaTemporaria home{"headless_home"};
  teste::VariavelDeAmbiente varmelHome{"VARMEL_HOME", home.caminho.string()};
  teste::VariavelDeAmbiente runtime{"QUIB01_PASTA_TRAVAS", home.caminho.string()};
  int saida = -1;
  std::unique_ptr<teste::Processo> processo;
};

TEST_F(HeadlessServicoTest, CirculacaoACada3SegundosEnviaOQueChegaDuranteAExecucao) {
  const auto vendedores = [&] { return Linhas(*escritorio, "select Vendedor from Clie01_Circula order by 1"); };
  Circula(*loja, "current_date - 1", "V0");  // no start-up job: the timer sends it
  Iniciar();
  ASSERT_TRUE(AguardarAte([&] { return vendedores() == Lista{"V0"} || !processo->Vivo(); }, std::chrono::seconds(60)))
      << Saida();
  ASSERT_TRUE(processo->Vivo()) << Saida();
  // A row that arrives after the timer has already counted and sent.
  Circula(*loja, "current_date", "V1");
  ASSERT_TRUE(AguardarAte([&] { return vendedores() == (Lista{"V0", "V1"}); }, std::chrono::seconds(60))) << Saida();
  EXPECT_EQ(processo->Sinalizar(SIGTERM, std::chrono::seconds(60)), 0) << Saida();
  EXPECT_EQ(Linhas(*loja, "select count(*) from Ac_SincronizacaoDeDados where Tabela = 'Clie01_Circula'"),
            Lista{"2"});
  std::cout << Saida();
}

// The send of the older date waits on a row the office holds locked when SIGTERM arrives: that
// send completes, with the ledger rows in both databases, once the lock goes; the next pending
// date never starts; exit 0.
TEST_F(HeadlessServicoTest, SigtermDuranteUmEnvioTerminaAquelaDataENaoComecaOutra) {
  Circula(*loja, "current_date - 2", "V1");
  Circula(*loja, "current_date - 1", "V2");
  Circula(*escritorio, "current_date - 2", "V1");
  auto tranca = SegurarV1NoEscritorio();
  Iniciar();
  ASSERT_NO_FATAL_FAILURE(AguardarEnvioPreso());
  // The signal first, taken by the program while its send waits; then the lock goes.
  ::kill(processo->Pid(), SIGTERM);
  ASSERT_TRUE(AguardarAte([&] { return !processo->SinalPendente(SIGTERM); }, std::chrono::seconds(30)));
  tranca->Rollback();
  const int status = processo->AguardarFim(std::chrono::seconds(90));
  EXPECT_EQ(status, 0) << Saida();
  // A date's send takes that date and the later ones; the second pending date's call never
  // started: one driver run in the log.
  const std::string saidaFinal = Saida();
  size_t execucoes = 0;
  for (size_t p = saidaFinal.find("Preparar para Importar"); p != std::string::npos;
       p = saidaFinal.find("Preparar para Importar", p + 1))
    ++execucoes;
  EXPECT_EQ(execucoes, 1u) << saidaFinal;
  const std::string ledger =
      "select ChaveAndValue from Ac_SincronizacaoDeDados where Tabela = 'Clie01_Circula' order by 1";
  EXPECT_EQ(Linhas(*loja, ledger).size(), 2u);
  EXPECT_EQ(Linhas(*escritorio, ledger).size(), 2u);
  EXPECT_EQ(Linhas(*escritorio, "select Vendedor, QtClientes from Clie01_Circula order by 1"), (Lista{"V1|1", "V2|1"}));
  std::cout << Saida();
}

// The same wait, but the lock never goes: once the stop's bound has passed, the waiting call is cut
// (long before the 120 s stall bound), the unit rolls back and the program ends, exit 0 as for any
// stop; nothing of the held date is recorded, and the next run sends it once.
TEST_F(HeadlessServicoTest, SigtermComUmaEsperaQueNaoAcabaCortaAChamadaNoLimiteDaParada) {
  teste::VariavelDeAmbiente limite{"QUIB01_LIMITE_PARADA", "2"};
  Circula(*loja, "current_date - 2", "V1");
  Circula(*escritorio, "current_date - 2", "V1");
  auto tranca = SegurarV1NoEscritorio();
  Iniciar();
  ASSERT_NO_FATAL_FAILURE(AguardarEnvioPreso());
  ::kill(processo->Pid(), SIGTERM);
  // Without the cut the send would wait on the lock until the 120 s stall bound.
  const int status = processo->AguardarFim(std::chrono::seconds(60));
  EXPECT_EQ(status, 0) << Saida();
  EXPECT_FALSE(processo->Vivo()) << Saida();
  tranca->Rollback();
  const std::string ledger = "select count(*) from Ac_SincronizacaoDeDados where Tabela = 'Clie01_Circula'";
  EXPECT_EQ(Linhas(*loja, ledger), Lista{"0"});
  EXPECT_EQ(Linhas(*escritorio, ledger), Lista{"0"});
  EXPECT_EQ(Linhas(*escritorio, "select Vendedor, QtClientes from Clie01_Circula order by 1"), (Lista{"V1|1"}));

  // The next run sends the held date once.
  Iniciar();
  ASSERT_TRUE(AguardarAte([&] { return Linhas(*escritorio, ledger) == Lista{"1"} || !processo->Vivo(); },
                          std::chrono::seconds(60)))
      << Saida();
  EXPECT_EQ(processo->Sinalizar(SIGTERM, std::chrono::seconds(60)), 0) << Saida();
  EXPECT_EQ(Linhas(*loja, ledger), Lista{"1"});
  EXPECT_EQ(Linhas(*escritorio, "select Vendedor from Clie01_Circula order by 1"), (Lista{"V1"}));
}

}  // namespace
}  // namespace quib
