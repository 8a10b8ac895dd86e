// `quib01 enviar` and `quib01 receber` interrupted while they wait on a row another transaction
// holds: killed (SIGKILL), or asked to stop (SIGTERM) while the hold goes away, stays until the
// stop's bound cuts the wait, or is committed under them. No half unit is left, a requested stop
// exits 0 unless the run failed on its own, and the next run leaves what an uninterrupted one does.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "../core/confiabilidade/dia_da_loja.h"
#include "pasta_temporaria.h"
#include "processo.h"
#include "registro_teste.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using teste::Lista;

// What the test's transaction does with the held row once the program took the signal.
enum class Soltura {
  Desfazer,   // rolls back: the waiting unit goes on and completes
  Confirmar,  // commits its change: the waiting unit fails with an update conflict
  Manter,     // keeps the row until the program ended (a stop then cuts the wait at its bound)
};

struct Interrupcao {
  const char* nome;
  int sinal;
  Soltura soltura;
  const char* limiteDaParada;  // QUIB01_LIMITE_PARADA for the program, or none
  int saida;                   // the exit status; -1 when killed
};
void PrintTo(const Interrupcao& caso, std::ostream* os) { *os << caso.nome; }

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

  // Runs the program until its statement naming `texto` waits on the rows that `prender` updates
  // on `banco`, holding them on a transaction of the test; then interrupts it as the case says.
  // The exit status (-1 when killed).
  int Interromper(const Interrupcao& caso, const std::vector<std::string>& argumentos,
                  const teste::BancoDeTeste& banco, const std::string& prender, const std::string& texto) {
    std::optional<teste::VariavelDeAmbiente> limite;
    if (caso.limiteDaParada) limite.emplace("QUIB01_LIMITE_PARADA", caso.limiteDaParada);
    auto prisao = banco.Conectar();
    auto trava = CriarTransacao(*prisao);
    IniciarTransacao(*trava);
    auto q = CriarQuery(*prisao, trava.get());
    q->SetSQL(prender);
    q->ExecSQL();
    auto p = Iniciar(argumentos);
    auto c = banco.Conectar();
    if (!EsperarParado(*c, p->Pid(), texto)) {
      ADD_FAILURE() << "the program never waited on the held row\n" << Saida();
      return -2;
    }
    ::kill(p->Pid(), caso.sinal);
    if (caso.soltura != Soltura::Manter) {
      // Once the program took the signal, so that the stop meets the unit in flight.
      const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (p->SinalPendente(caso.sinal) && std::chrono::steady_clock::now() < fim) ::usleep(20 * 1000);
      if (caso.soltura == Soltura::Confirmar) trava->Commit();
      else trava->Rollback();
    }
    const int status = p->AguardarFim(std::chrono::seconds(120));
    if (trava->Active()) trava->Rollback();
    return status;
  }

  teste::PastaTemporaria pasta{"morto"};
  teste::RegistroDeTeste registro;
  teste::VariavelDeAmbiente home{"VARMEL_HOME", pasta.caminho.string()};
  teste::VariavelDeAmbiente runtime{"QUIB01_PASTA_TRAVAS", pasta.caminho.string()};
  std::vector<std::filesystem::path> pastas;
};

class ProcessoInterrompido : public ProcessoMorto, public ::testing::WithParamInterface<Interrupcao> {};

TEST_P(ProcessoInterrompido, EnvioDentroDeUmPedidoERodadoDeNovo) {
  const Interrupcao& caso = GetParam();
  MontarDia();
  // A stale receivable of the first sale at the office, held: the sale's unit waits on it.
  Executar(*escritorio, "insert into Rece01 (Pedido, Parcela, Loja, Vl_Devi) values ('V1', '009', '02', 1)");
  const std::vector<std::string> enviar{"enviar", "--data", "05.03.2024", "--tipos", "0,1,2,3,4,5,6,7,8,9,10,11,12,13"};
  EXPECT_EQ(Interromper(caso, enviar, bancos.escritorio, "update Rece01 set Vl_Devi = 2 where Pedido = 'V1'",
                        "delete from Rece01"),
            caso.saida)
      << Saida();
  // The sale is at the office whole or not at all.
  EXPECT_EQ(Linhas(*escritorio, "select count(*) from Movi01 where Pedido = 'V1'"),
            Linhas(*escritorio, "select iif(count(*) = 0, 0, 3) from Pedi01 where Pedido = 'V1'"));
  if (caso.soltura != Soltura::Desfazer) {  // rolled back
    EXPECT_EQ(Linhas(*escritorio, "select count(*) from Pedi01 where Pedido = 'V1'"), Lista{"0"});
  }

  auto p = Iniciar(enviar);
  ASSERT_EQ(p->AguardarFim(std::chrono::seconds(120)), 0) << Saida();
  ConferirEscritorioIgualALoja();
}

TEST_P(ProcessoInterrompido, RecebimentoNoMeioDosProdutosERodadoDeNovo) {
  const Interrupcao& caso = GetParam();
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
  // The products' unit: the products with their grid, barcodes and prices.
  auto produtos = [&] {
    return RetratarTabelas(*loja, {{"Prod01", "CodProd"}, {"Qtda01", "CodProd, Numero"}, {"Devi01", "Defeito"},
                                   {"Prod01_LojaPreco", "CodProd, Loja"}});
  };
  auto retrato = [&] {
    teste::Retrato r = produtos();
    r.merge(RetratarTabelas(*loja, {{"Forn01", "CodForn"}}));
    return r;
  };
  const std::vector<std::string> receber{"receber", "--cadastros", "Prod01", "--todos-os-registros"};
  // What the same receive, never interrupted, leaves.
  montarLoja();
  const teste::Retrato antes = produtos();
  auto q = Iniciar(receber);
  ASSERT_EQ(q->AguardarFim(std::chrono::seconds(120)), 0) << Saida();
  const teste::Retrato inteiro = retrato();
  ASSERT_EQ(inteiro.at("Prod01").size(), 20u);

  montarLoja();
  EXPECT_EQ(Interromper(caso, receber, bancos.loja, "update Prod01 set Descr = Descr where CodProd = 'P110'", "Prod01"),
            caso.saida)
      << Saida();
  const teste::Retrato interrompido = produtos();
  if (interrompido != antes) {  // the unit completed: then whole
    teste::Retrato esperado = inteiro;
    esperado.erase("Forn01");
    EXPECT_EQ(interrompido, esperado);
  }
  if (caso.soltura != Soltura::Desfazer) {
    EXPECT_EQ(interrompido.at("Prod01"), antes.at("Prod01"));
  }

  auto p = Iniciar(receber);
  ASSERT_EQ(p->AguardarFim(std::chrono::seconds(120)), 0) << Saida();
  EXPECT_EQ(retrato(), inteiro);
}

INSTANTIATE_TEST_SUITE_P(
    , ProcessoInterrompido,
    ::testing::Values(
        // Killed: the open transactions die with the process.
        Interrupcao{"Sigkill", SIGKILL, Soltura::Manter, nullptr, -1},
        // A stop is a normal end: the unit in flight completes, nothing after it starts.
        Interrupcao{"SigtermUnidadeConcluida", SIGTERM, Soltura::Desfazer, nullptr, 0},
        // The wait outlasts the stop's bound: cut there, the unit rolls back, still a normal end.
        Interrupcao{"SigtermEsperaCortadaNoLimite", SIGTERM, Soltura::Manter, "2", 0},
        // A real conflict while stopping is the run's own failure.
        Interrupcao{"SigtermConflitoAoParar", SIGTERM, Soltura::Confirmar, nullptr, 1}),
    [](const ::testing::TestParamInfo<Interrupcao>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace quib
