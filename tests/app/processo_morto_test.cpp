// `quib01 enviar` and `quib01 receber` killed (SIGKILL) while they wait on a row another
// transaction holds, then run again: nothing lost, nothing twice.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "../core/confiabilidade/dia_da_loja.h"
#include "pasta_temporaria.h"
#include "processo.h"
#include "registro_teste.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using teste::Lista;

class ProcessoMorto : public teste::DiaDaLojaBanco {
 protected:
  void SetUp() override {
    DiaDaLojaBanco::SetUp();
    // The program finds its databases as <folder>/VARMEL.GDB.
    loja.reset();
    escritorio.reset();
    DmLoja().FDConnection1.Close();
    DmEscritorio().FDConnection1.Close();
    for (teste::BancoDeTeste* b : {&bancos.loja, &bancos.escritorio}) {
      const std::filesystem::path pasta = b->caminho + ".d";
      std::filesystem::create_directory(pasta);
      ::chmod(pasta.c_str(), 0777);
      std::filesystem::rename(b->caminho, pasta / "VARMEL.GDB");
      b->caminho = (pasta / "VARMEL.GDB").string();
      pastas.push_back(pasta);
    }
    bancos.loja.Configurar(DmLoja().FDConnection1);
    bancos.escritorio.Configurar(DmEscritorio().FDConnection1);
    loja = bancos.loja.Conectar();
    escritorio = bancos.escritorio.Conectar();
    registro.Escrever({{"LOJA", std::string("02")},
                       {"UsaBancoOffLine", 1},
                       {"USER", teste::UsuarioDeTeste()},
                       {"Quib01_SenhaSufixo", teste::SenhaDeTeste()},
                       {"SERVIDOR", teste::ServidorDeTeste()},
                       {"CAMINHO", pastas[0].string()},
                       {"LOCAL_SERVER", 1},
                       {"SERVIDORLETRA", teste::ServidorDeTeste()},
                       {"CAMINHOA", pastas[1].string()},
                       {"LOCAL_SERVERLETRA", 1}});
  }
  void TearDown() override {
    DiaDaLojaBanco::TearDown();
    std::error_code ec;
    for (const auto& p : pastas) std::filesystem::remove_all(p, ec);
  }

  // The program with its output in a file of the test's folder.
  std::unique_ptr<teste::Processo> Iniciar(const std::vector<std::string>& argumentos) {
    std::vector<std::string> a{QUIB01_EXECUTAVEL};
    a.insert(a.end(), argumentos.begin(), argumentos.end());
    const int fd = ::open((pasta.caminho / "saida.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    auto p = std::make_unique<teste::Processo>(a, fd);
    ::close(fd);
    return p;
  }
  std::string Saida() {
    std::ifstream f(pasta.caminho / "saida.txt");
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  // Holds the rows that `sql` updates, on a connection and transaction of its own, until Soltar().
  void Prender(const teste::BancoDeTeste& banco, const std::string& sql) {
    prisao = banco.Conectar();
    trava = CriarTransacao(*prisao);
    auto q = CriarQuery(*prisao, trava.get());
    IniciarTransacao(*trava);
    q->SetSQL(sql);
    q->ExecSQL();
  }
  void Soltar() {
    trava->Rollback();
    trava.reset();
    prisao.reset();
  }
  // Waits (bounded) until the process has a statement naming `texto` running on `c`'s database.
  bool EsperarParado(Connection& c, pid_t pid, const std::string& texto) {
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < fim) {
      auto n = Linhas(c, "select count(*) from mon$statements s join mon$attachments a on a.mon$attachment_id = "
                         "s.mon$attachment_id where s.mon$state = 1 and a.mon$remote_pid = " +
                             std::to_string(pid) + " and s.mon$sql_text containing " + TextoSQLAspas(texto));
      if (n == Lista{"1"}) return true;
      ::usleep(50 * 1000);
    }
    return false;
  }

  teste::PastaTemporaria pasta{"morto"};
  teste::RegistroDeTeste registro;
  teste::VariavelDeAmbiente home{"VARMEL_HOME", pasta.caminho.string()};
  teste::VariavelDeAmbiente runtime{"XDG_RUNTIME_DIR", pasta.caminho.string()};
  std::vector<std::filesystem::path> pastas;
  std::unique_ptr<Connection> prisao;
  std::unique_ptr<Transaction> trava;
};

TEST_F(ProcessoMorto, EnvioMortoDentroDeUmPedidoERodadoDeNovo) {
  MontarDia();
  // A stale receivable of the first sale at the office, held: the sale's unit waits on it.
  Executar(*escritorio, "insert into Rece01 (Pedido, Parcela, Loja, Vl_Devi) values ('V1', '009', '02', 1)");
  Prender(bancos.escritorio, "update Rece01 set Vl_Devi = 2 where Pedido = 'V1'");
  const std::vector<std::string> enviar{"enviar", "--data", "05.03.2024", "--tipos", "0,1,2,3,4,5,6,7,8,9,10,11,12,13"};
  {
    auto p = Iniciar(enviar);
    ASSERT_TRUE(EsperarParado(*escritorio, p->Pid(), "delete from Rece01")) << Saida();
    EXPECT_EQ(p->Sinalizar(SIGKILL, std::chrono::seconds(30)), -1);
  }
  Soltar();
  EXPECT_EQ(Linhas(*escritorio, "select count(*) from Pedi01 where Pedido = 'V1'"), Lista{"0"});  // rolled back

  auto p = Iniciar(enviar);
  ASSERT_EQ(p->AguardarFim(std::chrono::seconds(120)), 0) << Saida();
  ConferirEscritorioIgualALoja();
}

// SIGTERM while the sale's unit waits: the program ends by itself (its exit code belongs to the
// end request's own tests), leaves no half unit, and the next run sends what is left.
TEST_F(ProcessoMorto, EnvioComSigtermTerminaSemMeiaUnidade) {
  MontarDia();
  Executar(*escritorio, "insert into Rece01 (Pedido, Parcela, Loja, Vl_Devi) values ('V1', '009', '02', 1)");
  Prender(bancos.escritorio, "update Rece01 set Vl_Devi = 2 where Pedido = 'V1'");
  const std::vector<std::string> enviar{"enviar", "--data", "05.03.2024", "--tipos", "0,1,2,3,4,5,6,7,8,9,10,11,12,13"};
  auto p = Iniciar(enviar);
  ASSERT_TRUE(EsperarParado(*escritorio, p->Pid(), "delete from Rece01")) << Saida();
  ::kill(p->Pid(), SIGTERM);
  Soltar();
  EXPECT_NE(p->AguardarFim(std::chrono::seconds(120)), -1) << Saida();
  EXPECT_EQ(Linhas(*escritorio, "select count(*) from Movi01 where Pedido = 'V1'"),
            Linhas(*escritorio, "select iif(count(*) = 0, 0, 3) from Pedi01 where Pedido = 'V1'"));
  auto q = Iniciar(enviar);
  ASSERT_EQ(q->AguardarFim(std::chrono::seconds(120)), 0) << Saida();
  ConferirEscritorioIgualALoja();
}

TEST_F(ProcessoMorto, RecebimentoMortoNoMeioDosProdutosERodadoDeNovo) {
  Executar(*escritorio, "insert into Forn01 (CodForn, Nome) values ('F1', 'Malharia')");
  Executar(*escritorio, "insert into Grup01 (Grupo, Titulo) values ('G1', 'Camisas')");
  for (int i = 1; i <= 20; ++i) {
    const std::string p = "'P" + std::to_string(100 + i) + "'";
    Executar(*escritorio, "insert into Prod01 (CodProd, Descr, CodForn, Grupo) values (" + p + ", 'Camisa " +
                              std::to_string(i) + "', 'F1', 'G1')");
    Executar(*escritorio, "insert into Qtda01 (CodProd, Numero, Loja2) values (" + p + ", 'M', " + std::to_string(i) + ")");
    Executar(*escritorio, "insert into Devi01 (CodProd, CodClie, Defeito) values (" + p + ", 'M', '789" +
                              std::to_string(1000 + i) + "')");
    Executar(*escritorio, "insert into Prod01_LojaPreco (CodProd, Loja, Venda) values (" + p + ", '02', " +
                              std::to_string(10 + i) + ")");
  }
  auto montarLoja = [&] {
    for (const char* t : {"Devi01", "Prod01_LojaPreco", "Qtda01", "Prod01", "Grup01", "Forn01", "Loja01"})
      Executar(*loja, std::string("delete from ") + t);
    Executar(*loja, "insert into Loja01 (CodLoja) values ('02')");
    Executar(*loja, "insert into Prod01 (CodProd, Descr) values ('P110', 'Antiga')");
  };
  auto retrato = [&] {
    return RetratarTabelas(*loja, {{"Prod01", "CodProd"}, {"Qtda01", "CodProd, Numero"}, {"Devi01", "Defeito"},
                                   {"Prod01_LojaPreco", "CodProd, Loja"}, {"Forn01", "CodForn"}});
  };
  const std::vector<std::string> receber{"receber", "--cadastros", "Prod01", "--todos-os-registros"};
  montarLoja();
  Prender(bancos.loja, "update Prod01 set Descr = 'presa' where CodProd = 'P110'");
  {
    auto p = Iniciar(receber);
    ASSERT_TRUE(EsperarParado(*loja, p->Pid(), "Prod01")) << Saida();
    EXPECT_EQ(p->Sinalizar(SIGKILL, std::chrono::seconds(30)), -1);
  }
  Soltar();
  auto p = Iniciar(receber);
  ASSERT_EQ(p->AguardarFim(std::chrono::seconds(120)), 0) << Saida();
  const teste::Retrato depoisDaMorte = retrato();
  EXPECT_EQ(depoisDaMorte.at("Prod01").size(), 20u);
  EXPECT_EQ(Linhas(*loja, "select Descr from Prod01 where CodProd = 'P110'"), Lista{"Camisa 10"});

  // The same receive, never killed, leaves the same store.
  montarLoja();
  auto q = Iniciar(receber);
  ASSERT_EQ(q->AguardarFim(std::chrono::seconds(120)), 0) << Saida();
  EXPECT_EQ(retrato(), depoisDaMorte);
}

}  // namespace
}  // namespace quib
