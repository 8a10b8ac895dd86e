/*
 * Computes SHA-256 in plain C++ for the update archive. A Sha256 object buffers input in bloco_
 * and runs ProcessarBloco on each full 64-byte block, folding it into the eight-word estado_.
 * Finalizar pads the last block with the bit length and emits the state as 32 big-endian bytes.
 * Sha256Texto and Sha256Arquivo each feed one object and render the result as hex.
 */
#include "update/sha256.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace quib {
namespace {

// One constant per compression round, read as kK[t] in ProcessarBloco.
constexpr std::array<std::uint32_t, 64> kK = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n is between 2 and 25 at every call site, so neither shift reaches 32 bits.
constexpr std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

std::string Hex(const std::array<std::uint8_t, 32>& digest) {
  static const char* const kDigitos = "0123456789abcdef";
  std::string texto;
  texto.reserve(64);
  for (std::uint8_t b : digest) {
    texto += kDigitos[b >> 4];
    texto += kDigitos[b & 0x0f];
  }
  return texto;
}

}  // namespace

Sha256::Sha256()
    : estado_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::ProcessarBloco(const std::uint8_t* bloco) {
  std::uint32_t w[64];
  for (int t = 0; t < 16; ++t) {
    w[t] = (std::uint32_t{bloco[4 * t]} << 24) | (std::uint32_t{bloco[4 * t + 1]} << 16) |
           (std::uint32_t{bloco[4 * t + 2]} << 8) | std::uint32_t{bloco[4 * t + 3]};
  }
  // Expands the 16 message words into the 64 that the rounds consume.
  for (int t = 16; t < 64; ++t) {
    std::uint32_t s0 = Rotr(w[t - 15], 7) ^ Rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
    std::uint32_t s1 = Rotr(w[t - 2], 17) ^ Rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  std::uint32_t a = estado_[0], b = estado_[1], c = estado_[2], d = estado_[3];
  std::uint32_t e = estado_[4], f = estado_[5], g = estado_[6], h = estado_[7];
  for (int t = 0; t < 64; ++t) {
    std::uint32_t s1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
    std::uint32_t ch = (e & f) ^ (~e & g);
    std::uint32_t t1 = h + s1 + ch + kK[t] + w[t];
    std::uint32_t s0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
    std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
    std::uint32_t t2 = s0 + maj;
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  estado_[0] += a;
  estado_[1] += b;
  estado_[2] += c;
  estado_[3] += d;
  estado_[4] += e;
  estado_[5] += f;
  estado_[6] += g;
  estado_[7] += h;
}

void Sha256::Adicionar(const void* dados, std::size_t tamanho) {
  const auto* p = static_cast<const std::uint8_t*>(dados);
  // The total is counted before splitting, because Finalizar encodes the full message length, not
  // the buffered remainder.
  totalBytes_ += tamanho;
  while (tamanho > 0) {
    // Copies only what fits in the block: 100 bytes fed into an empty buffer process one block at
    // 64 and leave usados_ at 36.
    std::size_t n = std::min(tamanho, bloco_.size() - usados_);
    std::memcpy(bloco_.data() + usados_, p, n);
    usados_ += n;
    p += n;
    tamanho -= n;
    if (usados_ == bloco_.size()) {
      ProcessarBloco(bloco_.data());
      usados_ = 0;
    }
  }
}

std::array<std::uint8_t, 32> Sha256::Finalizar() {
  std::uint64_t bits = totalBytes_ * 8;
  // usados_ is below 64 here, because Adicionar processes a full block at once, so the 0x80 marker
  // always fits.
  bloco_[usados_++] = 0x80;
  // The last 8 bytes must hold the length. With 55 bytes buffered, the marker makes 56 and one
  // block is enough; with 56, the marker makes 57 and an extra zero-filled block is processed
  // first.
  if (usados_ > 56) {
    std::memset(bloco_.data() + usados_, 0, bloco_.size() - usados_);
    ProcessarBloco(bloco_.data());
    usados_ = 0;
  }
  std::memset(bloco_.data() + usados_, 0, 56 - usados_);
  for (int i = 0; i < 8; ++i) bloco_[56 + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  ProcessarBloco(bloco_.data());
  std::array<std::uint8_t, 32> digest{};
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<std::uint8_t>(estado_[i] >> (24 - 8 * j));
  }
  return digest;
}

std::string Sha256Texto(std::string_view texto) {
  Sha256 sha;
  sha.Adicionar(texto);
  return Hex(sha.Finalizar());
}

std::string Sha256Arquivo(const std::filesystem::path& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  if (!entrada) throw std::runtime_error("Não foi possível ler o arquivo \"" + arquivo.string() + "\"");
  Sha256 sha;
  std::vector<char> buffer(1 << 16);
  // The last short read sets eof and fail, but gcount still counts its bytes, so they are hashed
  // before the loop stops.
  while (entrada) {
    entrada.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    sha.Adicionar(buffer.data(), static_cast<std::size_t>(entrada.gcount()));
  }
  // bad() separates a real read error from the ordinary end of file, which also ends the loop.
  if (entrada.bad()) throw std::runtime_error("Erro ao ler o arquivo \"" + arquivo.string() + "\"");
  return Hex(sha.Finalizar());
}

}  // namespace quib
