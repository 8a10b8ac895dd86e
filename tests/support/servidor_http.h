#pragma once
// A local HTTP server for download tests: serves a folder on 127.0.0.1, records every path asked
// for, and has two bad routes: /parcial promises more bytes than it sends, /lento stalls after the
// headers; /sem-fim sends bytes without a length until the client goes away; /redirecionar/<%-escaped address> answers 302 to that address. One per test program,
// started on first use.
#include <filesystem>
#include <memory>
#include <string>

#include "pasta_temporaria.h"
#include "processo.h"

namespace quib::teste {

class ServidorHttp {
 public:
  ServidorHttp();
  std::filesystem::path Raiz() const;
  std::string Url(const std::string& caminho) const;
  // How many times the path was asked for.
  int Pedidos(const std::string& caminho) const;

 private:
  PastaTemporaria trabalho_{"servidor_http"};
  std::unique_ptr<Processo> processo_;
  std::string porta_;
};

ServidorHttp& Servidor();

}  // namespace quib::teste
