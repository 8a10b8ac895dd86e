#pragma once
// Every value of the installation key that this program reads, with its type and when it must be
// there: what `quib01 registro` shows, what `registro --criar` writes and what `verificar` asks of
// a key. The readers (settings, connections, update, close password) take them by these names.
#include <string>
#include <vector>

#include "plataforma/registro.h"

namespace quib {

enum class TipoDoValor { Texto, Dword };

// When the start-up or the settings stop without the value.
enum class Exigencia { Opcional, Sempre, UmBanco, ComBalanca };

struct ValorDaInstalacao {
  const char* nome;
  TipoDoValor tipo;
  Exigencia exigencia;
  bool secreto;  // shown as ***
  const char* descricao;
};

const std::vector<ValorDaInstalacao>& ValoresDaInstalacao();
const ValorDaInstalacao* ProcurarValorDaInstalacao(const std::string& nome);  // any case

// What the key lacks or holds with the wrong type, one text per value ("falta o valor 'LOJA'
// (texto)"); empty when the program can read every value it needs.
std::vector<std::string> ProblemasDaChave(const RegistroVarMEL& registro);

// The value as `registro` shows it: *** for a secret, "(ausente)" when absent.
std::string ValorParaMostrar(const RegistroVarMEL& registro, const ValorDaInstalacao& valor);

}  // namespace quib
