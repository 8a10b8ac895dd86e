#pragma once
// Shared access to the Firebird client (only for db/firebird sources).
#include <firebird/Interface.h>

#include <string>

#include "db/firebird/erros.h"
#include "db/firebird/referencia.h"
#include "db/firebird/vigia.h"

namespace quib::fb::cliente {

Firebird::IMaster* Master();
Firebird::IUtil* Util();

ErroBanco ParaErroBanco(const Firebird::FbException& e);

// Runs f with a throwing status wrapper and turns client errors into ErroBanco; the call is
// watched by the stall bound of the thread's connection (vigia.h).
template <typename F>
auto Chamar(F&& f) {
  Descartavel<Firebird::IStatus> st(Master()->getStatus());
  Firebird::ThrowStatusWrapper status(st.get());
  VigiaChamada vigia;
  try {
    return f(&status);
  } catch (const Firebird::FbException& e) {
    ErroBanco erro = ParaErroBanco(e);
    if (vigia.Disparou()) throw ErroBanco(vigia.MensagemTempoEsgotado(), erro.CodigoGds());
    throw erro;
  }
}

}  // namespace quib::fb::cliente
