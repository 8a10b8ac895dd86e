#pragma once
// Self-update: download the new version's archive, keep the program file as a backup, unpack the
// archive into the program's folder. The running program goes on with its old code; the next
// start runs the new one.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "plataforma/datahora.h"
#include "update/arquivos.h"
#include "update/manifesto.h"

namespace quib {

// Base name of the program's files by program identifier ("Quib01" → "quib01"); empty for others.
std::string NomeBasePrograma(const std::string& identificador);

// "YY-MM-DD HHMMSS", the stamp of the download file name.
std::string CarimboAtualizacao(TDateTime momento);

struct ArquivosAtualizacao {
  std::filesystem::path download;    // quib01.Download 24-05-31 142530
  std::filesystem::path arquivoZip;  // quib01.zip
  std::filesystem::path backup;      // quib01_Backup (".exe" on Windows)
  std::filesystem::path executavel;  // quib01 (".exe" on Windows)
};
ArquivosAtualizacao NomesAtualizacao(const std::filesystem::path& pasta, const std::string& nomeBase,
                                     TDateTime momento);

// Folder of the running executable.
std::filesystem::path PastaDoPrograma();

struct PedidoAtualizacao {
  std::string identificador;  // "Quib01"
  std::string url;            // the archive
  std::string sha256;         // the archive's digest; nothing is unpacked without a match
  std::filesystem::path pasta;
  TemposDownload tempos;
  // Sees every step name ("iniciando", "download", ..., "" at the end).
  std::function<void(const std::string& passo)> aoPasso;
  std::uint64_t limiteBytes = kLimiteArquivoAtualizacao;  // the manifest's Tamanho when it has one
};

// One update with pTentativas fresh attempts left after a failed unpack. True when the new
// version was unpacked.
bool AtualizarPrograma(const PedidoAtualizacao& pedido, int pTentativas);

// Starts the update on a worker thread that owns a copy of everything it needs and ends by itself.
// False when an update is already running. The archive is capped by the manifest's Tamanho, else
// by limiteBytes.
bool IniciarAtualizacaoPrograma(const std::string& identificador, const VersaoDisponivel& versao,
                                const std::filesystem::path& pasta = PastaDoPrograma(),
                                std::function<void(const std::string&)> aoPasso = {},
                                std::uint64_t limiteBytes = kLimiteArquivoAtualizacao);
// The start-up's check: a worker reads the manifest (so a slow or unreachable head office never
// holds up the caller) and, when it offers a newer version, runs the update as above, the archive
// capped by LimiteDoDownload. No address: one log line and no worker. False when no worker started.
bool IniciarVerificacaoDeAtualizacao(const std::string& identificador, const OrigemAtualizacao& origem,
                                     const std::filesystem::path& pasta = PastaDoPrograma(),
                                     std::function<void(const std::string&)> aoPasso = {});
// Waits for the worker (program exit, tests): its result, or nullopt when none was started.
std::optional<bool> AguardarAtualizacaoPrograma();

}  // namespace quib
