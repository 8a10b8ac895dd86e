#pragma once
// Whole-file reads for the files the program reads (registry export, settings, manifest): only a
// regular file, and only up to a size cap, so a device, a FIFO or an endless file can neither hang
// the program nor fill its memory.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace quib {

class ErroLeitura : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kLimiteRegistro = 16u << 20;      // 16 MB
inline constexpr std::size_t kLimiteConfiguracao = 1u << 20;   // 1 MB

// The file's bytes; std::nullopt when it does not exist. Throws ErroLeitura, with the reason (not a
// regular file, larger than the cap, a system error) but without the path, for anything else.
std::optional<std::string> LerArquivoLimitado(const std::string& caminho, std::size_t limite);

// "1 MB", "16 MB", "512 MB"; bytes below one megabyte.
std::string TextoTamanho(std::size_t bytes);

}  // namespace quib
