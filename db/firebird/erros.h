#pragma once
#include <stdexcept>
#include <string>

namespace quib::fb {

// What a database failure means to the caller that decides what to do next.
enum class TipoErroBanco {
  LigacaoPerdida,  // the link to the server is gone or never came up
  Conflito,        // a lock not granted: the wait timed out, a deadlock, an update conflict
  Recusa,          // the server refused the data: a key, a check, a not-null, a trigger's exception
  Login,           // user name or password refused
  Outro,
};

// The kind of the first status code of a server error (0, not from the server: Outro).
TipoErroBanco ClassificarErro(long codigoGds);

// The server did not grant a lock: the wait timed out, a deadlock, or an update conflict.
inline bool ErroDeBloqueio(long codigoGds) { return ClassificarErro(codigoGds) == TipoErroBanco::Conflito; }

// An error reported by the database server or client library, with the server's own text.
class ErroBanco : public std::runtime_error {
 public:
  ErroBanco(const std::string& mensagem, long codigoGds = 0)
      : std::runtime_error(mensagem), codigoGds_(codigoGds) {}
  long CodigoGds() const { return codigoGds_; }  // first isc_* code, 0 when not from the server
  TipoErroBanco Tipo() const { return ClassificarErro(codigoGds_); }

 private:
  long codigoGds_;
};

}  // namespace quib::fb
