/*
 * Shared base for tests of the status page. SetUp copies two fresh test databases into a folder of
 * its own, seeds the store and writes an installation key pointing both sides at those copies. It
 * then creates the home's Log folder and writes the configuration on a free port. Tests start the
 * built program with IniciarServico or run `estado` through Estado, and inspect the databases with
 * LinhasSql and ExecutarSql. The members set VARMEL_HOME and QUIB01_PASTA_TRAVAS to the temporary
 * home for the fixture's life. TearDown stops the process before dropping the connections and the
 * folder.
 */
#pragma once
// A store and an office database reached through an installation key, a data folder with its Log
// folder and a Quib01.cfg whose [Estado] section puts the status page on a free port; the built
// program run as the service or as `quib01 estado`; a plain HTTP client for the page.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "banco_teste.h"
#include "cliente_http.h"
#include "db/bibliotecaDB.h"
#include "pasta_temporaria.h"
#include "processo.h"
#include "registro_teste.h"

namespace quib::teste {

namespace fs = std::filesystem;

// Polls every 200 ms and checks the condition at least once, even with a zero limit. It returns
// true as soon as the condition holds, and false once a check fails after the deadline; a 120 s
// limit allows about 600 checks.
inline bool AguardarAte(const std::function<bool()>& condicao, std::chrono::seconds limite) {
  const auto fim = std::chrono::steady_clock::now() + limite;
  while (!condicao()) {
    if (std::chrono::steady_clock::now() > fim) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return true;
}

// One string per row, fields joined by "|" through AsString; a row with columns 1 and A gives
// "1|A". When the query cannot open, the only row is "<erro>", which callers must tell apart from
// data.
inline std::vector<std::string> LinhasSql(Connection& c, const std::string& sql) {
  auto q = CriarQuery(c);
  std::vector<std::string> r;
  if (!AbrirSQL(*q, sql, false)) return {"<erro>"};
  for (q->First(); !q->Eof(); q->Next()) {
    std::string l;
    for (int i = 0; i < q->FieldCount(); ++i) l += (i ? "|" : "") + q->Fields(i).AsString();
    r.push_back(l);
  }
  return r;
}

// ASSERT in a void helper returns only from the helper; the calling test goes on after a failure.
inline void ExecutarSql(Connection& c, const std::string& sql) {
  auto q = CriarQuery(c);
  ASSERT_TRUE(ExecutarSQL(*q, sql)) << sql;
}

class ServicoEstadoTeste : public ::testing::Test {
 public:
  void SetUp() override {
    // A folder per test: the server may still hold the previous test's files by their names.
    pasta = PastaDeBancos() + "/estado-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Folders and database copies are opened to every user, so the database server process can
    // read and write them under any account.
    for (const char* lado : {"loja", "escritorio"}) {
      fs::create_directories(pasta + "/" + lado);
      ::chmod((pasta + "/" + lado).c_str(), 0777);
      const BancoDeTeste banco = NovoBancoDeTeste(std::string("estado-") + lado);
      fs::copy_file(banco.caminho, pasta + "/" + lado + "/VARMEL.GDB", fs::copy_options::overwrite_existing);
      ::chmod((pasta + "/" + lado + "/VARMEL.GDB").c_str(), 0666);
    }
    ::chmod(pasta.c_str(), 0777);
    loja = Abrir("loja");
    escritorio = Abrir("escritorio");
    ExecutarSql(*loja, "insert into Param01 (EMPRESA) values ('Rede')");
    ExecutarSql(*loja, "insert into Param01_Modulo (MODULO, ENTRAR) values ('X', 'S')");
    // The password is split in two: all but its last character are stored scrambled under CNH, and
    // the last character under Quib01_SenhaSufixo. For "abc1" that is an encoded "abc" and "1".
    const std::string senha = SenhaDeTeste();
    registro.EscreverChaveDeInstalacao({{"USER", UsuarioDeTeste()},
                                        {"CNH", CodificarSenha(senha.substr(0, senha.size() - 1))},
                                        {"Quib01_SenhaSufixo", senha.substr(senha.size() - 1)},
                                        {"SERVIDOR", ServidorDeTeste()},
                                        {"CAMINHO", pasta + "/loja"},
                                        {"SERVIDORLETRA", ServidorDeTeste()},
                                        {"CAMINHOA", pasta + "/escritorio"}});
    fs::create_directory(home.caminho / "Log");
    // The port is chosen before the configuration is written, because PortaEstado carries it; the
    // first interval is three seconds.
    porta = PortaLivre();
    EscreverConfiguracao("00:00:03");
  }
  // The process is stopped first so the service lets go of the databases before the connections
  // and the folder go. remove_all takes an error_code so a failure cannot throw out of teardown.
  void TearDown() override {
    processo.reset();
    escritorio.reset();
    loja.reset();
    std::error_code ec;
    fs::remove_all(pasta, ec);
  }
  // Customer traffic sent every `intervalo`; the other kinds once an hour; no start-up job.
  void EscreverConfiguracao(const std::string& intervalo) {
    std::ofstream(home.caminho / "Quib01.cfg")
        << "[Receber]\r\nAtivado=0\r\nCargaDiaIniPrg=0\r\n[Enviar]\r\nAtivado=1\r\nMovIniPrg=0\r\n"
           "Pedi01_TpG=01:00:00\r\nPedi01_Tp1=01:00:00\r\nPedi01_Tp5=01:00:00\r\nPedi01_Tp3=01:00:00\r\n"
           "Paga01DespLoja=01:00:00\r\nPaga01Deposito=01:00:00\r\nVales=01:00:00\r\nCheq01=01:00:00\r\n"
           "Clie01Circula=" << intervalo << "\r\n[Estado]\r\nPortaEstado=" << porta
        << "\r\nSegundosContagem=1\r\n";
  }
  // Only the connection's fields are set here; nothing is opened.
  std::unique_ptr<Connection> Abrir(const std::string& lado) {
    auto c = std::make_unique<Connection>();
    c->Server = ServidorDeTeste();
    c->Database = pasta + "/" + lado + "/VARMEL.GDB";
    c->User_Name = UsuarioDeTeste();
    c->Password = SenhaDeTeste();
    return c;
  }
  // The service, until its page answers.
  void IniciarServico() {
    // The service's output goes to saida.txt, truncated each start, so Saida can show it when an
    // assertion fails.
    const int saida = ::open((home.caminho / "saida.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    processo = std::make_unique<Processo>(std::vector<std::string>{QUIB01_EXECUTAVEL, "--headless"}, saida);
    ::close(saida);
    // Stops waiting on the first 200 answer or on the process ending, for up to 120 s. The next
    // assertion tells those two cases apart.
    ASSERT_TRUE(AguardarAte([&] { return Pedir(porta, "GET", "/estado.json").status == 200 || !processo->Vivo(); },
                            std::chrono::seconds(120)))
        << Saida();
    ASSERT_TRUE(processo->Vivo()) << Saida();
  }
  std::string Saida() { return LerArquivo((home.caminho / "saida.txt").string()); }
  // Runs `quib01 estado` with the given options in the home folder, under this process's
  // environment as the members set it.
  Resultado Estado(const std::vector<std::string>& opcoes) {
    std::vector<std::string> argumentos{QUIB01_EXECUTAVEL, "estado"};
    argumentos.insert(argumentos.end(), opcoes.begin(), opcoes.end());
    return Rodar(argumentos, {}, home.caminho);
  }
  // `data` is pasted into the SQL as written, so the caller passes a quoted literal or an
  // expression such as 'current_date'. An empty obs is stored as null.
  void Circula(Connection& c, const std::string& data, const std::string& vendedor, const std::string& obs = "") {
    ExecutarSql(c, "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes, Obs) values ('02', " + data +
                       ", '" + vendedor + "', 1, " + (obs.empty() ? "null" : "'" + obs + "'") + ")");
  }
  // Rows of customer traffic at the office; -1 when it cannot be read.
  long EnviadosAoEscritorio() {
    const auto linhas = LinhasSql(*escritorio, "select count(*) from Clie01_Circula");
    return linhas.size() == 1 && linhas[0] != "<erro>" ? std::stol(linhas[0]) : -1;
  }

  std::string pasta;
  std::unique_ptr<Connection> loja, escritorio;
  RegistroDeTeste registro;
  PastaTemporaria home{"estado_home"};
  // Declared after home, so the path exists when the variable is set and the variable is restored
  // before the folder goes.
  VariavelDeAmbiente varmelHome{"VARMEL_HOME", home.caminho.string()};
  VariavelDeAmbiente travas{"QUIB01_PASTA_TRAVAS", home.caminho.string()};
  int porta = 0;
  std::unique_ptr<Processo> processo;
};

}  // namespace quib::teste
