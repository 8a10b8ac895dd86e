#include "db/segredos.h"

#include "db/modulos.h"

namespace quib {

RegraSenha RegraSenhaPadrao() {
  RegraSenha r;
  r.deslocamento = 0;
  r.reservada = Segredo("b@lvorqin");
  r.substituta = Segredo("pelorinda");
  r.sufixo = Segredo("vtq");
  return r;
}

RegraSenha LerRegraSenha(const RegistroVarMEL& registro) {
  RegraSenha r = RegraSenhaPadrao();
  if (registro.ValorExiste("Quib01_SenhaDeslocamento"))
    r.deslocamento = static_cast<unsigned short>(registro.LerInteiro("Quib01_SenhaDeslocamento"));
  auto texto = [&](const char* nome, Segredo& destino) {
    if (registro.ValorExiste(nome)) destino = Segredo(registro.LerTexto(nome));
  };
  texto("Quib01_SenhaReservada", r.reservada);
  texto("Quib01_SenhaSubstituta", r.substituta);
  texto("Quib01_SenhaSufixo", r.sufixo);
  return r;
}

Segredo SenhaDoBanco(const std::string& cnh, const RegraSenha& regra) {
  std::string senha;
  if (!cnh.empty()) {
    // The sum wraps at 65536, as the key is a 16-bit number.
    auto chave = static_cast<unsigned short>(CaracteresDoTexto(cnh) + regra.deslocamento);
    senha = DecodificarSenha(cnh, chave);
  }
  if (senha == regra.reservada.Revelar()) return regra.substituta;
  return Segredo(senha + regra.sufixo.Revelar());
}

}  // namespace quib
