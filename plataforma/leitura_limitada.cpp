/*
 * Reads a whole regular file up to a byte cap. The descriptor is opened without blocking and
 * checked with fstat before anything is read. The buffer grows at most to the cap plus one byte,
 * so a file that outgrows the cap, even while being read, is caught without holding more than
 * that.
 */
#include "plataforma/leitura_limitada.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

namespace quib {
namespace {

struct Descritor {
  int fd;
  ~Descritor() {
    if (fd >= 0) ::close(fd);
  }
};

ErroLeitura ErroDoSistema() { return ErroLeitura(std::strerror(errno)); }

}  // namespace

std::string TextoTamanho(std::size_t bytes) {
  // Only exact whole megabytes use the MB form. 16 << 20 gives "16 MB", while 1.5 MB is written
  // out in bytes.
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

std::optional<std::string> LerArquivoLimitado(const std::string& caminho, std::size_t limite) {
  if (caminho.find('\0') != std::string::npos) throw ErroLeitura("o caminho contém um caractere nulo");
  // Non-blocking open: opening a FIFO with no writer must not wait.
  Descritor arquivo{::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (arquivo.fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw ErroDoSistema();
  }
  struct stat estado {};
  if (::fstat(arquivo.fd, &estado) != 0) throw ErroDoSistema();
  if (!S_ISREG(estado.st_mode)) throw ErroLeitura("não é um arquivo comum");
  auto grandeDemais = [limite] { return ErroLeitura("o arquivo passa de " + TextoTamanho(limite)); };
  if (static_cast<std::size_t>(estado.st_size) > limite) throw grandeDemais();

  std::string bytes;
  // The spare byte means a file still at its stat size needs one more read, returning 0, to
  // finish. A file that grew fills that byte and triggers the growth check.
  bytes.resize(static_cast<std::size_t>(estado.st_size) + 1);
  std::size_t lidos = 0;
  for (;;) {
    if (lidos == bytes.size()) {
      // The file grew while being read: at most one byte past the cap is ever kept.
      if (bytes.size() > limite) throw grandeDemais();
      // The buffer doubles plus 4096 but never goes past limite + 1. That one extra byte is enough
      // to prove the file passed the cap.
      bytes.resize(std::min(limite + 1, bytes.size() * 2 + 4096));
    }
    ssize_t n = ::read(arquivo.fd, bytes.data() + lidos, bytes.size() - lidos);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw ErroDoSistema();
    }
    if (n == 0) break;
    lidos += static_cast<std::size_t>(n);
  }
  if (lidos > limite) throw grandeDemais();
  bytes.resize(lidos);
  return bytes;
}

}  // namespace quib
