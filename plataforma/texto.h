#pragma once
// Text helpers shared by every layer. Letters are ASCII and the Latin-1 letters in UTF-8.
#include <string>

namespace quib {

std::string Maiusculas(const std::string& texto);
std::string Minusculas(const std::string& texto);
// Compares in place, without building copies.
bool IguaisSemCaixa(const std::string& a, const std::string& b);

// Without blanks and control characters (every byte up to ' ') at either end.
std::string Aparar(const std::string& texto);

// Without blanks and tabs at either end; other control characters stay (line readers that keep
// what the file holds).
inline bool EhBranco(char c) { return c == ' ' || c == '\t'; }
std::string SemBrancosNasPontas(const std::string& texto);

// A database or client message on one line: its non-empty lines joined by `separador`, without the
// "-" that marks each continuation line after the first.
std::string EmUmaLinha(const std::string& texto, const std::string& separador = " ");

}  // namespace quib
