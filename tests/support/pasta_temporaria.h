#pragma once
// A scratch folder for one test, removed with everything in it at the end; and whole-file
// reads and writes of bytes.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quib::teste {

class PastaTemporaria {
 public:
  explicit PastaTemporaria(const std::string& prefixo) {
    std::string modelo = testing::TempDir() + prefixo + "_XXXXXX";
    std::vector<char> nome(modelo.begin(), modelo.end());
    nome.push_back('\0');
    if (!mkdtemp(nome.data())) throw std::runtime_error("mkdtemp falhou");
    caminho = nome.data();
  }
  ~PastaTemporaria() {
    std::error_code ec;
    std::filesystem::remove_all(caminho, ec);
  }
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;
  std::filesystem::path caminho;
};

inline void EscreverArquivo(const std::string& caminho, const std::string& bytes) {
  std::ofstream(caminho, std::ios::binary) << bytes;
}

inline std::string LerArquivo(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace quib::teste
