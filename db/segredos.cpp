/*
 * Builds the stored-password rule from defaults and optional registry values, turns a stored CNH
 * into the database password, and inverts that turn for writing one back. CnhDaSenha checks its
 * own output by passing it through SenhaDoBanco, so the two functions must stay exact inverses.
 */
#include "db/segredos.h"

#include "db/modulos.h"

namespace quib {

// The starting point of LerRegraSenha, used for any setting the registry lacks.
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
  // Each present value replaces only its own default, so a key that holds just the suffix keeps
  // the default offset and reserved pair.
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

std::optional<std::string> CnhDaSenha(const Segredo& senha, const RegraSenha& regra) {
  const std::string& texto = senha.Revelar();
  const std::string& sufixo = regra.sufixo.Revelar();
  std::string base;
  if (senha == regra.substituta) {
    base = regra.reservada.Revelar();
  } else if (texto.size() >= sufixo.size() && texto.ends_with(sufixo)) {
    base = texto.substr(0, texto.size() - sufixo.size());
  } else {
    return std::nullopt;
  }
  // The key is built from the base's length plus the offset, wrapping at 65536, which mirrors
  // SenhaDoBanco.
  const auto chave = static_cast<unsigned short>(CaracteresDoTexto(base) + regra.deslocamento);
  std::optional<std::string> cnh = CodificarSenha(base, chave);
  if (!cnh || cnh->find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return std::nullopt;
  // The reserved password and its stand-in make some passwords unreachable: the round trip says.
  if (!(SenhaDoBanco(*cnh, regra) == senha)) return std::nullopt;
  return cnh;
}

}  // namespace quib
