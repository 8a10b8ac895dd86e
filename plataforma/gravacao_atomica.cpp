#include "plataforma/gravacao_atomica.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "plataforma/ao_sair.h"

namespace quib {
namespace {

namespace fs = std::filesystem;

class Descritor {
 public:
  explicit Descritor(int fd) : fd_(fd) {}
  ~Descritor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descritor(const Descritor&) = delete;
  Descritor& operator=(const Descritor&) = delete;
  int fd() const { return fd_; }
  // The close's own error counts: some file systems report a failed write only there.
  bool Fechar() {
    const int f = fd_;
    fd_ = -1;
    return ::close(f) == 0;
  }

 private:
  int fd_;
};

void EscreverTudo(int fd, const std::string& bytes) {
  for (size_t escritos = 0; escritos < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + escritos, bytes.size() - escritos);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::system_error(errno, std::generic_category());
    escritos += static_cast<size_t>(n);
  }
}

// The old file's mode; its owner and group when it has others than the new file's and the caller
// may give them (root editing a key that the service's group reads).
void HerdarPermissoes(int fd, const fs::path& alvo, unsigned modoNovo) {
  struct stat atual {};
  if (::stat(alvo.c_str(), &atual) != 0) {
    if (::fchmod(fd, static_cast<mode_t>(modoNovo)) != 0) throw std::system_error(errno, std::generic_category());
    return;
  }
  struct stat novo {};
  if (::fstat(fd, &novo) == 0 && (novo.st_uid != atual.st_uid || novo.st_gid != atual.st_gid))
    (void)::fchown(fd, atual.st_uid, atual.st_gid);
  if (::fchmod(fd, atual.st_mode & 07777) != 0) throw std::system_error(errno, std::generic_category());
}

}  // namespace

void GravarSubstituindo(const std::string& caminho, const std::string& bytes, unsigned modoNovo) {
  auto falha = [&](const std::string& motivo) {
    return ErroGravacao("Não foi possível gravar o arquivo '" + caminho + "': " + motivo);
  };
  std::error_code ec;
  fs::path alvo = caminho;
  if (fs::is_symlink(alvo, ec)) alvo = fs::weakly_canonical(alvo, ec);
  if (fs::is_directory(alvo, ec)) throw falha("é uma pasta");

  // Beside the file, so the rename stays on one file system and replaces it in one step.
  const std::string modelo = (alvo.parent_path() / ("." + alvo.filename().string() + ".XXXXXX")).string();
  std::vector<char> nome(modelo.begin(), modelo.end());
  nome.push_back('\0');
  Descritor arquivo(::mkstemp(nome.data()));
  if (arquivo.fd() < 0) throw falha(std::strerror(errno));
  const std::string temporario = nome.data();
  AoSair descartar([&temporario] { ::unlink(temporario.c_str()); });
  try {
    EscreverTudo(arquivo.fd(), bytes);
    HerdarPermissoes(arquivo.fd(), alvo, modoNovo);
    if (::fsync(arquivo.fd()) != 0) throw std::system_error(errno, std::generic_category());
  } catch (const std::system_error& e) {
    throw falha(std::strerror(e.code().value()));
  }
  if (!arquivo.Fechar()) throw falha("erro de escrita");
  if (::rename(temporario.c_str(), alvo.c_str()) != 0) throw falha(std::strerror(errno));
  descartar.Cancelar();
}

}  // namespace quib
