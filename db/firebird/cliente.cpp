#include "db/firebird/cliente.h"

#include <ibase.h>

#include <vector>

namespace quib::fb::cliente {

namespace {
// On SIGINT or SIGTERM the library would shut every attachment down by itself, cutting a unit of
// work in flight; the program's own stop handling decides instead.
int RecusarParadaPorSinal(const int motivo, const int, void*) { return motivo == fb_shutrsn_signal ? 1 : 0; }
}  // namespace

Firebird::IMaster* Master() {
  static Firebird::IMaster* master = [] {
    ISC_STATUS_ARRAY status;
    fb_shutdown_callback(status, RecusarParadaPorSinal, fb_shut_confirmation, nullptr);
    return Firebird::fb_get_master_interface();
  }();
  return master;
}

Firebird::IUtil* Util() { return Master()->getUtilInterface(); }

ErroBanco ParaErroBanco(const Firebird::FbException& e) {
  // formatStatus does not terminate a full buffer: leave room and terminate it ourselves.
  std::vector<char> buf(8192, '\0');
  Util()->formatStatus(buf.data(), static_cast<unsigned>(buf.size() - 1), e.getStatus());
  buf.back() = '\0';
  std::string texto(buf.data());
  while (!texto.empty() && (texto.back() == '\n' || texto.back() == ' ')) texto.pop_back();
  long codigo = 0;
  const intptr_t* v = e.getStatus()->getErrors();
  if (v && v[0] == isc_arg_gds) codigo = static_cast<long>(v[1]);
  return ErroBanco(texto, codigo);
}

}  // namespace quib::fb::cliente
