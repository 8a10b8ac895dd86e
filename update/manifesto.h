#pragma once
// Where a newer version comes from: a small INI text that the head office publishes, one section
// per program identifier:
//
//   [Quib01]
//   Versao=26.02.002
//   Url=https://.../QUIB01-26.02.002.zip
//   Sha256=<hex digest of the archive>
//   Tamanho=<size of the archive in bytes>   (optional)
//
// Its address (http(s):// or file://) is the registry text value AtualizacaoUrl.
#include <cstdint>
#include <optional>
#include <string>

#include "update/arquivos.h"

namespace quib {

struct EntradaManifesto {
  std::string versao;
  std::string url;
  std::string sha256;  // lower case
  std::optional<std::uint64_t> tamanho = std::nullopt;  // Tamanho=: the download cap, in bytes
};

// The program's section of the manifest; nullopt (with the reason in erro) when the section is
// missing or a value is absent or malformed. Section and key names ignore letter case.
std::optional<EntradaManifesto> LerManifesto(const std::string& texto, const std::string& identificador,
                                             std::string* erro = nullptr);

// Compares version texts part by part ("." between parts) as numbers; a missing part counts as 0.
// nullopt when either text is not made of digits and dots.
std::optional<int> CompararVersoes(const std::string& a, const std::string& b);
bool VersaoMaisNova(const std::string& candidata, const std::string& atual);

struct VersaoDisponivel {
  bool disponivel = false;
  EntradaManifesto entrada;
};

// Where the update comes from, read from the installation key on the main thread before any
// worker starts: the manifest's address and the download cap for a manifest without Tamanho
// (registry dword AtualizacaoTamanhoMaximoMB, in megabytes; absent, zero or unreadable: 64 MB).
struct OrigemAtualizacao {
  std::string urlManifesto;
  std::uint64_t limiteBytes = kLimiteArquivoAtualizacao;
};
OrigemAtualizacao OrigemDaInstalacao();

// The archive's cap: the manifest's Tamanho when it gives one, else the installation's cap.
std::uint64_t LimiteDoDownload(const EntradaManifesto& entrada, std::uint64_t limiteConfigurado);

// Reads the manifest and answers whether it offers a version newer than versaoAtual. No address,
// or a manifest that cannot be read, is no newer version, with one log line.
// The manifest's address: the registry text value AtualizacaoUrl; "" when the key or the value is
// missing or unreadable (the last with a log line).
std::string UrlDoManifesto();

// "http" for http:// and https://, "file" for file://, else the scheme in lower case. An archive
// is only taken over the family of its manifest.
std::string FamiliaDoEndereco(const std::string& url);

VersaoDisponivel VerificarNovaVersao(const std::string& urlManifesto, const std::string& identificador,
                                     const std::string& versaoAtual,
                                     const TemposDownload& tempos = kTemposManifesto);

}  // namespace quib
