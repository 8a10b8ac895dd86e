#pragma once
#include <stdexcept>
#include <string>

namespace quib::fb {

// An error reported by the database server or client library, with the server's own text.
class ErroBanco : public std::runtime_error {
 public:
  ErroBanco(const std::string& mensagem, long codigoGds = 0)
      : std::runtime_error(mensagem), codigoGds_(codigoGds) {}
  long CodigoGds() const { return codigoGds_; }  // first isc_* code, 0 when not from the server

 private:
  long codigoGds_;
};

}  // namespace quib::fb
