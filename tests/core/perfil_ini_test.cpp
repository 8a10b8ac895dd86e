/*
 * Checks PerfilIni, a reader and writer of sectioned key=value profile files, against files
 * written byte for byte into a temporary folder for each test. Reads match section and key names
 * whatever their case, use the first matching section and key, and fall back to the caller's
 * default when a value is absent or cannot be parsed. Writes change one line in place or add one,
 * and keep the file's encoding, mark and line ends. They reach the disk at once, since the tests
 * read the file back while the object is still alive. A missing file gives defaults and is created
 * only by a write; a failed write throws std::runtime_error and leaves nothing behind.
 */
#include "plataforma/perfil_ini.h"

#include <gtest/gtest.h>

#include "pasta_temporaria.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace quib {
namespace {

// Gives each test its own temporary folder; the file itself exists only once a test writes it.
class PerfilIniTest : public testing::Test {
 protected:
  // Writes exactly the bytes given, so tests control line ends, marks and 8-bit bytes.
  void Escrever(const std::string& bytes) { teste::EscreverArquivo(caminho_, bytes); }
  // Returns the raw bytes, so expectations compare line ends and marks as well as text.
  std::string Ler() const { return teste::LerArquivo(caminho_); }

  // Must stay declared before pasta_ and caminho_, whose initialisers read it: members are
  // initialised in declaration order, so moving it below them would read a folder not yet built.
  teste::PastaTemporaria temporaria_{"perfil"};
  std::string pasta_ = temporaria_.caminho.string();
  std::string caminho_ = pasta_ + "/Quib01.cfg";
};

// Shared CRLF sample: a comment line, a [Receber] whose key Ativado appears twice with different
// case and blanks, values that are quoted, malformed, hexadecimal, negative or empty, a line with
// no '=', a commented key, and a second [Receber] that lookups must never reach.
const char* const kArquivo =
    "; agenda da loja\r\n"
    "[Receber]\r\n"
    "  ativado = 1  \r\n"
    "CargaDiaIniPrg=0\r\n"
    "Ativado=0\r\n"
    "\r\n"
    "[ENVIAR]\r\n"
    "Pedi01_TpG= 01:30:00 \r\n"
    "Texto=\"  com aspas  \"\r\n"
    "Numero=12abc\r\n"
    "Hex=0x1F\r\n"
    "Negativo=-7\r\n"
    "Vazio=\r\n"
    "sem sinal de igual\r\n"
    ";Comentado=5\r\n"
    "[Receber]\r\n"
    "Extra=7\r\n";

TEST_F(PerfilIniTest, LookupFollowsTheProfileRules) {
  Escrever(kArquivo);
  PerfilIni ini(caminho_);
  EXPECT_TRUE(ini.ReadBool("Receber", "Ativado", false));  // first occurrence, blanks and case ignored
  EXPECT_FALSE(ini.ReadBool("RECEBER", "cargadiainiprg", true));
  // Blanks around the value are trimmed, so ' 01:30:00 ' reads as '01:30:00'.
  EXPECT_EQ(ini.ReadString("enviar", "PEDI01_TPG", "x"), "01:30:00");
  // The enclosing double quotes are stripped, but the blanks inside them are kept.
  EXPECT_EQ(ini.ReadString("Enviar", "Texto", "x"), "  com aspas  ");
  EXPECT_EQ(ini.ReadString("Enviar", "Vazio", "x"), "");  // present but empty is not the default
  EXPECT_EQ(ini.ReadString("Enviar", "Ausente", "x"), "x");
  EXPECT_EQ(ini.ReadString("Nenhuma", "Ativado", "x"), "x");
  EXPECT_EQ(ini.ReadString("Enviar", "Comentado", "x"), "x");
  // A line without '=' defines no key, even when its whole text is the name asked for.
  EXPECT_EQ(ini.ReadString("Enviar", "sem sinal de igual", "x"), "x");
  EXPECT_EQ(ini.ReadInteger("Receber", "Extra", -1), -1);  // only the first [Receber] counts
  // Trailing text makes the whole number invalid, so '12abc' gives the default 42 rather than 12.
  EXPECT_EQ(ini.ReadInteger("Enviar", "Numero", 42), 42);
  // A 0x prefix is read as hexadecimal: 0x1F is 1×16 + 15 = 31.
  EXPECT_EQ(ini.ReadInteger("Enviar", "Hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("Enviar", "Negativo", 0), -7);
  // An empty value is no integer, so ReadInteger falls back to 9 even though ReadString returned
  // the empty text for the same key.
  EXPECT_EQ(ini.ReadInteger("Enviar", "Vazio", 9), 9);
}

TEST_F(PerfilIniTest, BooleanIsAnInteger) {
  struct Caso {
    const char* valor;
    bool padrao, esperado;
  } casos[] = {
      {"1", false, true}, {"0", true, false},   {" 0 ", true, false}, {"2", false, true},
      {"-1", false, true}, {"sim", true, true}, {"sim", false, false}, {"", true, true},
      {"1.0", false, false}, {"99999999999", true, true},
  };
  // Any nonzero integer, negative included, is true; text that is not an integer, such as 'sim' or
  // the empty value, gives the caller's default, which is why 'sim' is tried with both defaults.
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.valor);
    // Each case rewrites the file and reads it with a new PerfilIni, so no earlier case's value
    // can leak in.
    Escrever(std::string("[S]\r\nB=") + caso.valor + "\r\n");
    EXPECT_EQ(PerfilIni(caminho_).ReadBool("S", "B", caso.padrao), caso.esperado);
  }
}

TEST_F(PerfilIniTest, TimeIsReadLeniently) {
  // Times are fractions of a day here: 00:00:00 is 0.0, and a later test expects 02:00:00 to be
  // 2/24.
  const TDateTime padrao = CodificarHora(1, 0, 0);
  struct Caso {
    const char* valor;
    TDateTime esperado;
  } casos[] = {
      {"01:00:00", CodificarHora(1, 0, 0)},
      {"1:2:3", CodificarHora(1, 2, 3)},
      {"   07:05   ", CodificarHora(7, 5, 0)},
      {"00:00:00", 0.0},
      {"23:59:59", CodificarHora(23, 59, 59)},
      {"12:30:15.5", CodificarHora(12, 30, 15, 500)},
      {"", padrao},
      {"abc", padrao},
      {"25:00:00", padrao},
      {"10:60", padrao},
      {"10", padrao},
      {"10:", padrao},
      {"1:2:3:4", padrao},
      {"100:00", padrao},
      {"01:00:00 x", padrao},
  };
  // Accepted forms are h:m or h:m:s with one- or two-digit fields, optional blanks around them,
  // and fractional seconds (15.5 s becomes 15 s 500 ms). An hour above 23, minute 60, a lone
  // number, an empty field, a fourth field, a three-digit hour or trailing text each give the
  // default.
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.valor);
    // LF line ends here, to show that reading does not depend on CRLF.
    Escrever(std::string("[Enviar]\nVales=") + caso.valor + "\n");
    EXPECT_DOUBLE_EQ(PerfilIni(caminho_).ReadTime("Enviar", "Vales", padrao), caso.esperado);
  }
}

TEST_F(PerfilIniTest, WritesChangeOnlyTheirOwnLines) {
  Escrever(kArquivo);
  PerfilIni ini(caminho_);
  ini.WriteBool("receber", "ATIVADO", false);                     // first occurrence, in place
  ini.WriteTime("Enviar", "Pedi01_TpG", CodificarHora(2, 5, 9));  // in place
  ini.WriteInteger("Enviar", "Novo", 15);                         // end of its section
  ini.WriteString("Extra", "Chave", "valor com = e espaços");     // new section at the end
  // The rewritten lines drop the blanks around '=' and keep the key name as the file spells it
  // ('ativado'). Times are written as zero-padded HH:MM:SS. The new key lands after the section's
  // last line even though that line is a comment, and the second [Receber] is left alone.
  EXPECT_EQ(Ler(),
            "; agenda da loja\r\n"
            "[Receber]\r\n"
            "ativado=0\r\n"
            "CargaDiaIniPrg=0\r\n"
            "Ativado=0\r\n"
            "\r\n"
            "[ENVIAR]\r\n"
            "Pedi01_TpG=02:05:09\r\n"
            "Texto=\"  com aspas  \"\r\n"
            "Numero=12abc\r\n"
            "Hex=0x1F\r\n"
            "Negativo=-7\r\n"
            "Vazio=\r\n"
            "sem sinal de igual\r\n"
            ";Comentado=5\r\n"
            "Novo=15\r\n"
            "[Receber]\r\n"
            "Extra=7\r\n"
            "[Extra]\r\n"
            "Chave=valor com = e espaços\r\n");
  // A fresh reader confirms the written values, including the text holding '=', which survives
  // because the line is split at its first '='.
  PerfilIni relido(caminho_);
  EXPECT_FALSE(relido.ReadBool("Receber", "Ativado", true));
  EXPECT_EQ(relido.ReadString("Enviar", "Pedi01_TpG", ""), "02:05:09");
  EXPECT_EQ(relido.ReadInteger("Enviar", "Novo", 0), 15);
  EXPECT_EQ(relido.ReadString("extra", "chave", ""), "valor com = e espaços");
}

TEST_F(PerfilIniTest, NewLinesFollowTheFilesShape) {
  struct Caso {
    const char* nome;
    std::string antes, secao, esperado;
  } casos[] = {
      {"LF file, key after the last non-blank line", "[Enviar]\nA=1\n\n\n[Receber]\nB=2\n", "Enviar",
       "[Enviar]\nA=1\nK=v\n\n\n[Receber]\nB=2\n"},
      {"empty section", "[Enviar]\r\n[Receber]\r\n", "enviar", "[Enviar]\r\nK=v\r\n[Receber]\r\n"},
      {"last line without line end", "[Receber]\r\nB=2", "Enviar", "[Receber]\r\nB=2\r\n[Enviar]\r\nK=v\r\n"},
      {"section at the end without line end", "[Enviar]\nA=1", "Enviar", "[Enviar]\nA=1\nK=v\n"},
      {"UTF-8 BOM before the first section", "\xEF\xBB\xBF[Enviar]\r\nK=0\r\n", "Enviar",
       "\xEF\xBB\xBF[Enviar]\r\nK=v\r\n"},
      {"8-bit bytes kept as they are", "; S\xE3o Paulo\n[Enviar]\nNome=\xC7\n", "Enviar",
       "; S\xE3o Paulo\n[Enviar]\nNome=\xC7\nK=v\n"},
  };
  // Trace of the first case: [Enviar] ends with 'A=1' and two blank lines, so K=v goes right after
  // 'A=1', the blank lines stay before [Receber], and the new line gets the file's LF.
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Escrever(caso.antes);
    // When the last line has no line end, one is added in the file's own style before anything is
    // appended.
    PerfilIni(caminho_).WriteString(caso.secao, "K", "v");
    EXPECT_EQ(Ler(), caso.esperado);
  }
}

TEST_F(PerfilIniTest, NewFileIsWrittenWithCrLf) {
  {
    PerfilIni ini(caminho_);
    // No file exists yet, so the first write creates it with CRLF. Sections appear in the order
    // first written and keys in write order within them, even when writes alternate between
    // sections.
    ini.WriteBool("Receber", "Ativado", true);
    ini.WriteBool("Receber", "CargaDiaIniPrg", false);
    ini.WriteBool("Enviar", "Ativado", true);
    ini.WriteTime("Enviar", "Pedi01_TpG", CodificarHora(1, 0, 0));
    // A zero time is written as 00:00:00 and reads back as 0.0, not as the 0.5 default.
    ini.WriteTime("Receber", "Intervalo", 0.0);
  }
  EXPECT_EQ(Ler(),
            "[Receber]\r\nAtivado=1\r\nCargaDiaIniPrg=0\r\nIntervalo=00:00:00\r\n"
            "[Enviar]\r\nAtivado=1\r\nPedi01_TpG=01:00:00\r\n");
  PerfilIni relido(caminho_);
  EXPECT_DOUBLE_EQ(relido.ReadTime("Enviar", "Pedi01_TpG", 0.0), CodificarHora(1, 0, 0));
  EXPECT_DOUBLE_EQ(relido.ReadTime("Receber", "Intervalo", 0.5), 0.0);
}

// UTF-16 text in the file's byte order, with its mark.
std::string Utf16(const std::string& ascii, bool le) {
  // Treats each byte as one code unit, so it serves ASCII text only: little-endian turns 'A' into
  // 'A' then a zero byte, and big-endian puts the zero byte first.
  std::string bytes = le ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : ascii) {
    bytes += le ? c : '\0';
    bytes += le ? '\0' : c;
  }
  return bytes;
}

// Notepad's "Unicode" and a file with old Mac line ends are read as the profile functions read them,
// and written back in the encoding and line ends found.
TEST_F(PerfilIniTest, Utf16AndCrOnlyFilesAreReadAndWrittenAsFound) {
  const std::string original = "[Receber]\r\nAtivado=0\r\n[Enviar]\r\nVales=02:00:00\r\n";
  const std::string depois = "[Receber]\r\nAtivado=1\r\n[Enviar]\r\nVales=02:00:00\r\nCheq01=03:00:00\r\n";
  // Drops every LF, turning CRLF lines into CR-only lines.
  auto cr = [](std::string t) {
    std::string r;
    for (char c : t)
      if (c != '\n') r += c;
    return r;
  };
  struct Caso {
    const char* nome;
    std::string antes, esperado;
  } casos[] = {
      {"UTF-16LE", Utf16(original, true), Utf16(depois, true)},
      {"UTF-16BE", Utf16(original, false), Utf16(depois, false)},
      {"só CR", cr(original), cr(depois)},
      {"só CR, sem fim na última linha", cr(original).substr(0, cr(original).size() - 1), cr(depois)},
  };
  // The last case starts from a file whose final CR was cut off; the expected bytes end with a CR
  // again, so the writer restores the missing line end in the file's CR style.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Escrever(c.antes);
    PerfilIni ini(caminho_);
    EXPECT_FALSE(ini.ReadBool("Receber", "Ativado", true));
    // 02:00:00 reads as 2/24 of a day in every encoding, so the UTF-16 bytes were decoded before
    // the time was parsed.
    EXPECT_DOUBLE_EQ(ini.ReadTime("Enviar", "Vales", 0), 2.0 / 24);
    ini.WriteBool("Receber", "Ativado", true);
    ini.WriteString("Enviar", "Cheq01", "03:00:00");
    EXPECT_EQ(Ler(), c.esperado);
    EXPECT_TRUE(PerfilIni(caminho_).ReadBool("Receber", "Ativado", false));
  }
}

TEST_F(PerfilIniTest, MissingFileGivesDefaultsAndStaysMissing) {
  PerfilIni ini(caminho_);
  EXPECT_TRUE(ini.ReadBool("Receber", "Ativado", true));
  EXPECT_FALSE(ini.ReadBool("Receber", "Ativado", false));
  EXPECT_EQ(ini.ReadInteger("Receber", "N", 3), 3);
  EXPECT_EQ(ini.ReadString("Receber", "S", "d"), "d");
  EXPECT_DOUBLE_EQ(ini.ReadTime("Enviar", "Vales", 0.25), 0.25);
  // Reads alone never create the file.
  EXPECT_FALSE(std::filesystem::exists(caminho_));
}

TEST_F(PerfilIniTest, WriteThatFailsThrowsAndChangesNothing) {
  // A file inside a folder that does not exist, so opening it for writing fails.
  const std::string semPasta = pasta_ + "/nao-existe/Quib01.cfg";
  PerfilIni ini(semPasta);
  try {
    ini.WriteBool("Receber", "Ativado", true);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    // The error text names the path that could not be written.
    EXPECT_NE(std::string(e.what()).find(semPasta), std::string::npos) << e.what();
  }
  // The failed write leaves no value behind in this object either: the read still falls back to
  // false.
  EXPECT_FALSE(ini.ReadBool("Receber", "Ativado", false));
  EXPECT_FALSE(std::filesystem::exists(pasta_ + "/nao-existe"));

  // A folder in place of the file: the same error, the folder untouched.
  std::filesystem::create_directory(caminho_);
  // A directory at the file's path fails with the same exception type, and the directory is
  // neither removed nor replaced.
  PerfilIni pasta(caminho_);
  EXPECT_THROW(pasta.WriteString("Receber", "Ativado", "1"), std::runtime_error);
  EXPECT_TRUE(std::filesystem::is_directory(caminho_));
}

}  // namespace
}  // namespace quib
