#pragma once
// Text between UTF-8 (the program's own strings), UTF-16 (files saved as "Unicode" on Windows) and
// Windows-1252 (the store database's character set and old ANSI files). Written by hand: this layer
// links no Qt, and each caller chooses what a bad byte becomes.
#include <cstddef>
#include <optional>
#include <string>

namespace quib {

enum class OrdemUtf16 { LE, BE };

// What a byte that is not valid UTF-8 becomes: U+FFFD, or the character with the byte's own value.
enum class ByteInvalido { Substituir, ComoLatin1 };

void AnexarUtf8(std::string& saida, char32_t cp);

// The code point at s[i], leaving i after it; nullopt (i unchanged) when the bytes there are not
// valid UTF-8: a stray or overlong byte, a cut sequence, a surrogate or beyond U+10FFFF.
std::optional<char32_t> LerUtf8(const std::string& s, size_t& i);
bool Utf8Valido(const std::string& s);

std::u16string Utf8ParaUtf16(const std::string& texto, ByteInvalido invalido);
// An unpaired surrogate becomes U+FFFD.
std::string Utf16ParaUtf8(const std::u16string& unidades);

// UTF-16 bytes in the given order (a byte order mark is decoded as any other character, U+FEFF);
// an odd last byte becomes U+FFFD.
std::string BytesUtf16ParaUtf8(const std::string& bytes, OrdemUtf16 ordem);
std::string Utf8ParaBytesUtf16(const std::string& texto, OrdemUtf16 ordem, ByteInvalido invalido);

// Windows-1252 as MultiByteToWideChar maps it: the five unassigned bytes keep their own value.
char32_t CaractereWin1252(unsigned char byte);
std::string Win1252ParaUtf8(const std::string& bytes);
// The byte of the character; nullopt when Windows-1252 has none (C1 controls included).
std::optional<unsigned char> ByteWin1252(char32_t c);

}  // namespace quib
