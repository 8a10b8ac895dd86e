// The service's status: `quib01 estado` (table of exit codes and JSON fields), the page, the JSON
// and the metrics served while it sends, bad HTTP input that must not stop it, the log file.
#include <nlohmann/json.hpp>

#include <signal.h>

#include "servico_estado_teste.h"

namespace quib {
namespace {

using nlohmann::json;
using teste::ExecutarSql;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The empty subclass gives these tests their own suite name on the shared fixture from
// servico_estado_teste.h.
class EstadoServicoTest : public teste::ServicoEstadoTeste {};

// A parse error becomes a non-fatal failure that prints the text. The empty object returned lets
// the caller go on to its next check.
json Json(const std::string& texto) {
  try {
    return json::parse(texto);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what() << "\n" << texto;
    return json::object();
  }
}

// Finds the entry of the "tipos" array whose "tipo" equals the given number. When none matches, a
// reference to a static empty object is returned, so the reference stays valid and a following
// at() throws instead of reading freed memory.
const json& Tipo(const json& estado, int tipo) {
  static const json nenhum = json::object();
  for (const auto& t : estado.at("tipos"))
    if (t.at("tipo") == tipo) return t;
  return nenhum;
}

// Each case prepares the store, runs `quib01 estado` with its options and checks the exit status,
// then the output.
TEST_F(EstadoServicoTest, ComandoEstadoCodigosDeSaidaECamposDoJson) {
  const struct {
    const char* nome;
    std::function<void(EstadoServicoTest&)> preparar;
    std::vector<std::string> opcoes;
    // The expected exit code: 0 when up to date, 1 when late or the state file is unreadable, 2
    // for an unknown option, as the cases below show.
    int status;
    std::function<void(const teste::Resultado&)> conferir;
  } casos[] = {
      {"em dia, sem escritório",
       [](EstadoServicoTest&) {}, {"--json", "--sem-escritorio"}, 0,
       [](const teste::Resultado& r) {
         const json j = Json(r.saida);
         EXPECT_EQ(j.at("versaoEsquema"), 1);
         EXPECT_EQ(j.at("loja"), "02");  // the store code as text
         EXPECT_EQ(j.at("emDia"), true);
         EXPECT_EQ(j.at("resumo"), "Em dia");
         // With --sem-escritorio the office is not tried, so accessibility is null rather than
         // false.
         EXPECT_TRUE(j.at("escritorioAcessivel").is_null());
         EXPECT_EQ(j.at("emExecucao"), false);
         EXPECT_EQ(Tipo(j, 13).at("pendentes"), 0);
         EXPECT_TRUE(j.at("falhas").empty());
       }},
      {"com escritório: acessível e a diferença de relógio",
       [](EstadoServicoTest&) {}, {"--json"}, 0,
       [](const teste::Resultado& r) {
         const json j = Json(r.saida);
         EXPECT_EQ(j.at("escritorioAcessivel"), true);
         ASSERT_TRUE(j.at("diferencaRelogioSegundos").is_number()) << r.saida;
         EXPECT_LE(std::abs(j.at("diferencaRelogioSegundos").get<double>()), 5);  // one server here
       }},
      {"pendentes nunca enviados: atrasado",
       [](EstadoServicoTest& t) { t.Circula(*t.loja, "current_date - 1", "V1"); }, {"--json", "--sem-escritorio"}, 1,
       [](const teste::Resultado& r) {
         const json j = Json(r.saida);
         EXPECT_EQ(j.at("emDia"), false);
         EXPECT_EQ(Tipo(j, 13).at("pendentes"), 1);
         EXPECT_EQ(Tipo(j, 13).at("atrasado"), true);
         EXPECT_NE(j.at("resumo").get<std::string>().find("1 pendentes, nenhum envio registrado"), std::string::npos);
       }},
      {"tabela legível", [](EstadoServicoTest&) {}, {"--sem-escritorio"}, 0,
       [](const teste::Resultado& r) {
         EXPECT_NE(r.saida.find("Loja 02"), std::string::npos) << r.saida;
         EXPECT_NE(r.saida.find("\nEm dia\n"), std::string::npos) << r.saida;
         EXPECT_NE(r.saida.find("Circulação de clientes"), std::string::npos) << r.saida;
         EXPECT_EQ(r.saida.find("] - "), std::string::npos) << "log lines belong on standard error";
       }},
      {"arquivo de estado estragado",
       [](EstadoServicoTest& t) { teste::EscreverArquivo((t.home.caminho / "Log/Quib01.estado.json").string(), "{\"vers"); },
       {"--json", "--sem-escritorio"}, 1,
       [](const teste::Resultado& r) {
         const json j = Json(r.saida);
         ASSERT_EQ(j.at("problemas").size(), 1u) << r.saida;
         EXPECT_NE(j.at("problemas")[0].get<std::string>().find("ilegível"), std::string::npos);
       }},
      {"opção desconhecida", [](EstadoServicoTest&) {}, {"--todos"}, 2,
       [](const teste::Resultado& r) { EXPECT_NE(r.erros.find("opção desconhecida: --todos"), std::string::npos); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    std::error_code ec;
    // Each case starts with no state file and an empty traffic table, so one case's leftovers
    // cannot shape the next.
    fs::remove(home.caminho / "Log/Quib01.estado.json", ec);
    ExecutarSql(*loja, "delete from Clie01_Circula");
    c.preparar(*this);
    const teste::Resultado r = Estado(c.opcoes);
    // On a wrong status, the `pendentes --json` output is printed as well, to show what the store
    // held.
    EXPECT_EQ(r.status, c.status) << r.saida << r.erros
                                  << teste::Rodar({QUIB01_EXECUTAVEL, "pendentes", "--json"}, {}, home.caminho).saida;
    c.conferir(r);
  }
}

TEST_F(EstadoServicoTest, ServicoMostraOEnvioNaPaginaNoJsonENasMetricas) {
  Circula(*loja, "current_date - 1", "V1");
  ASSERT_NO_FATAL_FAILURE(IniciarServico());
  // Waits up to 120 s until the office holds the one row from yesterday.
  ASSERT_TRUE(teste::AguardarAte([&] { return EnviadosAoEscritorio() == 1; }, 120s)) << Saida();
  json j;
  ASSERT_TRUE(teste::AguardarAte(
      [&] {
        // Polls the JSON until emDia is true. `j` keeps the last answer for the failure message,
        // and value() with a default tolerates a missing key.
        j = Json(teste::Pedir(porta, "GET", "/estado.json").corpo);
        return j.value("emDia", false);
      },
      60s))
      << j.dump(2) << Saida();
  EXPECT_EQ(j.at("emExecucao"), true);
  EXPECT_EQ(j.at("escritorioAcessivel"), true);
  EXPECT_TRUE(Tipo(j, 13).at("ultimoEnvio").is_string());
  // `rfind(text, 0) == 0` is a starts-with test on the summary.
  EXPECT_EQ(j.at("resumo").get<std::string>().rfind("Em dia — último envio ", 0), 0u) << j.dump(2);

  const teste::RespostaHttp pagina = teste::Pedir(porta, "GET", "/");
  EXPECT_EQ(pagina.status, 200);
  EXPECT_NE(pagina.cabecalhos.find("text/html; charset=utf-8"), std::string::npos);
  EXPECT_NE(pagina.corpo.find("Em dia"), std::string::npos);
  EXPECT_NE(pagina.corpo.find("http-equiv=\"refresh\""), std::string::npos);
  EXPECT_NE(pagina.corpo.find("1 unidade e 1 linha enviada ao escritório"), std::string::npos) << pagina.corpo;

  // The metrics through the Prometheus client's own parser.
  const teste::RespostaHttp metricas = teste::Pedir(porta, "GET", "/metrics");
  ASSERT_EQ(metricas.status, 200);
  const std::string arquivo = (home.caminho / "metricas.txt").string();
  // The metrics go through a file to the Python parser. Each sample is printed as name,
  // comma-joined sorted labels and float value, so the strings below match whole samples.
  teste::EscreverArquivo(arquivo, metricas.corpo);
  const teste::Resultado p = teste::Rodar(
      {"/usr/bin/python3", "-c",
       "import sys\n"
       "from prometheus_client.parser import text_string_to_metric_families\n"
       "for f in text_string_to_metric_families(open(sys.argv[1]).read()):\n"
       "  for s in f.samples:\n"
       "    print(s.name, ','.join(k+'='+v for k,v in sorted(s.labels.items())), s.value)\n",
       arquivo},
      {}, home.caminho);
  ASSERT_EQ(p.status, 0) << p.erros << metricas.corpo;
  for (const char* amostra : {"quib01_em_dia loja=02 1.0", "quib01_escritorio_acessivel loja=02 1.0",
                              "quib01_pendentes loja=02,nome=Circulação de clientes,tipo=13 0.0",
                              "quib01_execucoes_total loja=02,resultado=ok,tipo=13 1.0",
                              "quib01_linhas_total loja=02,tipo=13 1.0", "quib01_unidades_recusadas loja=02 0.0",
                              "quib01_ultimo_envio_timestamp_seconds loja=02,tipo=13 "})
    EXPECT_NE(p.saida.find(amostra), std::string::npos) << amostra << "\n" << p.saida;

  // The estado command beside the running service.
  const teste::Resultado r = Estado({"--json", "--sem-escritorio"});
  EXPECT_EQ(r.status, 0) << r.saida << r.erros;
  // The command run beside the live service sees it as running.
  EXPECT_EQ(Json(r.saida).value("emExecucao", false), true);

  // SIGTERM must end the service with status 0 within 60 s.
  EXPECT_EQ(processo->Sinalizar(SIGTERM, 60s), 0) << Saida();
  // Every log line also went to the day's file, with its level, and the run's start and end.
  std::string log;
  // All daily files are joined, whatever their date in the name.
  for (const auto& e : fs::directory_iterator(home.caminho / "Log"))
    if (e.path().filename().string().rfind("Quib01-", 0) == 0) log += teste::LerArquivo(e.path().string());
  EXPECT_NE(log.find(" INFO Quib01 "), std::string::npos) << log;
  EXPECT_NE(log.find("iniciado sem janela"), std::string::npos) << log;
  EXPECT_NE(log.find(": 1 unidade e 1 linha enviada ao escritório"), std::string::npos)
      << log;
  EXPECT_NE(log.find("INFO Quib01 encerrado"), std::string::npos) << log;
}

TEST_F(EstadoServicoTest, EntradasRuinsNaoParamOServicoNemOEnvio) {
  ASSERT_NO_FATAL_FAILURE(IniciarServico());
  const struct {
    const char* metodo;
    const char* caminho;
    int status;
  } casos[] = {{"GET", "/nada", 404}, {"POST", "/", 405}, {"DELETE", "/metrics", 405}, {"PUT", "/estado.json", 405},
               {"HEAD", "/", 200}, {"GET", "/estado.json?x=1", 200}};
  for (const auto& c : casos) {
    const teste::RespostaHttp r = teste::Pedir(porta, c.metodo, c.caminho);
    EXPECT_EQ(r.status, c.status) << c.metodo << " " << c.caminho;
    if (c.status == 405) {
      EXPECT_NE(r.cabecalhos.find("Allow: GET, HEAD"), std::string::npos) << r.cabecalhos;
    }
    if (std::string(c.metodo) == "HEAD") {
      EXPECT_EQ(r.corpo, "");
    }
  }
  // A request line of 1 MB: the connection is cut, the service answers the next one.
  const std::string enorme = "GET /" + std::string(1 << 20, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n";
  EXPECT_EQ(teste::Trocar(porta, enorme).find("200 OK"), std::string::npos);
  EXPECT_EQ(teste::Pedir(porta, "GET", "/estado.json").status, 200);

  // 500 idle connections while a row arrives: it is still sent, and the open descriptors stay bounded.
  std::vector<int> ociosas;
  for (int i = 0; i < 500; ++i)
    if (const int s = teste::ConectarNaPorta(porta); s >= 0) ociosas.push_back(s);
  Circula(*loja, "current_date", "V2");
  ASSERT_TRUE(teste::AguardarAte([&] { return EnviadosAoEscritorio() == 1 || !processo->Vivo(); }, 120s)) << Saida();
  size_t descritores = 0;
  // Counts the entries of /proc/<pid>/fd. Staying under 150 with 500 idle clients shows the
  // service does not hold one descriptor for each of them.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/" + std::to_string(processo->Pid()) + "/fd"))
    ++descritores;
  EXPECT_LT(descritores, 150u);
  for (int s : ociosas) ::close(s);
  // Once the idle sockets are closed, the page must answer again within 60 s.
  ASSERT_TRUE(teste::AguardarAte([&] { return teste::Pedir(porta, "GET", "/estado.json").status == 200; }, 60s));
  EXPECT_TRUE(processo->Vivo());
}

TEST_F(EstadoServicoTest, PortaOcupadaUmaLinhaEOServicoSegue) {
  // Binds and listens on the status port on loopback before the service starts, so the service
  // finds the port taken.
  const int ocupante = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(porta));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(ocupante, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(ocupante, 1), 0);
  Circula(*loja, "current_date - 1", "V1");
  const int saida = ::open((home.caminho / "saida.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The service writes its output to saida.txt; the local copy of the descriptor is closed right
  // after the process is created.
  processo = std::make_unique<teste::Processo>(std::vector<std::string>{QUIB01_EXECUTAVEL, "--headless"}, saida);
  ::close(saida);
  ASSERT_TRUE(teste::AguardarAte([&] { return EnviadosAoEscritorio() == 1 || !processo->Vivo(); }, 120s)) << Saida();
  EXPECT_TRUE(processo->Vivo());
  const std::string s = Saida();
  size_t linhas = 0;
  // The busy-port notice must appear exactly once, while the send still goes through.
  for (size_t p = s.find("Página de estado desligada"); p != std::string::npos; p = s.find("Página de estado desligada", p + 1))
    ++linhas;
  EXPECT_EQ(linhas, 1u) << s;
  ::close(ocupante);
}

}  // namespace
}  // namespace quib
