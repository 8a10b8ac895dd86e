#pragma once
// Writing the installation key file: a whole new key as regedit exports it, or one value set or
// removed with every other line, and the file's encoding, kept as they were. Every change
// replaces the file in one step (plataforma/gravacao_atomica.h); a refused change leaves it as
// it was.
#include <cstdint>
#include <string>
#include <vector>

#include "plataforma/registro.h"

namespace quib {

struct ValorDoRegistro {
  std::string nome;
  bool dword = false;
  std::string texto;        // a text value
  std::uint32_t numero = 0;  // a dword
};

// The value's line as regedit writes it: "NOME"="texto" or "NOME"=dword:0000000a. Throws
// ErroRegistro for a name or text that a line cannot hold (a line break, a NUL).
std::string LinhaDoValor(const ValorDoRegistro& valor);

// A new key file with these values, in order: UTF-16LE with its byte order mark and CRLF lines,
// as regedit exports; a new file is 0640 (it holds the stored password). An existing file is
// refused unless substituir. ErroRegistro or ErroGravacao.
void CriarArquivoDeRegistro(const std::string& caminho, const std::vector<ValorDoRegistro>& valores,
                            bool substituir);

// Sets one value of the key in an existing key file: the last line that gives it is replaced, or
// the line is added after the key's last value (the key is added when the file lacks it).
// Refused (ErroRegistro, file untouched) when the file is missing, is not a registry export, has
// a line the reader would refuse, or the caller may not write it.
void DefinirValorNoArquivo(const std::string& caminho, const ValorDoRegistro& valor);

// Removes every line of the key that gives the value; false (file untouched) when there is none.
bool RemoverValorDoArquivo(const std::string& caminho, const std::string& nome);

}  // namespace quib
