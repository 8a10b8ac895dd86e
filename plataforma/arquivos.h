#pragma once
// Deleting and renaming a file that something else may hold for a moment: retried with a pause
// between tries, and bounded, so a file that can never go away does not hold the caller for ever.
#include <filesystem>

namespace quib {

// A dangling link is still something in the way.
bool ExisteNoCaminho(const std::filesystem::path& caminho);

// The bound: this many 100 ms pauses at most.
inline constexpr int kMaximoEsperas = 50;

// Deletes while the file exists; with pEsperar, 100 ms after every try that left it (bounded).
// True when the file no longer exists.
bool ApagarArquivoComEspera(const std::filesystem::path& arquivo, bool pEsperar);
// Renames origem to destino until destino exists, 100 ms between tries (bounded). True when
// destino exists.
bool MoverArquivo(const std::filesystem::path& origem, const std::filesystem::path& destino);

}  // namespace quib
