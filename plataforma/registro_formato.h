#pragma once
// The registry export format (.reg) as both the reader and the editor of the installation key
// file take it: the file's encoding, the header, key lines and value names.
#include <string>

namespace quib::formato_registro {

// A line that does not follow the format; the caller names the file and the line.
class ErroLinha {
 public:
  explicit ErroLinha(std::string motivo) : motivo(std::move(motivo)) {}
  std::string motivo;
};

// How the file's bytes are written: regedit exports UTF-16LE with its byte order mark; a file
// written by hand is UTF-8 (with or without a mark) or the installation's ANSI code page.
enum class Codificacao { Utf16LE, Utf16BE, Utf8ComMarca, Utf8, Ansi };
Codificacao CodificacaoDoArquivo(const std::string& bruto);
size_t TamanhoDaMarca(Codificacao c);  // the byte order mark's bytes
// The bytes (after the mark) as UTF-8.
std::string DecodificarTrecho(const std::string& bytes, Codificacao c);
// UTF-8 text as the file's bytes; throws ErroLinha for a character the code page lacks.
std::string CodificarTrecho(const std::string& texto, Codificacao c);
// The whole file as UTF-8, its mark left out.
std::string DecodificarArquivo(const std::string& bruto);

// "REGEDIT4" or "Windows Registry Editor Version 5.00": whether hex(2) texts are UTF-16.
// ErroLinha for any other line.
bool CabecalhoUnicode(const std::string& linha);

struct LinhaDeChave {
  std::string caminho;  // lower case, without trailing backslashes
  bool apagar = false;  // [-caminho]
};
LinhaDeChave LerLinhaDeChave(const std::string& linha);
// The installation key, written long (HKEY_CURRENT_USER) or short (HKCU), in lower case.
bool EhChaveDaInstalacao(const std::string& caminhoMinusculo);
// The key line regedit writes for it.
inline constexpr const char* kLinhaDaChave = "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]";
inline constexpr const char* kCabecalho = "Windows Registry Editor Version 5.00";

// A quoted text from s[i] == '"'; leaves i after the closing quote. Only \\ and \" are escapes,
// as regedit writes them; any other backslash stays as it is.
std::string LerEntreAspas(const std::string& s, size_t& i);
// The text quoted as regedit writes it: backslashes and quotes escaped.
std::string EntreAspas(const std::string& texto);
// The value's name ("" for the default value, @) and the '=' after it; leaves i after the '='.
std::string LerNomeDoValor(const std::string& linha, size_t& i);

}  // namespace quib::formato_registro
