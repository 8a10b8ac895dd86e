#pragma once
// Replacing a file in one step: the new bytes go to a temporary file beside it, reach the disk,
// and are renamed over it. On any failure (a full disk, a folder that cannot be written) the
// temporary file is removed and the old file stays as it was.
#include <stdexcept>
#include <string>

namespace quib {

class ErroGravacao : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Through a link the file it points at is replaced and the link stays. The old file's mode, and
// its owner and group where the caller may set them, carry over; a new file gets modoNovo.
// ErroGravacao "Não foi possível gravar o arquivo '<caminho>': <motivo>".
void GravarSubstituindo(const std::string& caminho, const std::string& bytes, unsigned modoNovo = 0644);

}  // namespace quib
