#pragma once
// A store and an office database reached through an installation key, a data folder with its Log
// folder and a Quib01.cfg whose [Estado] section puts the status page on a free port; the built
// program run as the service or as `quib01 estado`; a plain HTTP client for the page.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "banco_teste.h"
#include "db/bibliotecaDB.h"
#include "pasta_temporaria.h"
#include "processo.h"
#include "registro_teste.h"

namespace quib::teste {

namespace fs = std::filesystem;

inline bool AguardarAte(const std::function<bool()>& condicao, std::chrono::seconds limite) {
  const auto fim = std::chrono::steady_clock::now() + limite;
  while (!condicao()) {
    if (std::chrono::steady_clock::now() > fim) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return true;
}

// A port nobody listens on now (the kernel's pick for a socket bound to port 0).
inline int PortaLivre() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  return ntohs(a.sin_port);
}

// A connected socket to 127.0.0.1:porta, -1 when refused.
inline int Conectar(int porta) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(porta));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(s);
    return -1;
  }
  timeval espera{30, 0};  // a loaded machine answers slowly; a hung server fails the test
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
  return s;
}

// Sends `pedido` whole and reads until the server closes: the raw answer ("" when none).
inline std::string Trocar(int porta, const std::string& pedido) {
  const int s = Conectar(porta);
  if (s < 0) return "";
  for (size_t enviado = 0; enviado < pedido.size();) {
    const ssize_t n = ::send(s, pedido.data() + enviado, pedido.size() - enviado, MSG_NOSIGNAL);
    if (n <= 0) break;
    enviado += static_cast<size_t>(n);
  }
  std::string resposta;
  char bloco[4096];
  for (ssize_t n; (n = ::recv(s, bloco, sizeof bloco, 0)) > 0;) resposta.append(bloco, static_cast<size_t>(n));
  ::close(s);
  return resposta;
}

struct RespostaHttp {
  int status = 0;
  std::string cabecalhos, corpo;
};

inline RespostaHttp Pedir(int porta, const std::string& metodo, const std::string& caminho) {
  const std::string bruta =
      Trocar(porta, metodo + " " + caminho + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  RespostaHttp r;
  const size_t fim = bruta.find("\r\n\r\n");
  if (bruta.rfind("HTTP/1.", 0) != 0 || fim == std::string::npos) return r;
  r.status = std::stoi(bruta.substr(9, 3));
  r.cabecalhos = bruta.substr(0, fim);
  r.corpo = bruta.substr(fim + 4);
  return r;
}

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

inline void ExecutarSql(Connection& c, const std::string& sql) {
  auto q = CriarQuery(c);
  ASSERT_TRUE(ExecutarSQL(*q, sql)) << sql;
}

class ServicoEstadoTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta = PastaDeBancos() + "/estado-" + std::to_string(getpid());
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
    const std::string senha = SenhaDeTeste();
    registro.EscreverChaveDeInstalacao({{"USER", UsuarioDeTeste()},
                                        {"CNH", CodificarSenha(senha.substr(0, senha.size() - 1))},
                                        {"Quib01_SenhaSufixo", senha.substr(senha.size() - 1)},
                                        {"SERVIDOR", ServidorDeTeste()},
                                        {"CAMINHO", pasta + "/loja"},
                                        {"SERVIDORLETRA", ServidorDeTeste()},
                                        {"CAMINHOA", pasta + "/escritorio"}});
    fs::create_directory(home.caminho / "Log");
    porta = PortaLivre();
    EscreverConfiguracao("00:00:03");
  }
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
    const int saida = ::open((home.caminho / "saida.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    processo = std::make_unique<Processo>(std::vector<std::string>{QUIB01_EXECUTAVEL, "--headless"}, saida);
    ::close(saida);
    ASSERT_TRUE(AguardarAte([&] { return Pedir(porta, "GET", "/estado.json").status == 200 || !processo->Vivo(); },
                            std::chrono::seconds(120)))
        << Saida();
    ASSERT_TRUE(processo->Vivo()) << Saida();
  }
  std::string Saida() { return LerArquivo((home.caminho / "saida.txt").string()); }
  Resultado Estado(const std::vector<std::string>& opcoes) {
    std::vector<std::string> argumentos{QUIB01_EXECUTAVEL, "estado"};
    argumentos.insert(argumentos.end(), opcoes.begin(), opcoes.end());
    return Rodar(argumentos, {}, home.caminho);
  }
  void Circula(Connection& c, const std::string& data, const std::string& vendedor, const std::string& obs = "") {
    ExecutarSql(c, "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes, Obs) values ('02', " + data +
                       ", '" + vendedor + "', 1, " + (obs.empty() ? "null" : "'" + obs + "'") + ")");
  }
  size_t EnviadosAoEscritorio() { return LinhasSql(*escritorio, "select Vendedor from Clie01_Circula").size(); }

  std::string pasta;
  std::unique_ptr<Connection> loja, escritorio;
  RegistroDeTeste registro;
  PastaTemporaria home{"estado_home"};
  VariavelDeAmbiente varmelHome{"VARMEL_HOME", home.caminho.string()};
  VariavelDeAmbiente travas{"QUIB01_PASTA_TRAVAS", home.caminho.string()};
  int porta = 0;
  std::unique_ptr<Processo> processo;
};

}  // namespace quib::teste
