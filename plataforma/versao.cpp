/*
 * Formats the version numbers that the build must define as macros, or compilation stops, into the
 * program's version text. Release and build are zero-padded but never cut.
 */
#include "plataforma/versao.h"

#include <cstdio>

#ifndef QUIB01_VERSAO_MAJOR
#error "QUIB01_VERSAO_MAJOR/MINOR/RELEASE/BUILD come from the CMake project version"
#endif

namespace quib {

std::string FormatarVersao(unsigned major, unsigned minor, unsigned release, unsigned build) {
  char texto[64];
  std::snprintf(texto, sizeof texto, "%u%u.%02u.%03u", major, minor, release, build);
  return texto;
}

std::string VersaoDoPrograma() {
  return FormatarVersao(QUIB01_VERSAO_MAJOR, QUIB01_VERSAO_MINOR, QUIB01_VERSAO_RELEASE,
                        QUIB01_VERSAO_BUILD);
}

}  // namespace quib
