#pragma once
// An INI profile file read and written with the Windows profile rules (GetPrivateProfileString /
// WritePrivateProfileString as Delphi's TIniFile uses them):
// - "[section]" opens a section; "key=value" holds a value; lines starting with ';' are comments;
// - section and key names compare without regard to (ASCII) case; the first matching section and,
//   inside it, the first matching key win;
// - blanks around the key and the value are ignored; a value in matching quotes loses them;
// - plain 8-bit text, no conversion; a file starting with a UTF-16 byte order mark is read as UTF-16
//   (values then come as UTF-8) and written back in UTF-16;
// - a line ends at LF, CR LF or a lone CR; new lines take the file's own line end.
// Only a regular file of at most 1 MB is read; anything else makes the object unreadable (Erro()).
// The file is read once, when the object is built: build one for each load or save.
// Every Write* goes to disk at once, like WritePrivateProfileString; the Set* change only the
// copy in memory and UpdateFile writes them all at once, like TMemIniFile. A change touches only
// the key's own line (or adds one line, or a section and its line): every other byte stays. The
// file is always replaced whole: written beside it under another name, then renamed over it, so a
// stop half-way leaves the old file or the new one, never a mix.
#include <string>
#include <vector>

#include "plataforma/datahora.h"

namespace quib {

class PerfilIni {
 public:
  // A missing file reads as empty (every read gives its default) and is not created by reading.
  explicit PerfilIni(std::string caminho);

  const std::string& Caminho() const { return caminho_; }
  // Why an existing file could not be read ("" when it was): reads then give their defaults and
  // writes throw, so the file is never overwritten.
  const std::string& Erro() const { return erro_; }

  enum class Codificacao { Bytes, Utf16LE, Utf16BE };

  std::string ReadString(const std::string& secao, const std::string& chave, const std::string& padrao) const;
  // The whole value as a 32-bit integer (decimal, or hex as "$1F" / "0x1F"); anything else: padrao.
  int ReadInteger(const std::string& secao, const std::string& chave, int padrao) const;
  // ReadInteger != 0; a value that is not an integer gives padrao.
  bool ReadBool(const std::string& secao, const std::string& chave, bool padrao) const;
  // A time of day as h:m or h:m:s (one or two digits each, optional ".zzz" milliseconds);
  // anything else, or an impossible time, gives padrao.
  TDateTime ReadTime(const std::string& secao, const std::string& chave, TDateTime padrao) const;
  // Where a reader would look: the 1-based line of the key (0 when absent), and whether the
  // section is there at all.
  size_t LinhaDaChave(const std::string& secao, const std::string& chave) const;
  bool TemSecao(const std::string& secao) const;

  // Replaces the key's value in place, or adds "key=value" after the last non-blank line of its
  // section, or adds the section at the end of the file. New lines use the file's line end (CRLF
  // for a new file). Throws std::runtime_error naming the file when it cannot be written; the
  // object then keeps its previous contents.
  void WriteString(const std::string& secao, const std::string& chave, const std::string& valor);
  void WriteInteger(const std::string& secao, const std::string& chave, int valor);
  void WriteBool(const std::string& secao, const std::string& chave, bool valor);  // "1" / "0"
  void WriteTime(const std::string& secao, const std::string& chave, TDateTime valor);  // hh:mm:ss

  // The same changes in memory only; a file that exists but could not be read throws here.
  void SetString(const std::string& secao, const std::string& chave, const std::string& valor);
  void SetBool(const std::string& secao, const std::string& chave, bool valor);
  void SetTime(const std::string& secao, const std::string& chave, TDateTime valor);
  // Writes the copy in memory (created when missing). Throws std::runtime_error naming the file
  // when it cannot be written; the file on disk is then as it was.
  void UpdateFile() const;

 private:
  struct Posicao;
  Posicao Localizar(const std::string& secao, const std::string& chave) const;

  std::string caminho_;
  std::vector<std::string> linhas_;  // each with its own line end, so the file is rebuilt byte for byte
  bool ilegivel_ = false;            // exists but could not be read: never overwrite it
  std::string erro_;
  Codificacao codificacao_ = Codificacao::Bytes;  // as found, kept when writing
};

}  // namespace quib
