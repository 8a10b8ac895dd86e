/*
 * Starts one program with posix_spawn, which takes argv[0] as a path with no PATH search, and
 * watches it through a pidfd. The environment is the test's own with ambiente laid over it,
 * standard input is /dev/null, and output and errors go to .saida and .erros in pasta. EsperarFim
 * polls the pidfd, which becomes readable when the child ends, then reaps it; terminou_ records
 * that, so neither a second wait nor the destructor touches the reaped pid.
 */
#include "processo_vigiado.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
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

std::string LerTudo(const std::filesystem::path& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

ProcessoVigiado::ProcessoVigiado(const std::vector<std::string>& argumentos,
                                 const std::map<std::string, std::string>& ambiente,
                                 const std::filesystem::path& pasta)
    : pasta_(pasta) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    if (!ambiente.count(var.substr(0, var.find('=')))) env.push_back(var);
  }
  for (const auto& [nome, valor] : ambiente) env.push_back(nome + "=" + valor);
  std::vector<std::string> args = argumentos;
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, (pasta / ".saida").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&acoes, STDERR_FILENO, (pasta / ".erros").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int rc = posix_spawn(&pid_, argv[0], &acoes, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&acoes);
  if (rc != 0) throw std::runtime_error("não foi possível iniciar " + argumentos[0] + ": " + std::strerror(rc));
  // A pidfd gives a descriptor that poll can wait on with a timeout, instead of polling waitpid in
  // a loop.
  pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd_ < 0) throw std::runtime_error(std::string("pidfd_open: ") + std::strerror(errno));
}

ProcessoVigiado::~ProcessoVigiado() {
  if (!terminou_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(pidfd_);
}

void ProcessoVigiado::Sinal(int sinal) { ::kill(pid_, sinal); }

std::optional<int> ProcessoVigiado::EsperarFim(std::chrono::milliseconds limite) {
  // After a reap there is nothing left to wait for, so a later call returns nullopt just like a
  // timeout.
  if (terminou_) return std::nullopt;
  pollfd fd{pidfd_, POLLIN, 0};
  const auto prazo = std::chrono::steady_clock::now() + limite;
  for (;;) {
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(prazo - std::chrono::steady_clock::now());
    // The remaining time is recomputed each pass, so an EINTR retry does not extend the deadline;
    // a past deadline becomes a zero timeout.
    const int r = ::poll(&fd, 1, static_cast<int>(std::max<long long>(0, resta.count())));
    if (r > 0) break;
    if (r == 0) return std::nullopt;
    if (errno != EINTR) return std::nullopt;
  }
  int status = 0;
  ::waitpid(pid_, &status, 0);
  terminou_ = true;
  // The raw wait status, to be read with WIFEXITED and its companions, not an exit code.
  return status;
}

std::string ProcessoVigiado::Saida() const { return LerTudo(pasta_ / ".saida"); }
std::string ProcessoVigiado::Erros() const { return LerTudo(pasta_ / ".erros"); }

}  // namespace quib::teste
