/*
 * Computes lower-case hex SHA-256 digests through OpenSSL's EVP interface. One routine drives the
 * context and pulls input through a read callback until the callback returns 0; the text and file
 * versions only supply that callback.
 */
#include "update/soma_sha256.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace quib {

std::string Sha256(const std::function<std::size_t(char*, std::size_t)>& ler) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> contexto(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!contexto || EVP_DigestInit_ex(contexto.get(), EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("Não foi possível iniciar o cálculo SHA-256");
  std::vector<char> buffer(1 << 16);
  for (std::size_t lidos; (lidos = ler(buffer.data(), buffer.size())) > 0;) {
    if (EVP_DigestUpdate(contexto.get(), buffer.data(), lidos) != 1)
      throw std::runtime_error("Falha no cálculo SHA-256");
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  if (EVP_DigestFinal_ex(contexto.get(), digest, &tamanho) != 1)
    throw std::runtime_error("Falha no cálculo SHA-256");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  // tamanho is the length OpenSSL reports, 32 bytes for SHA-256, which gives 64 hex characters.
  for (unsigned int i = 0; i < tamanho; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xF];
  }
  return hex;
}

std::string Sha256Texto(std::string_view texto) {
  return Sha256([&texto](char* buffer, std::size_t capacidade) {
    // Consumes the view in place, so the next call continues where this one stopped and returns 0
    // once it is empty.
    std::size_t n = texto.copy(buffer, capacidade);
    texto.remove_prefix(n);
    return n;
  });
}

std::string Sha256Arquivo(const std::filesystem::path& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  if (!entrada) throw std::runtime_error("Não foi possível ler o arquivo \"" + arquivo.string() + "\"");
  std::string soma = Sha256([&entrada](char* buffer, std::size_t capacidade) -> std::size_t {
    // Once a short read has set fail at end of file, the next call returns 0 and ends the digest
    // loop.
    if (!entrada) return 0;
    entrada.read(buffer, static_cast<std::streamsize>(capacidade));
    return static_cast<std::size_t>(entrada.gcount());
  });
  if (entrada.bad()) throw std::runtime_error("Erro ao ler o arquivo \"" + arquivo.string() + "\"");
  return soma;
}

}  // namespace quib
