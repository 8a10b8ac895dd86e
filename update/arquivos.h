#pragma once
// File operations of the self-update: download, delete with the operator told, ZIP unpack (the
// bounded delete and move are plataforma/arquivos.h).
// They run on the update worker; everything they report goes to the window through its
// main-thread queue.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "plataforma/arquivos.h"

namespace quib {

// An unpack or archive check that failed; the message says why.
class ErroAtualizacao : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Log line and information message from any thread (queued to the window's thread).
void LogAtualizacao(const std::string& texto);
void MensagemAtualizacao(const std::string& texto);

struct TemposDownload {
  std::chrono::milliseconds conexao{std::chrono::seconds(15)};
  std::chrono::milliseconds total{std::chrono::minutes(10)};
  // A transfer slower than velocidadeMinima bytes a second for this long is given up.
  std::chrono::seconds lentidao{std::chrono::seconds(30)};
  long velocidadeMinima = 1024;
};
// Largest archive taken when the manifest gives no Tamanho and the installation sets no
// AtualizacaoTamanhoMaximoMB: a body that never ends stops here, not in a full program folder.
inline constexpr std::uint64_t kLimiteArquivoAtualizacao = 64ull << 20;
// Short enough not to hold up the start-up when the head office is out of reach.
inline constexpr TemposDownload kTemposManifesto{std::chrono::seconds(3), std::chrono::seconds(10)};

// Blocking download of a http(s):// or file:// link into the file, of at most limiteBytes
// (checked while the bytes come). HTTP statuses from 400 up fail; a file:// link must name a
// regular file. On failure the reason is logged and no partial file is left.
bool BaixarArquivo(const std::string& url, const std::filesystem::path& arquivo,
                   const TemposDownload& tempos = {}, std::uint64_t limiteBytes = kLimiteArquivoAtualizacao);
// The same into memory, for small texts (at most maxBytes); the reason of a failure goes to erro.
bool BaixarTexto(const std::string& url, std::string& texto, std::string& erro,
                 const TemposDownload& tempos = kTemposManifesto, std::size_t maxBytes = 1 << 20);

// Up to pTentativas single tries, 500 ms apart; when the file is still there, the information
// message "Não foi possível apagar o arquivo "<path>"!". Answers the last try's result.
bool ApagarArquivo(const std::filesystem::path& arquivo, int pTentativas);
// Throws ErroAtualizacao when any entry would land outside pasta (absolute path, "..", a link
// entry, or a link already in the folder), the archive cannot be read, or, when nomePrograma is
// given, the archive holds no file entry of that name (relative to pasta).
void VerificarZip(const std::filesystem::path& arquivoZip, const std::filesystem::path& pasta,
                  const std::string& nomePrograma = "");
// Unpacks every entry with its relative path into pasta, replacing files that exist. The archive
// is checked as above before anything is written. Entry modes come from the archive when it holds
// Unix ones; nomePrograma (a path relative to pasta) is always made executable. Any error throws.
bool DescompactarZip(const std::filesystem::path& arquivoZip, const std::filesystem::path& pasta,
                     const std::string& nomePrograma = "");

}  // namespace quib
