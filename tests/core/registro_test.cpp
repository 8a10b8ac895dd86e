/*
 * Tests the reader of exported registry files: AbrirChave parses a whole file and keeps only the
 * values of one fixed key, and the Ler* and ValorExiste calls then answer from what was kept.
 * Files are written byte for byte into a temporary folder for each test, as UTF-16LE with a mark
 * built here from UTF-8 text, as UTF-8 or as Windows-1252, so encodings, headers and line ends can
 * vary. A file without the key makes AbrirChave return false, while a malformed line or a
 * directory throws ErroRegistro. Typed reads of an absent or wrongly typed value throw and name
 * the value. The last test covers how CaminhoPadrao picks the file from the environment.
 */
#include "plataforma/registro.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace quib {
namespace {

// UTF-8 test text to UTF-16LE with a BOM, as regedit exports it.
std::string Utf16LeComBom(const std::string& utf8) {
  std::string saida = "\xFF\xFE";
  auto unidade = [&](char32_t u) {
    saida += static_cast<char>(u & 0xFF);
    saida += static_cast<char>((u >> 8) & 0xFF);
  };
  for (size_t i = 0; i < utf8.size();) {
    auto c = static_cast<unsigned char>(utf8[i]);
    // The lead byte sets how many continuation bytes follow: none below 0x80, one below 0xE0, two
    // below 0xF0, else three. Continuation bytes are not checked, so the input must be well-formed
    // UTF-8.
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    // Each continuation adds six bits: for C3 A3, cp starts at 0x03, then (0x03 << 6) | 0x23 =
    // 0xE3, written as E3 00.
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += extra + 1;
    // Above 0xFFFF a surrogate pair is written: after subtracting 0x10000, the top 10 bits go onto
    // 0xD800 and the low 10 onto 0xDC00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unidade(0xD800 + (cp >> 10));
      unidade(0xDC00 + (cp & 0x3FF));
    } else {
      unidade(cp);
    }
  }
  return saida;
}

// A text that already had CRLF would end up with CR CR LF, so inputs here use bare LF.
std::string ComCrLf(const std::string& texto) {
  std::string saida;
  for (char c : texto) {
    if (c == '\n') saida += '\r';
    saida += c;
  }
  return saida;
}

class RegistroTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the template is copied into a writable,
    // NUL-terminated buffer.
    std::string modelo = testing::TempDir() + "registro_XXXXXX";
    std::vector<char> nome(modelo.begin(), modelo.end());
    nome.push_back('\0');
    ASSERT_NE(mkdtemp(nome.data()), nullptr);
    pasta_ = nome.data();
  }
  void TearDown() override { std::filesystem::remove_all(pasta_); }

  std::string Arquivo(const std::string& bytes, const std::string& nome = "VarMEL.reg") {
    std::string caminho = pasta_ + "/" + nome;
    // Binary mode lets marks and CRs reach the file unchanged; the stream is a temporary, closed
    // at the end of the statement, before the path is returned.
    std::ofstream(caminho, std::ios::binary) << bytes;
    return caminho;
  }

  std::string pasta_;
};

// What the installation tool leaves, with the things a real export carries around it.
const char* const kExportacao =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Bramolini]\n"
    "\"LOJA\"=\"999\"\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]\n"
    "@=\"padrão\"\n"
    "\"LOJA\"=\"001\"\n"
    "\"CAMINHO\"=\"C:\\\\VarMEL\\\\Dados\"\n"
    "\"Descricao\"=\"Loja \\\"Centro\\\" – São Paulo €\"\n"
    "\"Vazio\"=\"\"\n"
    "\"UsaBancoOffLine\"=dword:00000001\n"
    "\"Caixa_Num\"=dword:0000000a\n"
    "\"Negativo\"=dword:ffffffff\n"
    "\"Expandido\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,5c,00,c3,00,00,00\n"
    "\"Binario\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n"
    "  16,17,18,19,1a\n"
    "\"Removido\"=\"x\"\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL\\Sub]\n"
    "\"LOJA\"=\"777\"\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]\n"
    "\"Caixa_Num\"=dword:0000000b\n"
    "\"Removido\"=-\n";

TEST_F(RegistroTest, ReadsAWindowsExportAsItIs) {
  RegistroVarMEL reg;
  ASSERT_TRUE(reg.AbrirChave(Arquivo(Utf16LeComBom(ComCrLf(kExportacao)))));
  EXPECT_TRUE(reg.ChaveAberta());

  EXPECT_EQ(reg.LerTexto("LOJA"), "001");  // neither the parent key's nor the subkey's
  EXPECT_EQ(reg.LerTexto("CAMINHO"), "C:\\VarMEL\\Dados");
  EXPECT_EQ(reg.LerTexto("Descricao"), "Loja \"Centro\" – São Paulo €");
  // The default value answers both to '@' and to the empty name.
  EXPECT_EQ(reg.LerTexto("@"), "padrão");
  EXPECT_EQ(reg.LerTexto(""), "padrão");
  EXPECT_TRUE(reg.ValorExiste("Vazio"));
  EXPECT_EQ(reg.LerTexto("Vazio"), "");
  // In a version 5 export the hex(2) bytes are UTF-16LE text and are read as that text, up to its
  // closing zero.
  EXPECT_EQ(reg.LerTexto("Expandido"), "%TEMP%\\Ã");

  EXPECT_TRUE(reg.LerBooleano("UsaBancoOffLine"));
  EXPECT_EQ(reg.LerInteiro("Caixa_Num"), 11);  // a later section of the same key overrides
  // dword:ffffffff reads as -1, so LerInteiro gives the DWORD as a signed value.
  EXPECT_EQ(reg.LerInteiro("Negativo"), -1);

  // A binary value exists, but a later test shows that it can be read neither as text nor as a
  // number.
  EXPECT_TRUE(reg.ValorExiste("Binario"));
  EXPECT_FALSE(reg.ValorExiste("Removido"));
  EXPECT_FALSE(reg.ValorExiste("Ausente"));
  EXPECT_EQ(reg.LerTexto("Ausente"), "");  // an absent text reads as empty, as the original's reader does
}

TEST_F(RegistroTest, ReadsEveryEncodingAndHeader) {
  const std::string corpo =
      "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]\n"
      "\"Cidade\"=\"São Paulo\"\n"
      "\"LOCAL_SERVER\"=dword:00000000\n";
  const std::string v5 = "Windows Registry Editor Version 5.00\n\n" + corpo;
  const std::string v4 = "REGEDIT4\n\n" + corpo;
  struct Caso {
    const char* nome;
    std::string bytes;
  } casos[] = {
      {"UTF-16LE with BOM, CRLF", Utf16LeComBom(ComCrLf(v5))},
      {"UTF-16LE with BOM, LF", Utf16LeComBom(v5)},
      {"UTF-8 without BOM, LF", v5},
      {"UTF-8 with BOM, CRLF", "\xEF\xBB\xBF" + ComCrLf(v5)},
      {"REGEDIT4 in UTF-8", v4},
      {"REGEDIT4 in Windows-1252, CRLF",
       "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]\r\n"
       "\"Cidade\"=\"S\xE3o Paulo\"\r\n\"LOCAL_SERVER\"=dword:00000000\r\n"},
  };
  // Six forms of the same key vary the mark, CRLF or LF, a version 5 or REGEDIT4 header, and
  // UTF-16LE, UTF-8 or Windows-1252. Each must give the same UTF-8 text and a DWORD 0 that reads
  // as false.
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    RegistroVarMEL reg;
    ASSERT_TRUE(reg.AbrirChave(Arquivo(caso.bytes)));
    EXPECT_EQ(reg.LerTexto("Cidade"), "São Paulo");
    EXPECT_EQ(reg.LerInteiro("LOCAL_SERVER"), 0);
    EXPECT_FALSE(reg.LerBooleano("LOCAL_SERVER"));
  }
}

TEST_F(RegistroTest, AnsiFileKeepsWindows1252Characters) {
  // REGEDIT4 stores an expandable string as ANSI bytes, not UTF-16.
  RegistroVarMEL reg;
  ASSERT_TRUE(reg.AbrirChave(Arquivo(
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]\r\n"
      "\"Texto\"=\"\x80 \x93x\x94 \xE7\xE3\"\r\n"
      "\"Caminho\"=hex(2):43,3a,5c,e3,00\r\n")));
  // Each Windows-1252 byte comes back as its UTF-8 character.
  EXPECT_EQ(reg.LerTexto("Texto"), "€ “x” çã");
  // Under REGEDIT4, hex(2) takes one byte per character and stops at the 00 byte.
  EXPECT_EQ(reg.LerTexto("Caminho"), "C:\\ã");
}

TEST_F(RegistroTest, NamesAndKeyLineIgnoreCase) {
  RegistroVarMEL reg;
  ASSERT_TRUE(reg.AbrirChave(Arquivo(
      "windows registry editor version 5.00\n"
      "[hkey_current_user\\SOFTWARE\\bramolini\\varmel]\n"
      "\"Loja\"=\"002\"\n"
      "\"UsaBancoOffLine\"=DWORD:0000000A\n")));
  // Header, key path, value names and the DWORD tag all match whatever their case; dword:0000000A
  // is 10.
  EXPECT_TRUE(reg.ValorExiste("LOJA"));
  EXPECT_EQ(reg.LerTexto("loja"), "002");
  EXPECT_EQ(reg.LerInteiro("USABANCOOFFLINE"), 10);
  EXPECT_TRUE(reg.LerBooleano("usabancooffline"));
}

TEST_F(RegistroTest, KeyThatCannotBeOpened) {
  const std::string cabecalho = "Windows Registry Editor Version 5.00\r\n\r\n";
  struct Caso {
    const char* nome;
    std::optional<std::string> bytes;  // nullopt: no file at all
  } casos[] = {
      {"no file", std::nullopt},
      {"empty file", ""},
      {"only other keys", cabecalho + "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL\\Sub]\r\n\"LOJA\"=\"1\"\r\n"
                                      "[HKEY_LOCAL_MACHINE\\Software\\Bramolini\\VarMEL]\r\n\"LOJA\"=\"1\"\r\n"},
      {"key deleted at the end", cabecalho + "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]\r\n\"LOJA\"=\"1\"\r\n"
                                             "[-HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]\r\n"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    RegistroVarMEL reg;
    // A key opened before must not leak into a failed open.
    ASSERT_TRUE(reg.AbrirChave(Arquivo(cabecalho + "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]\r\n"
                                                   "\"LOJA\"=\"5\"\r\n", "anterior.reg")));
    // nullopt means the path is never written, so the open meets a missing file.
    std::string caminho = caso.bytes ? Arquivo(*caso.bytes) : pasta_ + "/nao-existe.reg";
    // These return false rather than throw: a subkey or the same path under HKEY_LOCAL_MACHINE is
    // not the key, and a '[-' line after its values removes it.
    EXPECT_FALSE(reg.AbrirChave(caminho));
    EXPECT_FALSE(reg.ChaveAberta());
    EXPECT_FALSE(reg.ValorExiste("LOJA"));
    if (!caso.bytes) {
      EXPECT_FALSE(std::filesystem::exists(caminho));  // opening never creates it
    }
  }
}

TEST_F(RegistroTest, WrongTypeOrAbsentValueNamesTheValue) {
  RegistroVarMEL reg;
  ASSERT_TRUE(reg.AbrirChave(Arquivo(Utf16LeComBom(ComCrLf(kExportacao)))));
  struct Caso {
    const char* nome;
    void (*ler)(const RegistroVarMEL&, const std::string&);
  } casos[] = {
      {"UsaBancoOffLine_Ausente", [](const RegistroVarMEL& r, const std::string& n) { r.LerBooleano(n); }},
      {"Caixa_Ausente", [](const RegistroVarMEL& r, const std::string& n) { r.LerInteiro(n); }},
      {"LOJA", [](const RegistroVarMEL& r, const std::string& n) { r.LerInteiro(n); }},
      {"CAMINHO", [](const RegistroVarMEL& r, const std::string& n) { r.LerBooleano(n); }},
      {"Binario", [](const RegistroVarMEL& r, const std::string& n) { r.LerInteiro(n); }},
      {"Caixa_Num", [](const RegistroVarMEL& r, const std::string& n) { r.LerTexto(n); }},
      {"Binario", [](const RegistroVarMEL& r, const std::string& n) { r.LerTexto(n); }},
  };
  // An absent value throws for LerBooleano and LerInteiro, unlike LerTexto, which gives empty. A
  // text, binary or DWORD read as the wrong type throws too, and every message carries the value's
  // name.
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    try {
      caso.ler(reg, caso.nome);
      ADD_FAILURE() << "no error";
    } catch (const ErroRegistro& e) {
      EXPECT_NE(std::string(e.what()).find("Erro ao ler o valor '" + std::string(caso.nome) + "' do registro"),
                std::string::npos)
          << e.what();
    }
  }
}

TEST_F(RegistroTest, MalformedLineNamesFileAndLine) {
  const std::string inicio =
      "Windows Registry Editor Version 5.00\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]\r\n"
      "\"LOJA\"=\"001\"\r\n";
  struct Caso {
    std::string bytes;
    int linha;
  } casos[] = {
      {inicio + "\"CAMINHO\"=\"C:\\\\VarMEL\r\n", 5},
      {inicio + "LOJA=\"001\"\r\n", 5},
      {inicio + "\"LOJA\"\r\n", 5},
      {inicio + "\"LOJA\"=001\r\n", 5},
      {inicio + "\"LOJA\"=\"001\" x\r\n", 5},
      {inicio + "\"N\"=dword:\r\n", 5},
      {inicio + "\"N\"=dword:123456789\r\n", 5},
      {inicio + "\"N\"=dword:0000000g\r\n", 5},
      {inicio + "\r\n\"B\"=hex:01,02,\\\r\n  0x,04\r\n", 6},
      {inicio + "\"B\"=hex(2:01\r\n", 5},
      {inicio + "[HKEY_CURRENT_USER\\Software\r\n", 5},
      {"REGEDIT5\r\n[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]\r\n", 1},
      {Utf16LeComBom(inicio + "\"LOJA\"=\"sem fim\r\n"), 5},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.bytes);
    std::string caminho = Arquivo(caso.bytes);
    RegistroVarMEL reg;
    try {
      reg.AbrirChave(caminho);
      ADD_FAILURE() << "no error";
    } catch (const ErroRegistro& e) {
      std::string texto = e.what();
      // The message must name both the file's path and the line.
      EXPECT_NE(texto.find(caminho), std::string::npos) << texto;
      EXPECT_NE(texto.find("linha " + std::to_string(caso.linha) + ":"), std::string::npos) << texto;
    }
    // An open that throws leaves no key open.
    EXPECT_FALSE(reg.ChaveAberta());
  }
}

TEST_F(RegistroTest, OddLinesOfOtherKeysArePassedOver) {
  RegistroVarMEL reg;
  // Values of other keys with types the reader does not parse, qword and hex(b), are skipped
  // instead of raising line errors. The key's path here ends in a backslash, and its value line
  // has blanks around name, '=' and value; it still matches.
  ASSERT_TRUE(reg.AbrirChave(Arquivo(
      "Windows Registry Editor Version 5.00\r\n"
      "; exported by hand\r\n"
      "[HKEY_CURRENT_USER\\Software\\Outro]\r\n"
      "\"X\"=qword:1\r\n"
      "\"Y\"=hex(b):00,00,\\\r\n"
      "  00,00\r\n"
      "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL\\]\r\n"
      "  \"LOJA\" = \"003\"  \r\n")));
  EXPECT_EQ(reg.LerTexto("LOJA"), "003");
}

TEST_F(RegistroTest, DirectoryInPlaceOfFileIsAReadError) {
  RegistroVarMEL reg;
  // A directory at the path throws, unlike a missing file, which only makes AbrirChave return
  // false.
  EXPECT_THROW(reg.AbrirChave(pasta_), ErroRegistro);
}

// Puts an environment variable back when the test ends: the value seen at construction is
// restored, or the variable unset if it had none. nome_ keeps the pointer it is given, so the name
// must outlive the object, as a string literal does.
class VariavelDeAmbiente {
 public:
  explicit VariavelDeAmbiente(const char* nome) : nome_(nome) {
    if (const char* v = std::getenv(nome)) antes_ = v;
  }
  ~VariavelDeAmbiente() {
    if (antes_) setenv(nome_, antes_->c_str(), 1);
    else unsetenv(nome_);
  }
  // nullptr unsets the variable; any other text, the empty one included, sets it.
  void Definir(const char* valor) {
    if (valor) setenv(nome_, valor, 1);
    else unsetenv(nome_);
  }

 private:
  const char* nome_;
  std::optional<std::string> antes_;
};

TEST(RegistroCaminhoTest, EnvironmentChoosesTheFile) {
  // Destroyed in reverse order when the test ends, each restoring its own variable.
  VariavelDeAmbiente registro("VARMEL_REGISTRO"), xdg("XDG_CONFIG_HOME"), home("HOME");
  struct Caso {
    const char *registro, *xdg, *home, *esperado;
  } casos[] = {
      {"/srv/loja/VarMEL.reg", "/x/config", "/home/op", "/srv/loja/VarMEL.reg"},
      {nullptr, "/x/config", "/home/op", "/x/config/Bramolini/VarMEL.reg"},
      {"", "/x/config", "/home/op", "/x/config/Bramolini/VarMEL.reg"},
      {nullptr, nullptr, "/home/op", "/home/op/.config/Bramolini/VarMEL.reg"},
      {nullptr, "", "/home/op", "/home/op/.config/Bramolini/VarMEL.reg"},
      {nullptr, "relativo/config", "/home/op", "/home/op/.config/Bramolini/VarMEL.reg"},
  };
  // A non-empty VARMEL_REGISTRO is used as it is. Otherwise XDG_CONFIG_HOME is used when it is
  // absolute, else HOME with .config, and a fixed relative path is appended. An empty value counts
  // as unset, and a relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require.
  for (const auto& caso : casos) {
    registro.Definir(caso.registro);
    xdg.Definir(caso.xdg);
    home.Definir(caso.home);
    EXPECT_EQ(RegistroVarMEL::CaminhoPadrao(), caso.esperado);
  }
}

}  // namespace
}  // namespace quib
