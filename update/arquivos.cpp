#include "update/arquivos.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "plataforma/arquivos.h"
#include "plataforma/espera.h"
#include "plataforma/janela.h"
#include "plataforma/mensagens.h"
#include "plataforma/texto.h"
#include "plataforma/versao.h"

namespace fs = std::filesystem;

namespace quib {
namespace {

// ---- download ----

void IniciarCurl() {
  // Never cleaned up: the worker may still be downloading while statics are torn down.
  static std::once_flag uma;
  // call_once makes concurrent first downloads initialise curl exactly once.
  std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct LiberarCurl {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct FecharArquivo {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

using Escritor = std::function<bool(const char* dados, std::size_t tamanho)>;

// With tamanho 1 and n 16384 this returns 16384 if the writer accepts the chunk, or 0 if it
// refuses.
std::size_t Escrever(char* dados, std::size_t tamanho, std::size_t n, void* escritor) {
  // A short count makes curl stop with a write error.
  return (*static_cast<Escritor*>(escritor))(dados, tamanho * n) ? tamanho * n : 0;
}

// A file:// link read without curl: only a regular file (a FIFO or a device would never end),
// opened without blocking and checked on the open descriptor.
bool LerArquivoLocal(const std::string& url, Escritor& escritor, std::string& erro) {
  IniciarCurl();
  std::string caminho;
  if (CURLU* u = curl_url()) {
    char* parte = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PATH, &parte, CURLU_URLDECODE) == CURLUE_OK && parte)
      caminho = parte;
    curl_free(parte);
    curl_url_cleanup(u);
  }
  // A decoded "%00" would cut the path short at c_str, so any NUL is refused.
  if (caminho.empty() || caminho.find('\0') != std::string::npos) {
    erro = "endereço de arquivo inválido";
    return false;
  }
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type is then checked with
  // fstat on the same descriptor, so the checked file is the one read.
  const int fd = ::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    erro = "não foi possível abrir \"" + caminho + "\": " + std::strerror(errno);
    return false;
  }
  // Closes the descriptor on every return path below.
  struct Fechar {
    int fd;
    ~Fechar() { ::close(fd); }
  } fechar{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    erro = "\"" + caminho + "\" não é um arquivo comum";
    return false;
  }
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t lidos = ::read(fd, buffer.data(), buffer.size());
    if (lidos < 0 && errno == EINTR) continue;
    if (lidos < 0) {
      erro = "erro ao ler \"" + caminho + "\": " + std::strerror(errno);
      return false;
    }
    if (lidos == 0) return true;
    if (!escritor(buffer.data(), static_cast<std::size_t>(lidos))) {
      erro = "gravação interrompida";
      return false;
    }
  }
}

bool Baixar(const std::string& url, const TemposDownload& tempos, Escritor escritor,
            std::string& erro) {
  if (url.empty()) {
    erro = "endereço vazio";
    return false;
  }
  if (Minusculas(url.substr(0, 7)) == "file://") return LerArquivoLocal(url, escritor, erro);
  IniciarCurl();
  std::unique_ptr<CURL, LiberarCurl> h(curl_easy_init());
  if (!h) {
    erro = "não foi possível iniciar o download";
    return false;
  }
  char mensagem[CURL_ERROR_SIZE] = {};
  std::string agente = "Quib01/" + VersaoDoPrograma();
  curl_easy_setopt(h.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(h.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h.get(), CURLOPT_MAXREDIRS, 5L);
  // HTTP answers of 400 and up make curl_easy_perform fail.
  curl_easy_setopt(h.get(), CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(h.get(), CURLOPT_NOSIGNAL, 1L);  // we are on a worker thread
  curl_easy_setopt(h.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(tempos.conexao.count()));
  curl_easy_setopt(h.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(tempos.total.count()));
  // With the defaults, a transfer under 1024 bytes a second for 30 s is abandoned.
  curl_easy_setopt(h.get(), CURLOPT_LOW_SPEED_LIMIT, tempos.velocidadeMinima);
  curl_easy_setopt(h.get(), CURLOPT_LOW_SPEED_TIME, static_cast<long>(tempos.lentidao.count()));
  curl_easy_setopt(h.get(), CURLOPT_USERAGENT, agente.c_str());
  curl_easy_setopt(h.get(), CURLOPT_ERRORBUFFER, mensagem);
  curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, &Escrever);
  // Points at this call's escritor parameter, which lives until curl_easy_perform returns.
  curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &escritor);
  CURLcode rc = curl_easy_perform(h.get());
  if (rc != CURLE_OK) {
    // curl's detailed message is preferred; the generic text for the code is used when the buffer
    // is empty.
    erro = mensagem[0] ? mensagem : curl_easy_strerror(rc);
    return false;
  }
  long status = 0;
  curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &status);
  // file:// answers 0; an HTTP answer must be a success.
  if (status != 0 && (status < 200 || status >= 300)) {
    erro = "resposta HTTP " + std::to_string(status);
    return false;
  }
  return true;
}

// ---- zip ----

struct DescartarZip {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FecharEntrada {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Zip = std::unique_ptr<zip_t, DescartarZip>;

Zip AbrirZip(const fs::path& arquivoZip) {
  int codigo = 0;
  // ZIP_CHECKCONS asks libzip for extra consistency checks, so a damaged archive fails at open.
  Zip zip(zip_open(arquivoZip.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo));
  if (!zip) {
    zip_error_t erro;
    // libzip's numeric open error is turned into readable text for the exception.
    zip_error_init_with_code(&erro, codigo);
    std::string texto = zip_error_strerror(&erro);
    zip_error_fini(&erro);
    throw ErroAtualizacao("Não foi possível abrir o arquivo \"" + arquivoZip.string() + "\": " + texto);
  }
  return zip;
}

struct Entrada {
  zip_uint64_t indice = 0;
  std::string nome;
  fs::path relativo;  // empty: the folder itself
  bool pasta = false;
  std::optional<unsigned> modo;  // Unix permission bits from the archive
};

// Compares whole path components, so base /a/b accepts /a/b/c but not /a/bc, which a plain string
// prefix would accept.
bool Dentro(const fs::path& base, const fs::path& caminho) {
  auto [fimBase, _] = std::mismatch(base.begin(), base.end(), caminho.begin(), caminho.end());
  return fimBase == base.end();
}

// Reads and checks every entry before anything is written, so a refused archive leaves the
// folder as it was.
std::vector<Entrada> LerEntradas(zip_t* zip, const fs::path& pasta) {
  std::error_code ec;
  // canonical fails if pasta does not exist, which stops the check before any entry is read.
  fs::path base = fs::canonical(pasta, ec);
  if (ec) throw ErroAtualizacao("Pasta de destino inválida \"" + pasta.string() + "\": " + ec.message());

  zip_int64_t quantidade = zip_get_num_entries(zip, 0);
  if (quantidade < 0) throw ErroAtualizacao(zip_strerror(zip));
  std::vector<Entrada> entradas;
  for (zip_int64_t i = 0; i < quantidade; ++i) {
    Entrada e;
    e.indice = static_cast<zip_uint64_t>(i);
    const char* nome = zip_get_name(zip, e.indice, ZIP_FL_ENC_GUESS);
    if (!nome) throw ErroAtualizacao(zip_strerror(zip));
    e.nome = nome;
    auto recusar = [&](const std::string& motivo) {
      throw ErroAtualizacao("Entrada \"" + e.nome + "\" recusada: " + motivo);
    };

    std::string texto = e.nome;
    std::replace(texto.begin(), texto.end(), '\\', '/');  // archives made on Windows
    if (texto.empty()) recusar("nome vazio");
    // A leading slash or a drive letter such as "C:" marks an absolute path.
    if (texto.front() == '/' || (texto.size() >= 2 && texto[1] == ':'))
      recusar("caminho absoluto");
    // A trailing slash marks a folder entry.
    e.pasta = texto.back() == '/';
    std::size_t inicio = 0;
    // Splits on '/' and drops empty and "." parts: "./bin//x" gives "bin/x", while "a/../b" is
    // refused outright.
    while (inicio <= texto.size()) {
      std::size_t fim = texto.find('/', inicio);
      if (fim == std::string::npos) fim = texto.size();
      std::string parte = texto.substr(inicio, fim - inicio);
      if (parte == "..") recusar("sai da pasta do programa");
      if (!parte.empty() && parte != ".") e.relativo /= parte;
      inicio = fim + 1;
    }

    zip_uint8_t sistema = 0;
    zip_uint32_t atributos = 0;
    if (zip_file_get_external_attributes(zip, e.indice, 0, &sistema, &atributos) == 0 &&
        sistema == ZIP_OPSYS_UNIX) {
      // Unix archives keep st_mode in the upper 16 bits of the external attributes.
      unsigned modo = atributos >> 16;
      unsigned tipo = modo & S_IFMT;
      if (tipo == S_IFLNK) recusar("link simbólico");
      if (tipo == S_IFDIR) e.pasta = true;
      else if (tipo != 0 && tipo != S_IFREG) recusar("não é um arquivo comum");
      // Only nonzero permission bits are kept; without them the file later gets 0644.
      if (modo & 0777) e.modo = modo & 0777;
    }

    // A link already in the folder must not carry an entry out of it.
    fs::path destino = fs::weakly_canonical(base / e.relativo, ec);
    if (ec || !Dentro(base, destino)) recusar("sai da pasta do programa");
    entradas.push_back(std::move(e));
  }
  return entradas;
}

// Removes the half-written file unless it was put in place.
struct Temporario {
  fs::path caminho;
  bool manter = false;
  ~Temporario() {
    if (!manter) {
      std::error_code ec;
      fs::remove(caminho, ec);
    }
  }
};

void ExtrairArquivo(zip_t* zip, const Entrada& e, const fs::path& destino, fs::perms modo) {
  // The entry is opened by index, which does not depend on the name's encoding.
  std::unique_ptr<zip_file_t, FecharEntrada> origem(zip_fopen_index(zip, e.indice, 0));
  if (!origem) throw ErroAtualizacao("Entrada \"" + e.nome + "\": " + zip_strerror(zip));

  // Written beside the target and renamed over it: a running executable cannot be opened for
  // writing, but it can be replaced.
  Temporario temporario{fs::path(destino) += ".quib01-novo"};
  {
    // "wb" truncates a leftover temporary from an earlier failed attempt.
    std::unique_ptr<std::FILE, FecharArquivo> saida(std::fopen(temporario.caminho.c_str(), "wb"));
    if (!saida) throw ErroAtualizacao("Não foi possível criar \"" + temporario.caminho.string() + "\"");
    std::vector<char> buffer(1 << 16);
    for (;;) {
      zip_int64_t lidos = zip_fread(origem.get(), buffer.data(), buffer.size());
      if (lidos < 0)
        throw ErroAtualizacao("Entrada \"" + e.nome + "\": " + zip_file_strerror(origem.get()));
      if (lidos == 0) break;
      if (std::fwrite(buffer.data(), 1, static_cast<std::size_t>(lidos), saida.get()) !=
          static_cast<std::size_t>(lidos))
        throw ErroAtualizacao("Erro ao gravar \"" + destino.string() + "\"");
    }
    // The fclose result is checked because buffered data is written there. release() keeps the
    // deleter from closing the file a second time.
    if (std::fclose(saida.release()) != 0)
      throw ErroAtualizacao("Erro ao gravar \"" + destino.string() + "\"");
  }
  // Permissions are set before the rename, so the target never appears with the wrong mode.
  fs::permissions(temporario.caminho, modo);
  // On failure rename throws, and Temporario removes the temporary file.
  fs::rename(temporario.caminho, destino);
  temporario.manter = true;
}

}  // namespace

// Called on the worker: it holds its own reference to the window while it queues.
void LogAtualizacao(const std::string& texto) {
  // The text is copied into the queued lambda because the caller's string may be gone by the time
  // it runs.
  JanelaCompartilhada()->NaThreadPrincipal([texto] { JanelaAtual().AddLog(texto, false); });
}

void MensagemAtualizacao(const std::string& texto) {
  JanelaCompartilhada()->NaThreadPrincipal([texto] { MensagemInformacao(texto); });
}

bool BaixarArquivo(const std::string& url, const fs::path& arquivo, const TemposDownload& tempos,
                   std::uint64_t limiteBytes) {
  std::string erro;
  bool ok = false, criado = false, grande = false;
  std::uint64_t recebidos = 0;
  {
    std::unique_ptr<std::FILE, FecharArquivo> saida(std::fopen(arquivo.c_str(), "wb"));
    if (!saida) {
      erro = "não foi possível criar \"" + arquivo.string() + "\"";
    } else {
      criado = true;
      ok = Baixar(url, tempos,
                  [&](const char* dados, std::size_t n) {
                    // With a limit of 100 and chunks of 60 and 50, the total reaches 110 and the
                    // second chunk is refused. The 60 bytes already written are removed below.
                    recebidos += n;
                    if (recebidos > limiteBytes) {
                      grande = true;
                      return false;
                    }
                    return std::fwrite(dados, 1, n, saida.get()) == n;
                  },
                  erro);
      // Replaces curl's write-error text with the actual reason.
      if (grande) erro = "o arquivo passa de " + std::to_string(limiteBytes) + " bytes";
      // A flush failure at close turns a success into a failure; on an earlier failure the first
      // reason is kept.
      if (std::fclose(saida.release()) != 0 && ok) {
        ok = false;
        erro = "erro ao gravar \"" + arquivo.string() + "\"";
      }
    }
  }
  if (!ok) {
    std::error_code ec;
    if (criado) fs::remove(arquivo, ec);
    LogAtualizacao("Falha ao baixar \"" + url + "\": " + erro);
  }
  return ok;
}

bool BaixarTexto(const std::string& url, std::string& texto, std::string& erro,
                 const TemposDownload& tempos, std::size_t maxBytes) {
  texto.clear();
  bool grande = false;
  bool ok = Baixar(url, tempos,
                   [&](const char* dados, std::size_t n) {
                     // Exactly maxBytes is accepted; one byte more stops the transfer.
                     if (texto.size() + n > maxBytes) {
                       grande = true;
                       return false;
                     }
                     texto.append(dados, n);
                     return true;
                   },
                   erro);
  if (grande) erro = "mais de " + std::to_string(maxBytes) + " bytes";
  // The caller never sees a partial body.
  if (!ok) texto.clear();
  return ok;
}

bool ApagarArquivo(const fs::path& arquivo, int pTentativas) {
  bool apagado = false;
  // At least one try is made, even for zero or negative pTentativas.
  for (int i = 0; i < std::max(1, pTentativas); ++i) {
    apagado = ApagarArquivoComEspera(arquivo, false);
    if (apagado) break;
    // The 500 ms pause also follows the last failed try.
    Esperar(std::chrono::milliseconds(500));
  }
  // The operator is told only when the file is really still there, not when the delete failed
  // because it was already gone.
  if (!apagado && ExisteNoCaminho(arquivo))
    MensagemAtualizacao("Não foi possível apagar o arquivo \"" + arquivo.string() + "\"!");
  return apagado;
}

void VerificarZip(const fs::path& arquivoZip, const fs::path& pasta, const std::string& nomePrograma) {
  Zip zip = AbrirZip(arquivoZip);
  const std::vector<Entrada> entradas = LerEntradas(zip.get(), pasta);
  // With no program name, only the entry checks and the archive read apply.
  if (nomePrograma.empty()) return;
  // Normalised so that "./quib01" matches the entry path "quib01".
  const fs::path programa = fs::path(nomePrograma).lexically_normal();
  const bool temPrograma = std::any_of(entradas.begin(), entradas.end(),
                                       [&](const Entrada& e) { return !e.pasta && e.relativo == programa; });
  // Unpacked without it, the update would leave no program to start.
  if (!temPrograma)
    throw ErroAtualizacao("O arquivo \"" + arquivoZip.string() + "\" não traz o programa \"" + nomePrograma + "\"");
}

bool DescompactarZip(const fs::path& arquivoZip, const fs::path& pasta, const std::string& nomePrograma) {
  Zip zip = AbrirZip(arquivoZip);
  std::vector<Entrada> entradas = LerEntradas(zip.get(), pasta);
  const fs::path programa = fs::path(nomePrograma).lexically_normal();
  try {
    for (const Entrada& e : entradas) {
      // The target is built on pasta as given; the checks in LerEntradas were made against its
      // canonical form.
      fs::path destino = pasta / e.relativo;
      if (e.pasta) {
        fs::create_directories(destino);
        continue;
      }
      // A file entry that resolves to the folder itself, such as ".", is skipped.
      if (e.relativo.empty()) continue;
      fs::create_directories(destino.parent_path());
      // No world-writable files in the program's folder, whatever the archive says.
      fs::perms modo = static_cast<fs::perms>(e.modo.value_or(0644) & ~0002u);
      // Adds the execute bits, for example turning 0644 into 0755.
      if (!nomePrograma.empty() && e.relativo == programa)
        modo |= fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                fs::perms::others_read | fs::perms::others_exec;
      ExtrairArquivo(zip.get(), e, destino, modo);
    }
  } catch (const fs::filesystem_error& erro) {
    throw ErroAtualizacao(erro.what());
  }
  // Always true when it returns; every failure throws.
  return true;
}

}  // namespace quib
