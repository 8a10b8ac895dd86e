#pragma once
// The update archive's SHA-256, as the manifest announces it: lower-case hex. The digest itself is
// OpenSSL's (libcrypto's EVP interface).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quib {

// Feeds the digest with what `ler` puts in the buffer (returning how many bytes, 0 at the end).
// Throws std::runtime_error when the library fails.
std::string Sha256(const std::function<std::size_t(char* buffer, std::size_t capacidade)>& ler);

std::string Sha256Texto(std::string_view texto);
// Throws std::runtime_error when the file cannot be read.
std::string Sha256Arquivo(const std::filesystem::path& arquivo);

}  // namespace quib
