#pragma once
// Shared access to the Firebird client (only for db/firebird sources).
#include <firebird/Interface.h>

#include <string>

#include "db/firebird/erros.h"

namespace quib::fb::cliente {

Firebird::IMaster* Master();
Firebird::IUtil* Util();

ErroBanco ParaErroBanco(const Firebird::FbException& e);

// Runs f with a throwing status wrapper and turns client errors into ErroBanco.
template <typename F>
auto Chamar(F&& f) {
  Firebird::IStatus* st = Master()->getStatus();
  Firebird::ThrowStatusWrapper status(st);
  struct Liberar {
    Firebird::IStatus* s;
    ~Liberar() { s->dispose(); }
  } liberar{st};
  try {
    return f(&status);
  } catch (const Firebird::FbException& e) {
    throw ParaErroBanco(e);
  }
}

}  // namespace quib::fb::cliente
