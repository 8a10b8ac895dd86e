#pragma once
// "quib01 atualizar": the start-up check and the update, in the foreground, for support staff.
#include <cstdint>
#include <string>

#include "update/arquivos.h"

namespace quib {

// nomePrograma is the program identifier ("Quib01"). 0 when a newer version was unpacked into
// pastaPrograma, 1 otherwise (no newer version, or the update failed); the log says which.
// limiteBytes caps an archive whose manifest gives no Tamanho.
int ComandoAtualizar(const std::string& urlManifesto, const std::string& pastaPrograma,
                     const std::string& nomePrograma, std::uint64_t limiteBytes = kLimiteArquivoAtualizacao);

}  // namespace quib
