#include "db/firebird/cliente.h"

#include <vector>

namespace quib::fb::cliente {

Firebird::IMaster* Master() {
  static Firebird::IMaster* master = Firebird::fb_get_master_interface();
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
