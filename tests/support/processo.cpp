/*
 * Starts child programs with posix_spawnp and tracks them by pid. Processo keeps one running until
 * AguardarFim reaps it or the destructor kills it, while Rodar waits for its child to finish and
 * returns the captured output. When a folder is given, the child's standard output and errors go
 * to the files .saida and .erros in it, truncated at each start and read back whole on request.
 */
#include "processo.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace quib::teste {
namespace {

// The pointers aim into the strings of textos, which must outlive the returned vector and stay
// unchanged; hence the callers copy their const arguments first.
std::vector<char*> Ponteiros(std::vector<std::string>& textos) {
  std::vector<char*> p;
  for (auto& t : textos) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

std::string LerTudo(const std::filesystem::path& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Acoes {
  posix_spawn_file_actions_t a;
  Acoes() { posix_spawn_file_actions_init(&a); }
  ~Acoes() { posix_spawn_file_actions_destroy(&a); }
};

// The environment of the tests with `ambiente` over it.
std::vector<std::string> Ambiente(const std::map<std::string, std::string>& ambiente) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    // An inherited variable whose name is a key of ambiente is dropped so the appended value
    // replaces it: with HOME=/root inherited and {HOME, /x} given, only HOME=/x reaches the child.
    if (!ambiente.count(var.substr(0, var.find('=')))) env.push_back(var);
  }
  for (const auto& [nome, valor] : ambiente) env.push_back(nome + "=" + valor);
  return env;
}

std::filesystem::path ArquivoDeSaida(const std::filesystem::path& pasta) { return pasta / ".saida"; }
std::filesystem::path ArquivoDeErros(const std::filesystem::path& pasta) { return pasta / ".erros"; }

// Started with no standard input and its output and errors in files of `pasta`.
pid_t IniciarComArquivos(const std::vector<std::string>& argumentos, const std::map<std::string, std::string>& ambiente,
                         const std::filesystem::path& pasta) {
  std::vector<std::string> args = argumentos, env = Ambiente(ambiente);
  std::vector<char*> argv = Ponteiros(args), envp = Ponteiros(env);
  Acoes acoes;
  posix_spawn_file_actions_addopen(&acoes.a, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&acoes.a, STDOUT_FILENO, ArquivoDeSaida(pasta).c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&acoes.a, STDERR_FILENO, ArquivoDeErros(pasta).c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // posix_spawnp looks the program up on PATH and returns an error number rather than setting
  // errno, hence strerror(rc).
  const int rc = posix_spawnp(&pid, argv[0], &acoes.a, nullptr, argv.data(), envp.data());
  if (rc != 0) throw std::runtime_error("não foi possível iniciar " + argumentos[0] + ": " + std::strerror(rc));
  return pid;
}

}  // namespace

Processo::Processo(const std::vector<std::string>& argumentos, int saida) {
  std::vector<std::string> args = argumentos;
  std::vector<char*> argv = Ponteiros(args);
  Acoes acoes;
  // The child keeps the test's standard input and environment; with saida its output is duplicated
  // onto that descriptor.
  if (saida >= 0) posix_spawn_file_actions_adddup2(&acoes.a, saida, STDOUT_FILENO);
  if (posix_spawnp(&pid_, argv[0], &acoes.a, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("não foi possível iniciar " + argumentos[0]);
}

Processo::Processo(const std::vector<std::string>& argumentos, const std::map<std::string, std::string>& ambiente,
                   const std::filesystem::path& pasta)
    : pid_(IniciarComArquivos(argumentos, ambiente, pasta)), pasta_(pasta) {}

std::string Processo::Saida() const { return pasta_.empty() ? "" : LerTudo(ArquivoDeSaida(pasta_)); }
std::string Processo::Erros() const { return pasta_.empty() ? "" : LerTudo(ArquivoDeErros(pasta_)); }

Processo::~Processo() {
  if (pid_ < 0) return;
  // pid_ is -1 once AguardarFim has reaped the child, so only an unreaped child is killed here.
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

bool Processo::Vivo() const { return waitpid(pid_, nullptr, WNOHANG) == 0; }

int Processo::Sinalizar(int sinal, std::chrono::seconds limite) {
  if (pid_ < 0) return -1;
  kill(pid_, sinal);
  return AguardarFim(limite);
}

bool Processo::SinalPendente(int sinal) const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  // Signal n is bit n-1 of the hexadecimal masks: SIGTERM, 15, is bit 14, 0x4000. Both the
  // thread's pending set and the process-wide one are checked, and both prefixes are seven
  // characters long.
  const unsigned long long bit = 1ull << (sinal - 1);
  for (std::string linha; std::getline(status, linha);)
    if (linha.rfind("SigPnd:", 0) == 0 || linha.rfind("ShdPnd:", 0) == 0)
      if (std::stoull(linha.substr(7), nullptr, 16) & bit) return true;
  return false;
}

int Processo::AguardarFim(std::chrono::seconds limite) {
  if (pid_ < 0) return -1;
  const auto fim = std::chrono::steady_clock::now() + limite;
  int status = 0;
  for (;;) {
    // Polled every 20 ms; on timeout pid_ stays set, so the destructor still kills and reaps the
    // child.
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) break;
    if (r < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() > fim) return -1;
    usleep(20 * 1000);
  }
  pid_ = -1;  // reaped
  // A death by a signal gives -1, but the child is reaped all the same.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Resultado Rodar(const std::vector<std::string>& argumentos, const std::map<std::string, std::string>& ambiente,
                const std::filesystem::path& pasta) {
  const pid_t pid = IniciarComArquivos(argumentos, ambiente, pasta);
  int status = 0;
  // Blocks until the child ends, retrying only when a signal interrupts the wait.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  Resultado r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.saida = LerTudo(ArquivoDeSaida(pasta));
  r.erros = LerTudo(ArquivoDeErros(pasta));
  // The capture files are removed so the folder is left as it was.
  std::filesystem::remove(ArquivoDeSaida(pasta));
  std::filesystem::remove(ArquivoDeErros(pasta));
  return r;
}

}  // namespace quib::teste
