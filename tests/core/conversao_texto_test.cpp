// Text between UTF-8, UTF-16 and Windows-1252, on good and bad input.
#include "plataforma/conversao_texto.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

// A byte order mark in the input is not dropped; it comes out as U+FEFF. An unpaired surrogate,
// whether high or low, and a trailing odd byte each become one U+FFFD. The neighbouring letter is
// kept, so "\x3D\xD8" "B\0" gives U+FFFD then B.
TEST(ConversaoTexto, BytesUtf16ParaUtf8) {
  struct Caso {
    const char* nome;
    std::string bytes;
    OrdemUtf16 ordem;
    std::string texto;
  } casos[] = {
      {"LE with its mark", std::string("\xFF\xFE" "A\0\xE7\0", 6), OrdemUtf16::LE, "\uFEFFA\u00E7"},
      {"BE with its mark", std::string("\xFE\xFF\0A\x20\xAC", 6), OrdemUtf16::BE, "\uFEFFA\u20AC"},
      {"surrogate pair", std::string("\x3D\xD8\x00\xDE", 4), OrdemUtf16::LE, "\U0001F600"},
      {"high surrogate at the end", std::string("A\0\x3D\xD8", 4), OrdemUtf16::LE, "A\uFFFD"},
      {"high surrogate before a letter", std::string("\x3D\xD8" "B\0", 4), OrdemUtf16::LE, "\uFFFDB"},
      {"lone low surrogate", std::string("\xDC\x00\0C", 4), OrdemUtf16::BE, "\uFFFDC"},
      {"odd byte count", std::string("A\0B", 3), OrdemUtf16::LE, "A\uFFFD"},
      {"one byte", "A", OrdemUtf16::LE, "\uFFFD"},
      {"empty", "", OrdemUtf16::BE, ""},
  };
  // nome labels any failing case.
  for (const auto& c : casos) EXPECT_EQ(BytesUtf16ParaUtf8(c.bytes, c.ordem), c.texto) << c.nome;
}

// Each bad byte becomes its own result rather than one per broken sequence. So "\xE0\x80\xAF"
// gives three U+FFFD under Substituir, or three code points of the same values (U+00E0 U+0080
// U+00AF) under ComoLatin1.
TEST(ConversaoTexto, Utf8ParaUtf16ConformeOByteInvalido) {
  struct Caso {
    const char* nome;
    std::string texto;
    std::u16string substituido, latin1;
  } casos[] = {
      {"valid, every length", "a\u00E7\u20AC\U0001F600", u"a\u00E7\u20AC\U0001F600", u"a\u00E7\u20AC\U0001F600"},
      {"UTF-8 byte order mark", "\xEF\xBB\xBFx", u"\uFEFFx", u"\uFEFFx"},
      {"Windows-1252 byte", "S\xE3o", u"S\uFFFDo", u"S\u00E3o"},
      {"lead byte before a letter", "\xC3(", u"\uFFFD(", u"\u00C3("},
      {"overlong NUL", "\xC0\x80", u"\uFFFD\uFFFD", u"\u00C0\u0080"},
      {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", u"\u00E0\u0080\u00AF"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", u"\u00ED\u00A0\u0080"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", u"\u00F4\u0090\u0080\u0080"},
      {"cut at the end", "x\xE2\x82", u"x\uFFFD\uFFFD", u"x\u00E2\u0082"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Utf8ParaUtf16(c.texto, ByteInvalido::Substituir), c.substituido) << c.nome;
    EXPECT_EQ(Utf8ParaUtf16(c.texto, ByteInvalido::ComoLatin1), c.latin1) << c.nome;
    // Utf8Valido must be true exactly when substitution produced no U+FFFD. None of the inputs
    // holds a literal U+FFFD, so the two always agree.
    EXPECT_EQ(Utf8Valido(c.texto), c.substituido.find(u'\uFFFD') == std::u16string::npos) << c.nome;
  }
}

TEST(ConversaoTexto, Utf8ParaBytesUtf16VoltaAoMesmoTexto) {
  const std::string texto = "\uFEFF[Se\u00E7\u00E3o]\r\nK=\u20AC \U0001F600\r\n";
  for (OrdemUtf16 ordem : {OrdemUtf16::LE, OrdemUtf16::BE}) {
    std::string bytes = Utf8ParaBytesUtf16(texto, ordem, ByteInvalido::Substituir);
    // The text's own leading U+FEFF becomes FF FE in LE and FE FF in BE.
    EXPECT_EQ(bytes.substr(0, 2), ordem == OrdemUtf16::LE ? "\xFF\xFE" : "\xFE\xFF");
    EXPECT_EQ(BytesUtf16ParaUtf8(bytes, ordem), texto);
  }
  // The invalid byte 0xFF is replaced by U+FFFD, written little-endian as FD FF.
  EXPECT_EQ(Utf8ParaBytesUtf16("a\xFF", OrdemUtf16::LE, ByteInvalido::Substituir), std::string("a\0\xFD\xFF", 4));
}

// Bytes 0x80 to 0x9F map to the typographic characters, such as 0x80 to the euro sign. The
// unassigned 0x81, 0x8D and 0x9D map to the code point of the same value, but that code point does
// not map back.
TEST(ConversaoTexto, Windows1252NosDoisSentidos) {
  struct Caso {
    unsigned char byte;
    char32_t caractere;
    bool volta;  // the character maps back to the byte
  } casos[] = {
      {'A', U'A', true},          {0x80, U'\u20AC', true}, {0x93, U'\u201C', true},
      {0x9F, U'\u0178', true},    {0xA0, U'\u00A0', true}, {0xE9, U'\u00E9', true},
      {0xFF, U'\u00FF', true},    {0x81, 0x81, false},     {0x8D, 0x8D, false},
      {0x9D, 0x9D, false},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(CaractereWin1252(c.byte), c.caractere) << int(c.byte);
    EXPECT_EQ(ByteWin1252(c.caractere), c.volta ? std::optional<unsigned char>(c.byte) : std::nullopt)
        << int(c.byte);
  }
  // Outside Windows-1252: C1 controls, the rest of Unicode, surrogates.
  for (char32_t c : {char32_t(0x80), char32_t(0x9F), U'\u0100', U'\u20AD', U'\U0001F600', char32_t(0xD800)})
    EXPECT_EQ(ByteWin1252(c), std::nullopt) << int(c);
  // Conversion goes byte by byte through the table, so 0x80 gives the euro sign and the unassigned
  // 0x81 gives U+0081.
  EXPECT_EQ(Win1252ParaUtf8("S\xE3o \x80\x81"), "S\u00E3o \u20AC\u0081");
}

}  // namespace
}  // namespace quib
