#pragma once
// SHA-256 (FIPS 180-4) for checking the update archive against the manifest. The core does not
// link libcrypto, and this is all it would be used for.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quib {

class Sha256 {
 public:
  Sha256();
  void Adicionar(const void* dados, std::size_t tamanho);
  void Adicionar(std::string_view texto) { Adicionar(texto.data(), texto.size()); }
  // Ends the computation; the object must not be fed afterwards.
  std::array<std::uint8_t, 32> Finalizar();

 private:
  void ProcessarBloco(const std::uint8_t* bloco);

  std::array<std::uint32_t, 8> estado_;
  std::array<std::uint8_t, 64> bloco_{};
  std::size_t usados_ = 0;
  std::uint64_t totalBytes_ = 0;
};

// Lower-case hex digests.
std::string Sha256Texto(std::string_view texto);
// Throws std::runtime_error when the file cannot be read.
std::string Sha256Arquivo(const std::filesystem::path& arquivo);

}  // namespace quib
