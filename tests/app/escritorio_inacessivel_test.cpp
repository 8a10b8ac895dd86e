// The program with its office out of reach, as support sees it: from the command line, with the
// office on a port where nothing listens, the database client's error shows once, on the line
// that says in Portuguese what failed; as a service, with an office that goes away and comes
// back, one line for each, and the send that waited goes once it is back.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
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
#include "rele_cortavel.h"

namespace quib {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A loopback port that was free a moment ago: connecting to it is refused.
int PortaSemServidor() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco);
  socklen_t tamanho = sizeof endereco;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
  ::close(s);
  return ntohs(endereco.sin_port);
}

size_t Ocorrencias(const std::string& texto, const std::string& trecho) {
  size_t n = 0;
  for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

// The line of `texto` that holds `trecho`, or "".
std::string LinhaCom(const std::string& texto, const std::string& trecho) {
  const size_t p = texto.find(trecho);
  if (p == std::string::npos) return "";
  const size_t quebra = texto.rfind('\n', p);
  const size_t inicio = quebra == std::string::npos ? 0 : quebra + 1;
  return texto.substr(inicio, texto.find('\n', p) - inicio);
}

bool AguardarAte(const std::function<bool()>& condicao, std::chrono::seconds limite) {
  const auto fim = std::chrono::steady_clock::now() + limite;
  while (!condicao()) {
    if (std::chrono::steady_clock::now() > fim) return false;
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

// A store database with its system parameters and an office database, each as VARMEL.GDB in a
// folder of its own, and the installation key pointing at them (the office at `servidor`).
class EscritorioInacessivelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta = teste::PastaDeBancos() + "/inacessivel-" + std::to_string(::getpid());
    for (const char* lado : {"loja", "escritorio"}) {
      fs::create_directories(pasta / lado);
      ::chmod((pasta / lado).c_str(), 0777);
      fs::copy_file(teste::NovoBancoDeTeste(std::string("inacessivel-") + lado).caminho, pasta / lado / "VARMEL.GDB",
                    fs::copy_options::overwrite_existing);
      ::chmod((pasta / lado / "VARMEL.GDB").c_str(), 0666);
    }
    loja = Conectar("loja");
    escritorio = Conectar("escritorio");
    Executar(*loja, "insert into Param01 (EMPRESA) values ('Rede')");
    Executar(*loja, "insert into Param01_Modulo (MODULO, ENTRAR) values ('X', 'S')");
  }
  void TearDown() override {
    loja.reset();
    escritorio.reset();
    std::error_code ec;
    fs::remove_all(pasta, ec);
  }
  std::unique_ptr<Connection> Conectar(const std::string& lado) {
    auto c = std::make_unique<Connection>();
    c->Server = teste::ServidorDeTeste();
    c->Database = (pasta / lado / "VARMEL.GDB").string();
    c->User_Name = teste::UsuarioDeTeste();
    c->Password = teste::SenhaDeTeste();
    return c;
  }
  static void Executar(Connection& c, const std::string& sql) {
    auto q = CriarQuery(c);
    ASSERT_TRUE(ExecutarSQL(*q, sql)) << sql;
  }
  void EscreverRegistro(const std::string& servidorEscritorio) {
    const std::string senha = teste::SenhaDeTeste();
    registro.EscreverChaveDeInstalacao({{"USER", teste::UsuarioDeTeste()},
                                        {"CNH", teste::CodificarSenha(senha.substr(0, senha.size() - 1))},
                                        {"Quib01_SenhaSufixo", senha.substr(senha.size() - 1)},
                                        {"SERVIDOR", teste::ServidorDeTeste()},
                                        {"CAMINHO", (pasta / "loja").string()},
                                        {"SERVIDORLETRA", servidorEscritorio},
                                        {"CAMINHOA", (pasta / "escritorio").string()}});
  }

  fs::path pasta;
  std::unique_ptr<Connection> loja, escritorio;
  teste::RegistroDeTeste registro;
  teste::PastaTemporaria home{"inacessivel_home"};
  const std::map<std::string, std::string> ambiente = {{"VARMEL_HOME", home.caminho.string()},
                                                       {"XDG_RUNTIME_DIR", home.caminho.string()}};
};

TEST_F(EscritorioInacessivelTest, SubcomandoMostraOErroDoServidorUmaVezComALinhaEmPortugues) {
  const std::string servidor = "127.0.0.1/" + std::to_string(PortaSemServidor());
  EscreverRegistro(servidor);
  const std::string portugues = "Escritório inacessível (" + servidor + "): ";
  // (pendentes counts from the store alone and lists: pendentes_sem_escritorio_test.cpp)
  for (const char* subcomando : {"enviar", "receber"}) {
    SCOPED_TRACE(subcomando);
    const teste::Resultado r = teste::Rodar({QUIB01_EXECUTAVEL, subcomando}, ambiente, home.caminho);
    EXPECT_EQ(r.status, 1);
    const std::string tudo = r.saida + r.erros;
    // The start-up's connect finds the office away; the command's own try only says it still is.
    const std::string linha = LinhaCom(r.saida, portugues);
    ASSERT_FALSE(linha.empty()) << tudo;
    const std::string doServidor = linha.substr(linha.find(portugues) + portugues.size());
    ASSERT_GE(doServidor.size(), 30u) << linha;
    // Its first words nowhere else (a second copy of the error, maybe split over lines).
    EXPECT_EQ(Ocorrencias(tudo, doServidor.substr(0, 30)), 1u) << tudo;
    EXPECT_EQ(Ocorrencias(tudo, "Escritório inacessível"), 1u) << tudo;
    EXPECT_EQ(Ocorrencias(r.saida, "Escritório ainda inacessível (" + servidor + ")"), 1u) << tudo;
  }
}

// The customer traffic is due every second; the office is away when the service starts and comes
// back a few seconds later.
TEST_F(EscritorioInacessivelTest, ServicoComOEscritorioQueSaiEVoltaEscreveUmaLinhaDeCada) {
  teste::ReleCortavel rele(teste::HostDeTeste(), teste::PortaDeTeste());
  rele.Cortar();
  EscreverRegistro(rele.Servidor());
  std::ofstream(home.caminho / "Quib01.cfg")
      << "[Receber]\r\nAtivado=0\r\nCargaDiaIniPrg=0\r\n[Enviar]\r\nAtivado=1\r\nMovIniPrg=0\r\n"
         "Pedi01_TpG=01:00:00\r\nPedi01_Tp1=01:00:00\r\nPedi01_Tp5=01:00:00\r\nPedi01_Tp3=01:00:00\r\n"
         "Paga01DespLoja=01:00:00\r\nPaga01Deposito=01:00:00\r\nVales=01:00:00\r\nCheq01=01:00:00\r\n"
         "Clie01Circula=00:00:01\r\n";
  Executar(*loja, "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes) values ('02', current_date - 1, "
                  "'V0', 1)");
  teste::Processo servico({QUIB01_EXECUTAVEL, "--headless"}, ambiente, home.caminho);
  const std::string saiu = "Escritório inacessível (" + rele.Servidor() + "): ";
  ASSERT_TRUE(AguardarAte([&] { return servico.Saida().find(saiu) != std::string::npos || !servico.Vivo(); }, 60s))
      << servico.Saida();
  std::this_thread::sleep_for(4s);  // the traffic falls due and waits
  rele.Religar();
  const std::string voltou = "Escritório acessível novamente (" + rele.Servidor() + ") após ";
  ASSERT_TRUE(AguardarAte([&] { return servico.Saida().find(voltou) != std::string::npos || !servico.Vivo(); }, 60s))
      << servico.Saida();
  auto q = CriarQuery(*escritorio);
  ASSERT_TRUE(AguardarAte(
      [&] { return AbrirSQL(*q, "select count(*) from Clie01_Circula", false) && q->Fields(0).AsInteger() == 1; },
      60s))
      << servico.Saida();
  q.reset();
  EXPECT_EQ(servico.Sinalizar(SIGTERM, 60s), 0);
  const std::string saida = servico.Saida();
  EXPECT_EQ(Ocorrencias(saida, "Escritório inacessível"), 1u) << saida;
  EXPECT_EQ(Ocorrencias(saida, voltou), 1u) << saida;
  EXPECT_NE(LinhaCom(saida, voltou).find("inacessível; 1 envio aguardava"), std::string::npos) << saida;
  const std::string linhaSaiu = LinhaCom(saida, saiu);
  const std::string doServidor = linhaSaiu.substr(linhaSaiu.find(saiu) + saiu.size());
  ASSERT_GE(doServidor.size(), 30u) << linhaSaiu;
  EXPECT_EQ(Ocorrencias(saida + servico.Erros(), doServidor.substr(0, 30)), 1u) << saida;
}

}  // namespace
}  // namespace quib
