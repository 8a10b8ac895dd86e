// Endurance: the built `quib01 --headless` runs as a store's service for N minutes against a fresh
// store/office pair, every send kind on a 5-second interval, the office reached through a relay
// that is cut for 10 s every 2 minutes. A writer adds customer traffic every 3 s and a sale (two
// items, one receivable) every 6 s. Every minute: the child's resident memory and open
// descriptors, rows written at the store and rows at the office, and the log lines of the minute
// that reported a lost link. At the end the child gets SIGTERM, one `quib01 enviar` sends what is
// left, and per table the store's rows are compared with the office's, with each key once in
// each ledger. Memory and descriptors of minute 1 are the baseline. Exit 1 when rows differ.
// Meanwhile a scraper asks the status page for /metrics and / every second, as a monitor would
// (--sem-raspador: without it, to compare the rows of both runs).
//
//   bench_resistencia [--minutos N] [--sem-raspador]      (N >= 1, default 30)
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "banco_teste.h"
#include "janela_muda.h"
#include "db/bibliotecaDB.h"
#include "db/loja_atual.h"
#include "pasta_temporaria.h"
#include "plataforma/datahora.h"
#include "plataforma/janela.h"
#include "processo.h"
#include "cliente_http.h"
#include "registro_teste.h"
#include "rele_cortavel.h"
#include "sync/movimentos/chaves_sincronizacao.h"

using namespace quib;
namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

namespace {

// The cut covers phase 80 to 90 s of every 120 s cycle: 80–90 s, 200–210 s, 320–330 s and so on. A
// minute mark always has phase 0 or 60, so no sample is ever taken during a cut.
constexpr int kPeriodoCorte = 120, kInicioCorte = 80, kDuracaoCorte = 10;  // seconds; off the minute marks
// The writer takes one step every 3 s and makes a sale on every other step, which gives the 6 s
// between sales.
constexpr auto kPassoEscrita = std::chrono::seconds(3);

// The toolkit keeps its last error in globals: the writer and the main loop take turns.
std::mutex travaSql;

// The toolkit's ExecutarSQL leaves its failure text in the global UltimoErroSQL. Holding travaSql
// across the call keeps the writer thread and the main loop from overwriting each other's error.
bool Executar(Connection& c, const std::string& sql) {
  std::lock_guard<std::mutex> l(travaSql);
  auto q = CriarQuery(c);
  return ExecutarSQL(*q, sql);
}

// Returns the first column of each row as text. When AbrirSQL gives false, the result is a single
// marker line carrying the last error instead.
std::vector<std::string> Linhas(Connection& c, const std::string& sql) {
  std::lock_guard<std::mutex> l(travaSql);
  auto q = CriarQuery(c);
  std::vector<std::string> r;
  if (!AbrirSQL(*q, sql, true)) return {"<erro: " + UltimoErroSQL + ">"};
  for (q->First(); !q->Eof(); q->Next()) r.push_back(q->Fields(0).AsString());
  return r;
}

// Meant for a count(*): a one-line result is read as a number, and any other number of lines gives
// -1.
long Contar(Connection& c, const std::string& sql) {
  const auto l = Linhas(c, sql);
  return l.size() == 1 ? std::atol(l[0].c_str()) : -1;
}

// Prints the toolkit's last error next to the step that failed, then ends the run with exit code
// 1.
[[noreturn]] void Falhar(const std::string& oque) {
  std::fprintf(stderr, "%s failed: %s\n", oque.c_str(), UltimoErroSQL.c_str());
  std::exit(1);
}

// The table the program finds as <folder>/VARMEL.GDB, the folder open to the server's user.
teste::BancoDeTeste NaPasta(teste::BancoDeTeste banco) {
  // The folder is named after the database file plus ".d". Later, main removes this folder as the
  // database's parent path.
  const fs::path pasta = banco.caminho + ".d";
  fs::create_directory(pasta);
  ::chmod(pasta.c_str(), 0777);
  // caminho is updated after the move so that Conectar and the final cleanup both use the new
  // location.
  fs::rename(banco.caminho, pasta / "VARMEL.GDB");
  banco.caminho = (pasta / "VARMEL.GDB").string();
  return banco;
}

// Grid rows and the generic customer at both ends; the store's company and module rows.
void Cadastros(Connection& c, bool loja) {
  // Adds ten products, PROD001 to PROD010, with number '001', and the customer '000001'. The
  // writer's sales use PROD001, PROD002 and that customer, so these rows must exist at both ends.
  if (!Executar(c, "execute block as declare i integer = 1; begin while (i <= 10) do begin "
                   "insert into Qtda01 (CodProd, Numero, Loja2) values ('PROD' || lpad(:i, 3, '0'), '001', 100); "
                   "i = i + 1; end insert into Clie01 (CodClie, Nome) values ('000001', 'Consumidor'); end"))
    Falhar("master rows");
  // Only the store gets the company and module rows.
  if (loja && (!Executar(c, "insert into Param01 (EMPRESA) values ('Rede')") ||
               !Executar(c, "insert into Param01_Modulo (MODULO, ENTRAR) values ('X', 'S')")))
    Falhar("store parameters");
}

// CAMINHO points at the store's folder on the test server. SERVIDORLETRA and CAMINHOA point at the
// office's folder through the relay, so only the office's link is affected by the cuts.
void EscreverRegistro(teste::RegistroDeTeste& registro, const std::string& lojaPasta, const std::string& escritorioPasta,
                      const std::string& servidorEscritorio) {
  const std::string senha = teste::SenhaDeTeste();
  registro.EscreverChaveDeInstalacao({{"USER", teste::UsuarioDeTeste()},
                                      {"Quib01_SenhaSufixo", senha},
                                      {"SERVIDOR", teste::ServidorDeTeste()},
                                      {"CAMINHO", lojaPasta},
                                      {"SERVIDORLETRA", servidorEscritorio},
                                      {"CAMINHOA", escritorioPasta}});
}

// Every send kind each 5 seconds; no start-up job, no timed receive of movements.
void EscreverConfiguracao(const fs::path& home, int porta) {
  // Binary mode writes the CRLF line ends exactly as given.
  std::ofstream f(home / "Quib01.cfg", std::ios::binary);
  // Receiving and the start-up load are turned off, so the only traffic the child has is sending.
  f << "[Receber]\r\nAtivado=0\r\nCargaDiaIniPrg=0\r\n[Enviar]\r\nAtivado=1\r\nMovIniPrg=0\r\n";
  // Nine send kinds, each set to run every 00:00:05.
  for (const char* k : {"Pedi01_TpG", "Pedi01_Tp1", "Pedi01_Tp5", "Pedi01_Tp3", "Paga01DespLoja", "Paga01Deposito",
                        "Vales", "Cheq01", "Clie01Circula"})
    f << k << "=00:00:05\r\n";
  // The port of the status page, the same one the scraper asks.
  f << "[Estado]\r\nPortaEstado=" << porta << "\r\n";
}

// A monitor scraping the service: /metrics and / every second, each answer counted.
class Raspador {
 public:
  // The thread starts in the initializer list. It can safely read parar_ and the counters only
  // because thread_ is declared after them and so is built last.
  explicit Raspador(int porta)
      : thread_([this, porta] {
          while (!parar_) {
            for (const char* caminho : {"/metrics", "/"})
              (teste::Pedir(porta, "GET", caminho).status == 200 ? ok_ : falhas_)++;
            // A stop can therefore take up to about one second, plus the time of the two requests.
            std::this_thread::sleep_for(std::chrono::seconds(1));
          }
        }) {}
  // The thread is always joined before the members it uses are destroyed.
  ~Raspador() { Parar(); }
  // Calling this twice does no harm: the second call finds the thread no longer joinable.
  void Parar() {
    parar_ = true;
    if (thread_.joinable()) thread_.join();
  }
  long Ok() const { return ok_; }
  long Falhas() const { return falhas_; }

 private:
  std::atomic<bool> parar_{false};
  std::atomic<long> ok_{0}, falhas_{0};
  std::thread thread_;
};

// The store's traffic: a customer-traffic row every step, a sale with two items and a receivable
// every other step, each in one statement; only committed rows are counted.
class Escritor {
 public:
  // The thread starts in the constructor's body, after every member is built, so Rodar never sees
  // an unfinished object.
  Escritor(const teste::BancoDeTeste& loja, TDateTime data) : conexao_(loja.Conectar()), data_(data) {
    thread_ = std::thread([this] { Rodar(); });
  }
  ~Escritor() { Parar(); }
  // parar_ is set under trava_ so that the predicate of wait_for cannot miss it between its check
  // and the wait. The notify cuts the current 3 s wait short.
  void Parar() {
    {
      std::lock_guard<std::mutex> l(trava_);
      parar_ = true;
    }
    sinal_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  // The counts are worked out from what was recorded. A sale adds one order, two items and one
  // receivable; a traffic step adds one row. After ten steps the counts are 5 Pedi01, 10 Movi01, 5
  // Rece01 and 10 Clie01_Circula.
  std::map<std::string, long> Contagem() const {
    std::lock_guard<std::mutex> l(trava_);
    return {{"Pedi01", vendas_.size()}, {"Movi01", 2 * vendas_.size()}, {"Rece01", vendas_.size()},
            {"Clie01_Circula", vendedores_.size()}};
  }
  std::vector<std::string> Vendas() const {
    std::lock_guard<std::mutex> l(trava_);
    return vendas_;
  }
  std::vector<std::string> Vendedores() const {
    std::lock_guard<std::mutex> l(trava_);
    return vendedores_;
  }
  long Falhas() const { return falhas_; }

 private:
  // trava_ stays locked only while parar_ is checked and the key lists change, so readers are
  // never held up by the database.
  void Rodar() {
    const std::string data = DataSQLAspas(data_);
    std::unique_lock<std::mutex> l(trava_);
    for (int passo = 1; !parar_; ++passo) {
      l.unlock();
      char vendedor[16], pedido[16];
      // The traffic code follows the step: step 1 gives C00001.
      std::snprintf(vendedor, sizeof vendedor, "C%05d", passo);
      const bool circula = Executar(*conexao_, "insert into Clie01_Circula (Loja, Data, Vendedor, VendedorPresenca, "
                                               "QtClientes, Cod_Usr) values ('02', " + data + ", '" + vendedor +
                                                   "', 'P', 1, 7)");
      bool venda = false;
      // Even steps carry a sale. Step 2 gives order S000000001, and step 4 gives S000000002.
      if (passo % 2 == 0) {
        std::snprintf(pedido, sizeof pedido, "S%09d", passo / 2);
        const std::string p = std::string("'") + pedido + "'";
        // The order, its two items and its receivable go in one execute block, so a success
        // records the whole sale and a failure records none of it.
        venda = Executar(*conexao_,
                         "execute block as begin insert into Pedi01 (Pedido, Tipo, Data, Loja, Vendedor, Bruto, "
                         "CodForn, Operador, Obs) values (" + p + ", '1', " + data + ", '02', '000101', 20.5, "
                         "'000001', 7, 'venda'); insert into Movi01 (Pedido, NroItem, Loja, Dta_Ped, CodProd, Numero, "
                         "Tipo, Preco, Qtdade, Vl_Bc) values (" + p + ", 1, '02', " + data + ", 'PROD001', '001', '1', "
                         "10.25, 1, 10.25); insert into Movi01 (Pedido, NroItem, Loja, Dta_Ped, CodProd, Numero, Tipo, "
                         "Preco, Qtdade, Vl_Bc) values (" + p + ", 2, '02', " + data + ", 'PROD002', '001', '1', 10.25, "
                         "1, 10.25); insert into Rece01 (Pedido, Parcela, Loja, CodClie, Data, Vl_Devi) values (" + p +
                         ", '001', '02', '000001', " + data + ", 20.5); end");
        // A failure is only counted. Its key is not recorded, so it is never expected at either
        // end.
        if (!venda) ++falhas_;
      }
      if (!circula) ++falhas_;
      l.lock();
      // Keys are recorded only on success, so Contagem and the ledger keys match the rows the
      // store received.
      if (circula) vendedores_.push_back(vendedor);
      if (venda) vendas_.push_back(pedido);
      // The wait lasts up to 3 s and ends early once parar_ is set. The lock is held again when
      // the loop checks parar_.
      sinal_.wait_for(l, kPassoEscrita, [this] { return parar_; });
    }
  }

  std::unique_ptr<Connection> conexao_;
  TDateTime data_;
  mutable std::mutex trava_;
  std::condition_variable sinal_;
  bool parar_ = false;
  std::vector<std::string> vendas_, vendedores_;
  std::atomic<long> falhas_{0};
  std::thread thread_;
};

// Reads the VmRSS line of /proc/<pid>/status; atol skips the spaces after the label. Gives -1 if
// the process is gone or the line is missing.
long Residente(pid_t pid) {  // kB
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  for (std::string linha; std::getline(f, linha);)
    if (linha.rfind("VmRSS:", 0) == 0) return std::atol(linha.c_str() + 6);
  return -1;
}

// What each open descriptor points at (a file, "socket:[inode]", "anon_inode:[eventfd]", ...).
std::vector<std::string> Descritores(pid_t pid) {
  std::error_code ec;
  std::vector<std::string> r;
  // The error_code forms mean a process that has already ended stops the listing instead of
  // throwing.
  for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), fim; !ec && it != fim; it.increment(ec)) {
    std::error_code e;
    // A link that cannot be read is shown as "?" and still counts as one descriptor.
    const fs::path alvo = fs::read_symlink(it->path(), e);
    r.push_back(it->path().filename().string() + " -> " + (e ? "?" : alvo.string()));
  }
  return r;
}

// The whole lines of `texto` from `desde` on; `desde` moves past the last of them.
std::vector<std::string> LinhasNovas(const std::string& texto, size_t& desde) {
  std::vector<std::string> r;
  // A last piece without '\n' is left for the next call. With "a\nb\nc" and desde 0, the call
  // returns "a" and "b" and leaves desde at 4.
  for (size_t fim; (fim = texto.find('\n', desde)) != std::string::npos; desde = fim + 1)
    r.push_back(texto.substr(desde, fim - desde));
  return r;
}

bool LinkPerdido(std::string linha) {
  // Each byte goes through unsigned char so that bytes above 127, as in UTF-8 text, are a valid
  // input to tolower.
  std::transform(linha.begin(), linha.end(), linha.begin(), [](unsigned char c) { return std::tolower(c); });
  // The line is a match if any of these words appears anywhere in it, in any case.
  for (const char* s : {"connection", "network", "conex", "socket", "unavailable", "shutdown"})
    if (linha.find(s) != std::string::npos) return true;
  return false;
}

// Each expected key exactly once in the ledger of the side.
bool ConferirLedger(Connection& c, const std::string& tabela, std::vector<std::string> esperadas, const char* lado) {
  // The expected keys are sorted so they can be compared element by element with the keys, which
  // the select returns in order.
  std::sort(esperadas.begin(), esperadas.end());
  const auto chaves = Linhas(c, "select ChaveAndValue from Ac_SincronizacaoDeDados where Tabela = " +
                                    TextoSQLAspas(tabela) + " order by 1");
  // Equal vectors mean each expected key is there exactly once: a duplicate, a missing key or an
  // extra key changes the size or an element.
  const bool igual = chaves == esperadas;
  std::printf("  ledger %-6s %-15s %5zu keys, expected %5zu: %s\n", lado, tabela.c_str(), chaves.size(),
              esperadas.size(), igual ? "each once" : "DIFFERENT");
  if (!igual) {
    std::vector<std::string> faltam, sobram;
    // set_difference needs both lists sorted. Up to five keys are shown each way.
    std::set_difference(esperadas.begin(), esperadas.end(), chaves.begin(), chaves.end(), std::back_inserter(faltam));
    std::set_difference(chaves.begin(), chaves.end(), esperadas.begin(), esperadas.end(), std::back_inserter(sobram));
    for (size_t i = 0; i < faltam.size() && i < 5; ++i) std::printf("    missing %s\n", faltam[i].c_str());
    for (size_t i = 0; i < sobram.size() && i < 5; ++i) std::printf("    extra   %s\n", sobram[i].c_str());
  }
  return igual;
}

int Uso() {
  // Exit code 2 tells bad usage apart from exit code 1, which means the rows differ.
  std::fprintf(stderr, "usage: bench_resistencia [--minutos N] [--sem-raspador]   (N >= 1, default 30)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Line buffering makes each minute's row appear at once, even when stdout is a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  int minutos = 30;
  bool raspar = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--sem-raspador") {
      raspar = false;
      continue;
    }
    // An unknown argument, or --minutos with no value after it, stops the run with the usage text.
    if (a != "--minutos" || i + 1 >= argc) return Uso();
    const std::string n = argv[++i];
    char* fim = nullptr;
    const long v = std::strtol(n.c_str(), &fim, 10);
    // The whole text must be a number from 1 to 1440, the minutes in a day.
    if (n.empty() || *fim != '\0' || v < 1 || v > 24 * 60) return Uso();
    minutos = static_cast<int>(v);
  }
  // A window that answers yes to every question, so nothing in this process waits for a person.
  DefinirJanela(std::make_shared<bench::JanelaMuda>([](const std::string&) { return true; }));
  // Store code "02", the same Loja value the writer puts in its rows and the one the keys are
  // built with.
  DefinirCodigoLoja("02");
  const TDateTime hoje = Hoje();

  const teste::BancoDeTeste loja = NaPasta(teste::NovoBancoDeTeste("resistencia-loja"));
  const teste::BancoDeTeste escritorio = NaPasta(teste::NovoBancoDeTeste("resistencia-escritorio"));
  // Declared before the connections, the writer and the child's process. Those are destroyed
  // first, so the folders are removed only after nothing is using them.
  struct Limpar {
    std::vector<fs::path> pastas;
    ~Limpar() {
      std::error_code ec;
      // The error_code form keeps remove_all from throwing inside a destructor.
      for (const auto& p : pastas) fs::remove_all(p, ec);
    }
  } limpar{{fs::path(loja.caminho).parent_path(), fs::path(escritorio.caminho).parent_path()}};
  auto cLoja = loja.Conectar();
  auto cEscritorio = escritorio.Conectar();
  Cadastros(*cLoja, true);
  Cadastros(*cEscritorio, false);

  // The relay sits in front of the test server, and only the office's link goes through it.
  teste::ReleCortavel rele(teste::HostDeTeste(), teste::PortaDeTeste());
  teste::RegistroDeTeste registro;
  EscreverRegistro(registro, fs::path(loja.caminho).parent_path().string(),
                   fs::path(escritorio.caminho).parent_path().string(), rele.Servidor());
  teste::PastaTemporaria home("resistencia_home");
  // Both variables name the home folder, where EscreverConfiguracao writes Quib01.cfg.
  teste::VariavelDeAmbiente varmelHome("VARMEL_HOME", home.caminho.string());
  teste::VariavelDeAmbiente runtime("QUIB01_PASTA_TRAVAS", home.caminho.string());
  // The same port goes into the configuration and to the scraper.
  const int porta = teste::PortaLivre();
  EscreverConfiguracao(home.caminho, porta);

  std::printf("quib01 --headless for %d minutes: sends every 5 s, link cut for %d s every %d s, traffic every 3 s, "
              "a sale every 6 s\n", minutos, kDuracaoCorte, kPeriodoCorte);
  std::printf("%4s %9s %4s %24s %24s  %s\n", "min", "RSS kB", "fds", "written Pedi/Movi/Rece/Circ",
              "office Pedi/Movi/Rece/Circ", "lost-link lines");

  const fs::path pastaServico = home.caminho / "servico";
  fs::create_directory(pastaServico);
  // The child runs with its own working folder under home.
  auto processo = std::make_unique<teste::Processo>(std::vector<std::string>{QUIB01_EXECUTAVEL, "--headless"},
                                                    std::map<std::string, std::string>{}, pastaServico);
  // The pid is taken once, for all the /proc reads that follow.
  const pid_t pid = processo->Pid();

  const std::vector<std::string> tabelas = {"Pedi01", "Movi01", "Rece01", "Clie01_Circula"};
  // Counts the four tables at the office; a count that fails shows as -1.
  auto naOffice = [&] {
    std::map<std::string, long> r;
    for (const auto& t : tabelas) r[t] = Contar(*cEscritorio, "select count(*) from " + t);
    return r;
  };
  // Always in the order Pedi01, Movi01, Rece01, Clie01_Circula. Both maps hold all four keys, so
  // at() does not throw.
  auto quatro = [&](const std::map<std::string, long>& m) {
    char t[64];
    std::snprintf(t, sizeof t, "%ld/%ld/%ld/%ld", m.at("Pedi01"), m.at("Movi01"), m.at("Rece01"), m.at("Clie01_Circula"));
    return std::string(t);
  };

  Escritor escritor(loja, hoje);
  std::optional<Raspador> raspador;
  if (raspar) raspador.emplace(porta);
  // Both the cut phases and the minute marks are measured from this moment.
  const auto inicio = Relogio::now();
  size_t lido = 0;
  long rss1 = -1, fds1 = -1, rssN = -1, fdsN = -1, fdsAntes = -1, cortes = 0, perdidasTotal = 0;
  bool morreu = false;
  std::vector<std::string> perdidas;
  // minuto moves on only when its mark has passed. The 200 ms sleep bounds how late a cut starts
  // or ends, and how late a sample is taken.
  for (int minuto = 1; minuto <= minutos && !morreu;) {
    const double t = std::chrono::duration<double>(Relogio::now() - inicio).count();
    // For example, t = 205 gives phase 85, which is inside the cut; t = 215 gives 95, which is
    // outside.
    const double fase = std::fmod(t, kPeriodoCorte);
    const bool cortar = fase >= kInicioCorte && fase < kInicioCorte + kDuracaoCorte;
    // The relay changes only at the edges of the window, so cortes counts each cut once.
    if (cortar && !rele.Cortado()) {
      rele.Cortar();
      ++cortes;
    } else if (!cortar && rele.Cortado()) {
      rele.Religar();
    }
    if (!processo->Vivo()) {
      morreu = true;
      std::printf("the child ended early at %.0f s\n", t);
      break;
    }
    if (t >= minuto * 60.0) {
      // Only the whole lines the child printed since the last mark are checked.
      for (auto& l : LinhasNovas(processo->Saida(), lido))
        if (LinkPerdido(l)) perdidas.push_back(l);
      const long rss = Residente(pid);
      const std::vector<std::string> abertos = Descritores(pid);
      const long fds = static_cast<long>(abertos.size());
      // Minute 1 is the baseline; each later minute updates the last values.
      if (minuto == 1) rss1 = rss, fds1 = fds;
      rssN = rss, fdsN = fds;
      std::printf("%4d %9ld %4ld %24s %24s  %zu\n", minuto, rss, fds, quatro(escritor.Contagem()).c_str(),
                  quatro(naOffice()).c_str(), perdidas.size());
      // The first three matching lines are shown, and the rest only as a count.
      for (size_t i = 0; i < perdidas.size() && i < 3; ++i) std::printf("       | %s\n", perdidas[i].c_str());
      if (perdidas.size() > 3) std::printf("       | ... and %zu more\n", perdidas.size() - 3);
      // A change in the descriptors shows which ones.
      if (minuto > 1 && fds != fdsAntes)
        for (const auto& d : abertos) std::printf("       fd %s\n", d.c_str());
      // Kept so the next minute can tell whether the number of descriptors changed.
      fdsAntes = fds;
      perdidasTotal += perdidas.size();
      perdidas.clear();
      ++minuto;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }

  // The writer stops first, so no row is added after the final send.
  escritor.Parar();
  if (raspador) {
    raspador->Parar();
    std::printf("scraper: %ld answers of /metrics and / , %ld failed\n", raspador->Ok(), raspador->Falhas());
  } else {
    std::printf("scraper: off\n");
  }
  // The link is restored so that the shutdown and the final send can reach the office.
  rele.Religar();
  // A child that already ended only has its status collected. A live one gets SIGTERM and up to
  // 120 s to exit.
  const int status = morreu ? processo->AguardarFim(std::chrono::seconds(1))
                            : processo->Sinalizar(SIGTERM, std::chrono::seconds(120));
  std::printf("SIGTERM: exit code %d%s\n", status, status == 0 ? "" : "  (not 0)");
  // Destroying the Processo here means the service is gone before the one-shot send runs.
  processo.reset();
  const teste::Resultado envio =
      teste::Rodar({QUIB01_EXECUTAVEL, "enviar", "--todas-as-datas", "--tipos", "1,13"}, {}, home.caminho);
  std::printf("last `quib01 enviar`: exit code %d\n", envio.status);
  if (envio.status != 0) std::printf("%s\n%s\n", envio.saida.c_str(), envio.erros.c_str());

  std::printf("link cuts: %ld; log lines reporting a lost link: %ld; writer failures: %ld\n", cortes, perdidasTotal,
              escritor.Falhas());
  const auto escritos = escritor.Contagem();
  const auto office = naOffice();
  bool iguais = true;
  for (const auto& t : tabelas) {
    const long naLoja = Contar(*cLoja, "select count(*) from " + t);
    // A table is equal only when the store and the office both hold exactly the rows the writer
    // recorded.
    const bool ok = naLoja == escritos.at(t) && office.at(t) == escritos.at(t);
    iguais = iguais && ok;
    std::printf("  %-15s written %5ld  at the store %5ld  at the office %5ld: %s\n", t.c_str(), escritos.at(t), naLoja,
                office.at(t), ok ? "equal" : "DIFFERENT");
  }
  // Indexed by the bool: [1] holds the store's keys and [0] the office's.
  std::vector<std::string> pedidos[2], receber[2], circula[2];
  for (bool ladoLoja : {true, false}) {
    for (const auto& p : escritor.Vendas()) {
      // The key builders take the side, so the same order gives each ledger its own key.
      pedidos[ladoLoja].push_back(ChaveSincPedi01(ladoLoja, p));
      receber[ladoLoja].push_back(ChaveSincRece01(ladoLoja, p, "001"));
    }
    // Store "02" and today's date, the same values the writer used for these rows.
    for (const auto& v : escritor.Vendedores()) circula[ladoLoja].push_back(ChaveSincClie01Circula(ladoLoja, "02", v, hoje));
  }
  for (bool ladoLoja : {true, false}) {
    Connection& c = ladoLoja ? *cLoja : *cEscritorio;
    const char* lado = ladoLoja ? "store" : "office";
    // The check comes before "&& iguais", so every ledger is checked and printed even after one
    // has differed.
    iguais = ConferirLedger(c, "Pedi01", pedidos[ladoLoja], lado) && iguais;
    iguais = ConferirLedger(c, "Rece01", receber[ladoLoja], lado) && iguais;
    iguais = ConferirLedger(c, "Clie01_Circula", circula[ladoLoja], lado) && iguais;
  }
  auto crescimento = [](const char* nome, long a, long b, long folga) {
    // A rise larger than the slack is reported as "grew"; it does not change the exit code.
    std::printf("%s minute 1 -> last: %ld -> %ld (%+ld): %s\n", nome, a, b, b - a, b - a > folga ? "grew" : "flat");
  };
  // The slack is the larger of 2048 kB and 5% of the baseline: a 60000 kB baseline allows 3000 kB.
  crescimento("RSS kB", rss1, rssN, std::max(2048L, rss1 / 20));
  crescimento("descriptors", fds1, fdsN, 2);
  std::printf("%s\n", iguais && !morreu ? "rows equal" : "ROWS DIFFER");
  // Exit 0 needs every count and ledger equal and a child that lived to the end.
  return iguais && !morreu ? 0 : 1;
}
