#pragma once
// Blank handling shared by the text file readers (registry export, INI profile).
#include <string>

namespace quib {

inline bool EhBranco(char c) { return c == ' ' || c == '\t'; }

// The text without blanks and tabs at either end.
inline std::string SemBrancosNasPontas(const std::string& s) {
  size_t i = 0, f = s.size();
  while (i < f && EhBranco(s[i])) ++i;
  while (f > i && EhBranco(s[f - 1])) --f;
  return s.substr(i, f - i);
}

}  // namespace quib
