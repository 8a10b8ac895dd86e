#include "plataforma/trava_da_loja.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "plataforma/texto.h"

namespace quib {
namespace {

// FNV-1a: a stable name, not a secret.
std::uint64_t Fnv1a(const std::string& texto) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : texto) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string ServidorNormalizado(const std::string& servidor) {
  const std::string s = Minusculas(Aparar(servidor));
  if (s.empty() || s == "localhost" || s == "127.0.0.1" || s == "::1") return "localhost";
  return s;
}

std::string UsuarioAtual() {
  const uid_t uid = ::geteuid();
  passwd registro{};
  passwd* achado = nullptr;
  char buffer[1024];
  if (::getpwuid_r(uid, &registro, buffer, sizeof buffer, &achado) == 0 && achado && achado->pw_name)
    return achado->pw_name;
  return std::to_string(uid);
}

// What another user's copy wrote is shown to the operator: digits for the pid, a plain name.
OcupanteDaTrava LerOcupante(const std::string& conteudo) {
  OcupanteDaTrava ocupante;
  std::size_t i = 0;
  while (i < conteudo.size() && i < 10 && std::isdigit(static_cast<unsigned char>(conteudo[i]))) {
    ocupante.pid = ocupante.pid * 10 + (conteudo[i] - '0');
    ++i;
  }
  if (i < conteudo.size() && conteudo[i] == ' ') ++i;
  for (; i < conteudo.size() && ocupante.usuario.size() < 32; ++i) {
    const unsigned char c = static_cast<unsigned char>(conteudo[i]);
    if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') break;
    ocupante.usuario += static_cast<char>(c);
  }
  return ocupante;
}

std::string Conteudo(int fd) {
  char bytes[128];
  const ssize_t lidos = ::pread(fd, bytes, sizeof bytes, 0);
  return lidos > 0 ? std::string(bytes, static_cast<std::size_t>(lidos)) : std::string();
}

// Opens the lock file, creating it for everyone when missing. An existing file is opened without
// O_CREAT: in a sticky world-writable folder the kernel may refuse O_CREAT on another user's file.
int AbrirArquivo(const std::string& caminho, std::string& erro) {
  constexpr int kModo = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  for (int tentativa = 0; tentativa < 5; ++tentativa) {
    int fd = ::open(caminho.c_str(), kModo);
    if (fd >= 0) return fd;
    if (errno != ENOENT) break;
    fd = ::open(caminho.c_str(), kModo | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      ::fchmod(fd, 0666);  // whatever the umask: the other user's copy must be able to lock it
      return fd;
    }
    if (errno != EEXIST) break;
  }
  erro = std::strerror(errno);
  return -1;
}

}  // namespace

TravaDaLoja::~TravaDaLoja() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the flock
}

std::string TravaDaLoja::PastaPadrao() {
  if (const char* pasta = std::getenv("QUIB01_PASTA_TRAVAS"); pasta && *pasta) return pasta;
  struct stat info {};
  if (::stat("/run/lock", &info) == 0 && S_ISDIR(info.st_mode)) return "/run/lock";
  return "/var/lock";
}

std::string TravaDaLoja::NomeDoArquivo(const std::string& loja, const std::string& servidor,
                                       const std::string& banco) {
  // The code shows in the name for whoever lists the folder; the hash tells the stores apart, so
  // a code too long for a file name still gives a name.
  std::string codigo;
  for (unsigned char c : loja.substr(0, 8)) {
    if (std::isalnum(c)) {
      codigo += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      codigo += hex;
    }
  }
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(Fnv1a(loja + '\n' + ServidorNormalizado(servidor) + '\n' + banco)));
  return "quib01-" + codigo + "-" + hash + ".lock";
}

TravaDaLoja::Resultado TravaDaLoja::Adquirir(const std::string& caminho) {
  if (fd_ >= 0) return Resultado::Adquirida;
  erro_.clear();
  ocupante_ = {};
  int fd = AbrirArquivo(caminho, erro_);
  if (fd < 0) return Resultado::Falhou;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
    erro_ = "não é um arquivo comum";
    ::close(fd);
    return Resultado::Falhou;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool ocupada = errno == EWOULDBLOCK;
    if (!ocupada) erro_ = std::strerror(errno);
    // The holder writes its name just after locking: give it a moment.
    for (int i = 0; ocupada && i < 20 && ocupante_.pid == 0; ++i) {
      ocupante_ = LerOcupante(Conteudo(fd));
      if (ocupante_.pid == 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ::close(fd);
    return ocupada ? Resultado::Ocupada : Resultado::Falhou;
  }
  const std::string eu = std::to_string(::getpid()) + " " + UsuarioAtual() + "\n";
  // Without the note the lock still holds; a refused copy then names no pid.
  [[maybe_unused]] const bool anotado =
      ::ftruncate(fd, 0) == 0 && ::pwrite(fd, eu.data(), eu.size(), 0) == static_cast<ssize_t>(eu.size());
  fd_ = fd;
  return Resultado::Adquirida;
}

}  // namespace quib
