#pragma once
// The program's version text, from the version compiled in by CMake (major.minor.release.build).
#include <string>

namespace quib {

// major and minor joined, then the release with at least 2 digits and the build with at least 3:
// 2.6.2.1 gives "26.02.001".
std::string FormatarVersao(unsigned major, unsigned minor, unsigned release, unsigned build);

// The running program's version text; sent sales carry it.
std::string VersaoDoPrograma();

}  // namespace quib
