#include "plataforma/registro_escrita.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include "plataforma/gravacao_atomica.h"
#include "plataforma/leitura_limitada.h"
#include "plataforma/registro_formato.h"
#include "plataforma/texto.h"

namespace quib {
namespace {

using namespace formato_registro;

// The file as its own bytes, line by line: only the lines a change touches are written anew,
// every other one goes back byte for byte.
struct ArquivoDeRegistro {
  Codificacao codificacao = Codificacao::Utf8;
  std::string marca;               // the byte order mark, as found
  std::vector<std::string> brutas;  // each line's bytes with its line end
  std::vector<std::string> linhas;  // the same lines as UTF-8, without line ends
  std::string fimDeLinha = "\r\n";
};

// Splits at the encoding's line feed, which in UTF-16 is a whole code unit.
std::vector<std::string> LinhasBrutas(const std::string& corpo, Codificacao c) {
  std::vector<std::string> linhas;
  const size_t passo = c == Codificacao::Utf16LE || c == Codificacao::Utf16BE ? 2 : 1;
  size_t inicio = 0;
  for (size_t i = 0; i + passo <= corpo.size(); i += passo) {
    const bool avanco = passo == 1 ? corpo[i] == '\n'
                        : c == Codificacao::Utf16LE ? corpo[i] == '\n' && corpo[i + 1] == '\0'
                                                    : corpo[i] == '\0' && corpo[i + 1] == '\n';
    if (!avanco) continue;
    linhas.push_back(corpo.substr(inicio, i + passo - inicio));
    inicio = i + passo;
  }
  if (inicio < corpo.size()) linhas.push_back(corpo.substr(inicio));
  return linhas;
}

std::string SemFimDeLinha(std::string linha) {
  while (!linha.empty() && (linha.back() == '\n' || linha.back() == '\r')) linha.pop_back();
  return linha;
}

ArquivoDeRegistro LerArquivo(const std::string& caminho) {
  std::optional<std::string> bruto;
  try {
    bruto = LerArquivoLimitado(caminho, kLimiteRegistro);
  } catch (const ErroLeitura& e) {
    throw ErroRegistro("Não foi possível ler o arquivo de registro '" + caminho + "': " + e.what());
  }
  if (!bruto)
    throw ErroRegistro("O arquivo de registro '" + caminho + "' não existe (quib01 registro --criar escreve um)");
  ArquivoDeRegistro a;
  a.codificacao = CodificacaoDoArquivo(*bruto);
  a.marca = bruto->substr(0, TamanhoDaMarca(a.codificacao));
  a.brutas = LinhasBrutas(bruto->substr(a.marca.size()), a.codificacao);
  bool algumCrLf = false, algumLf = false;
  for (const auto& b : a.brutas) {
    const std::string texto = DecodificarTrecho(b, a.codificacao);
    if (texto.ends_with("\r\n")) algumCrLf = true;
    else if (texto.ends_with("\n")) algumLf = true;
    a.linhas.push_back(SemFimDeLinha(texto));
  }
  if (algumLf && !algumCrLf) a.fimDeLinha = "\n";
  return a;
}

// Where the key's values are: each line that gives a value (with the lines that continue it), and
// the line after which a new value goes.
struct Ocorrencia {
  size_t primeira, ultima;
  std::string nome;  // lower case
};
struct MapaDaChave {
  std::vector<Ocorrencia> valores;
  std::optional<size_t> fimDaChave;  // the key's last line (its key line or its last value)
};

MapaDaChave MapearChave(const ArquivoDeRegistro& a, const std::string& caminho) {
  MapaDaChave mapa;
  bool cabecalho = false, naChave = false;
  for (size_t i = 0; i < a.linhas.size(); ++i) {
    const size_t inicio = i;
    const std::string linha = SemBrancosNasPontas(a.linhas[i]);
    if (linha.empty() || linha[0] == ';') continue;
    try {
      if (!cabecalho) {
        CabecalhoUnicode(linha);
        cabecalho = true;
        continue;
      }
      while (a.linhas[i].ends_with("\\") && i + 1 < a.linhas.size()) ++i;  // hex data goes on
      if (linha[0] == '[') {
        const LinhaDeChave k = LerLinhaDeChave(linha);
        naChave = EhChaveDaInstalacao(k.caminho) && !k.apagar;
        if (naChave) mapa.fimDaChave = i;
        continue;
      }
      if (!naChave) continue;
      size_t j = 0;
      mapa.valores.push_back({inicio, i, Minusculas(LerNomeDoValor(linha, j))});
      mapa.fimDaChave = i;
    } catch (const ErroLinha& e) {
      throw ErroRegistro("O arquivo '" + caminho + "' não é um arquivo de registro exportado (linha " +
                         std::to_string(inicio + 1) + ": " + e.motivo + "); nada foi mudado");
    }
  }
  if (!cabecalho) throw ErroRegistro("O arquivo '" + caminho + "' não é um arquivo de registro exportado; nada foi mudado");
  // A value line that the program's reader would refuse stops the change too: the key must read
  // afterwards as it read before.
  try {
    RegistroVarMEL leitor;
    leitor.AbrirChave(caminho);
  } catch (const ErroRegistro& e) {
    throw ErroRegistro(std::string(e.what()) + "; nada foi mudado");
  }
  return mapa;
}

// The caller's own right to write the file: a rename in a writable folder would replace a file
// that the caller may only read.
void ExigirPermissaoDeEscrita(const std::string& caminho) {
  const int fd = ::open(caminho.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0 && errno != ELOOP)
    throw ErroRegistro("Sem permissão para gravar o arquivo de registro '" + caminho + "': " + std::strerror(errno) +
                       "; nada foi mudado");
  if (fd >= 0) ::close(fd);
}

std::string LinhaCodificada(const ArquivoDeRegistro& a, const std::string& texto, const std::string& caminho) {
  try {
    return CodificarTrecho(texto + a.fimDeLinha, a.codificacao);
  } catch (const ErroLinha& e) {
    throw ErroRegistro("O valor não cabe no arquivo de registro '" + caminho + "': " + e.motivo + "; nada foi mudado");
  }
}

void Gravar(const ArquivoDeRegistro& a, const std::string& caminho) {
  std::string bytes = a.marca;
  for (const auto& b : a.brutas) bytes += b;
  GravarSubstituindo(caminho, bytes);
}

std::string Hex8(std::uint32_t n) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", n);
  return hex;
}

void ExigirLinhaUnica(const std::string& texto, const std::string& oQue) {
  for (char c : texto)
    if (c == '\n' || c == '\r' || c == '\0')
      throw ErroRegistro(oQue + " traz uma quebra de linha ou um caractere nulo, que o arquivo de registro não guarda; "
                                "nada foi mudado");
}

}  // namespace

std::string LinhaDoValor(const ValorDoRegistro& v) {
  ExigirLinhaUnica(v.nome, "O nome do valor");
  if (v.nome.empty()) throw ErroRegistro("O nome do valor está vazio");
  if (!v.dword) ExigirLinhaUnica(v.texto, "O valor '" + v.nome + "'");
  return EntreAspas(v.nome) + "=" + (v.dword ? "dword:" + Hex8(v.numero) : EntreAspas(v.texto));
}

void CriarArquivoDeRegistro(const std::string& caminho, const std::vector<ValorDoRegistro>& valores,
                            bool substituir) {
  std::error_code ec;
  if (!substituir && std::filesystem::exists(caminho, ec))
    throw ErroRegistro("O arquivo de registro '" + caminho +
                       "' já existe: mude um valor com --definir, ou escreva outro com --substituir");
  std::string texto = std::string(kCabecalho) + "\r\n\r\n" + kLinhaDaChave + "\r\n";
  for (const auto& v : valores) texto += LinhaDoValor(v) + "\r\n";
  texto += "\r\n";
  // It holds the stored password: readable by the owner and the folder's group (the service's).
  GravarSubstituindo(caminho, "\xFF\xFE" + CodificarTrecho(texto, Codificacao::Utf16LE), 0640);
}

void DefinirValorNoArquivo(const std::string& caminho, const ValorDoRegistro& valor) {
  const std::string linha = LinhaDoValor(valor);
  ArquivoDeRegistro a = LerArquivo(caminho);
  const MapaDaChave mapa = MapearChave(a, caminho);
  ExigirPermissaoDeEscrita(caminho);
  const std::string nome = Minusculas(valor.nome);
  const Ocorrencia* ultima = nullptr;
  for (const auto& o : mapa.valores)
    if (o.nome == nome) ultima = &o;
  if (ultima) {
    a.brutas.erase(a.brutas.begin() + ultima->primeira + 1, a.brutas.begin() + ultima->ultima + 1);
    a.brutas[ultima->primeira] = LinhaCodificada(a, linha, caminho);
  } else if (mapa.fimDaChave) {
    a.brutas.insert(a.brutas.begin() + *mapa.fimDaChave + 1, LinhaCodificada(a, linha, caminho));
  } else {
    // A last line without its line end gets one before the key goes after it.
    if (!a.brutas.empty() && !a.linhas.empty() && DecodificarTrecho(a.brutas.back(), a.codificacao).back() != '\n')
      a.brutas.back() += LinhaCodificada(a, "", caminho);
    a.brutas.push_back(LinhaCodificada(a, "", caminho));
    a.brutas.push_back(LinhaCodificada(a, kLinhaDaChave, caminho));
    a.brutas.push_back(LinhaCodificada(a, linha, caminho));
  }
  Gravar(a, caminho);
}

bool RemoverValorDoArquivo(const std::string& caminho, const std::string& nomeDoValor) {
  ArquivoDeRegistro a = LerArquivo(caminho);
  const MapaDaChave mapa = MapearChave(a, caminho);
  const std::string nome = Minusculas(nomeDoValor);
  bool achou = false;
  // From the last, so the earlier positions stay valid.
  for (auto o = mapa.valores.rbegin(); o != mapa.valores.rend(); ++o) {
    if (o->nome != nome) continue;
    if (!achou) ExigirPermissaoDeEscrita(caminho);
    achou = true;
    a.brutas.erase(a.brutas.begin() + o->primeira, a.brutas.begin() + o->ultima + 1);
  }
  if (achou) Gravar(a, caminho);
  return achou;
}

}  // namespace quib
