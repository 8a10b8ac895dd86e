/*
 * Parses the INI manifest, compares version texts and decides whether a newer version is offered.
 * VerificarNovaVersao chains the steps: it downloads the text, LerManifesto picks and validates
 * the program's section, the archive's address must belong to the manifest's scheme family, and
 * CompararVersoes orders the versions part by part. The registry readers supply the address and
 * the size cap and turn registry errors into log lines.
 */
#include "update/manifesto.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "plataforma/registro.h"
#include "plataforma/texto.h"

namespace quib {
namespace {

// Accepts a non-empty run of digit groups separated by single dots: "26.02.002" passes, while "",
// ".1", "1.", "1..2" and "1a" fail. The last character is never a dot, so texto[i + 1] is always
// inside the string when c is a dot.
bool SoDigitosEPontos(const std::string& texto) {
  if (texto.empty() || texto.front() == '.' || texto.back() == '.') return false;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    char c = texto[i];
    if (c == '.') {
      if (texto[i + 1] == '.') return false;
    } else if (!std::isdigit(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return true;
}

// Splits on every dot and strips leading zeros, so "26.02.002" gives {"26", "2", "2"}. A part made
// only of zeros becomes "", the same value that resize later gives to a missing part.
std::vector<std::string> Partes(const std::string& versao) {
  std::vector<std::string> partes;
  std::size_t inicio = 0;
  for (;;) {
    std::size_t fim = versao.find('.', inicio);
    std::string parte = versao.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
    parte.erase(0, std::min(parte.find_first_not_of('0'), parte.size()));  // "002" is 2
    partes.push_back(parte);
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
  return partes;
}

// Digit strings without leading zeros: the longer is the greater, else the text order.
int CompararNumeros(const std::string& a, const std::string& b) {
  // An empty part (zero) is shorter than any other, so it is always the smallest.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

std::optional<EntradaManifesto> LerManifesto(const std::string& texto, const std::string& identificador,
                                             std::string* erro) {
  auto falha = [&](const std::string& motivo) -> std::optional<EntradaManifesto> {
    if (erro) *erro = motivo;
    return std::nullopt;
  };
  // Both sides are compared trimmed and in lower case, so "[ quib01 ]" matches "Quib01".
  const std::string secaoProcurada = Minusculas(Aparar(identificador));
  bool naSecao = false, achouSecao = false;
  std::optional<std::string> versao, url, sha256, tamanho;

  std::size_t inicio = 0;
  if (texto.compare(0, 3, "\xEF\xBB\xBF") == 0) inicio = 3;  // UTF-8 BOM from Windows editors
  while (inicio < texto.size()) {
    std::size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    std::string linha = Aparar(texto.substr(inicio, fim - inicio));
    inicio = fim + 1;
    if (linha.empty() || linha[0] == ';' || linha[0] == '#') continue;
    if (linha[0] == '[') {
      std::size_t fecha = linha.find(']');
      // A header without "]" is ignored and leaves naSecao as it was, so the keys below it still
      // belong to the previous section.
      if (fecha == std::string::npos) continue;
      naSecao = Minusculas(Aparar(linha.substr(1, fecha - 1))) == secaoProcurada;
      achouSecao = achouSecao || naSecao;
      continue;
    }
    if (!naSecao) continue;
    std::size_t igual = linha.find('=');
    if (igual == std::string::npos) continue;
    std::string chave = Minusculas(Aparar(linha.substr(0, igual)));
    std::string valor = Aparar(linha.substr(igual + 1));
    if (valor.size() >= 2 && valor.front() == '"' && valor.back() == '"') valor = valor.substr(1, valor.size() - 2);
    // The first of repeated keys counts, as in Windows profile files.
    if (chave == "versao" && !versao) versao = valor;
    else if (chave == "url" && !url) url = valor;
    else if (chave == "sha256" && !sha256) sha256 = valor;
    else if (chave == "tamanho" && !tamanho) tamanho = valor;
  }

  if (!achouSecao) return falha("seção [" + identificador + "] não encontrada");
  if (!versao || !SoDigitosEPontos(*versao)) return falha("Versao ausente ou inválida");
  if (!url || url->empty()) return falha("Url ausente");
  // Any letter case is accepted; the entry keeps the digest in lower case, and it must have
  // exactly 64 hex digits.
  std::string sha = Minusculas(sha256.value_or(""));
  if (sha.size() != 64 || !std::all_of(sha.begin(), sha.end(), [](unsigned char c) { return std::isxdigit(c); }))
    return falha("Sha256 ausente ou inválido");
  EntradaManifesto entrada{*versao, *url, sha, std::nullopt};
  if (tamanho) {
    // At most 15 digits keeps the value far below the uint64 range, so stoull cannot throw. "0",
    // non-digits and an empty Tamanho= are rejected rather than ignored.
    const bool digitos = !tamanho->empty() && tamanho->size() <= 15 &&
                         std::all_of(tamanho->begin(), tamanho->end(), [](unsigned char c) { return std::isdigit(c); });
    if (!digitos || std::stoull(*tamanho) == 0) return falha("Tamanho inválido");
    entrada.tamanho = std::stoull(*tamanho);
  }
  return entrada;
}

std::string FamiliaDoEndereco(const std::string& url) {
  const std::string texto = Minusculas(Aparar(url));
  const std::size_t fim = texto.find("://");
  const std::string esquema = fim == std::string::npos ? "" : texto.substr(0, fim);
  // https is folded into http, so a manifest served over either may point to an archive over the
  // other. A text without "://" gives "".
  return esquema == "https" ? "http" : esquema;
}

std::optional<int> CompararVersoes(const std::string& a, const std::string& b) {
  if (!SoDigitosEPontos(a) || !SoDigitosEPontos(b)) return std::nullopt;
  std::vector<std::string> pa = Partes(a), pb = Partes(b);
  // The shorter list is padded with "" (zero), so "1.0" equals "1" and "1.0.1" is newer than "1".
  std::size_t n = std::max(pa.size(), pb.size());
  pa.resize(n);
  pb.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    // The first differing part decides: "26.02.002" against "26.2.1" is equal in the first two
    // parts, and 2 > 1 in the third gives 1.
    if (int c = CompararNumeros(pa[i], pb[i]); c != 0) return c;
  }
  return 0;
}

bool VersaoMaisNova(const std::string& candidata, const std::string& atual) {
  std::optional<int> c = CompararVersoes(candidata, atual);
  return c && *c > 0;
}

std::string UrlDoManifesto() {
  try {
    RegistroVarMEL registro;
    if (!registro.AbrirChave() || !registro.ValorExiste("AtualizacaoUrl")) return "";
    return registro.LerTexto("AtualizacaoUrl");
  } catch (const ErroRegistro& e) {
    // The update is optional: a bad value must not stop the start-up.
    LogAtualizacao(std::string("Atualização: ") + e.what());
    return "";
  }
}

OrigemAtualizacao OrigemDaInstalacao() {
  OrigemAtualizacao origem{UrlDoManifesto()};
  try {
    RegistroVarMEL registro;
    if (registro.AbrirChave() && registro.ValorExiste("AtualizacaoTamanhoMaximoMB")) {
      const int megabytes = registro.LerInteiro("AtualizacaoTamanhoMaximoMB");
      // Megabytes are shifted by 20 bits into bytes, so 64 gives 67108864. Zero or negative values
      // keep the default cap.
      if (megabytes > 0) origem.limiteBytes = static_cast<std::uint64_t>(megabytes) << 20;
    }
  } catch (const ErroRegistro& e) {
    LogAtualizacao(std::string("Atualização: ") + e.what());
  }
  return origem;
}

std::uint64_t LimiteDoDownload(const EntradaManifesto& entrada, std::uint64_t limiteConfigurado) {
  return entrada.tamanho.value_or(limiteConfigurado);
}

VersaoDisponivel VerificarNovaVersao(const std::string& urlManifesto, const std::string& identificador,
                                     const std::string& versaoAtual, const TemposDownload& tempos) {
  VersaoDisponivel resultado;
  if (Aparar(urlManifesto).empty()) {
    LogAtualizacao("Atualização: endereço do manifesto não configurado (AtualizacaoUrl)");
    return resultado;
  }
  std::string texto, erro;
  if (!BaixarTexto(Aparar(urlManifesto), texto, erro, tempos)) {
    LogAtualizacao("Atualização: não foi possível ler o manifesto \"" + urlManifesto + "\": " + erro);
    return resultado;
  }
  std::optional<EntradaManifesto> entrada = LerManifesto(texto, identificador, &erro);
  if (!entrada) {
    LogAtualizacao("Atualização: manifesto \"" + urlManifesto + "\" inválido: " + erro);
    return resultado;
  }
  // A manifest on a web server must not send the update to a file of this machine.
  if (FamiliaDoEndereco(entrada->url) != FamiliaDoEndereco(urlManifesto)) {
    LogAtualizacao("Atualização: manifesto \"" + urlManifesto + "\" inválido: o arquivo \"" + entrada->url +
                   "\" não está no mesmo tipo de endereço do manifesto");
    return resultado;
  }
  // An equal, older or unparseable version leaves disponivel false without a log line.
  if (VersaoMaisNova(entrada->versao, versaoAtual)) {
    LogAtualizacao("Atualização: versão " + entrada->versao + " disponível (atual " + versaoAtual + ")");
    resultado.disponivel = true;
    resultado.entrada = *entrada;
  }
  return resultado;
}

}  // namespace quib
