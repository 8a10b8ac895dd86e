// Writing the installation key file: what is written reads back exactly, a change keeps every
// other line and the encoding, and a refused or failed change leaves the old file as it was.
#include "plataforma/registro_escrita.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "db/segredos.h"
#include "pasta_temporaria.h"
#include "plataforma/conversao_texto.h"
#include "plataforma/gravacao_atomica.h"
#include "registro_teste.h"

namespace quib {
namespace {

namespace fs = std::filesystem;
using teste::LerArquivo;

// Builds a text value: the DWORD flag is false and the number field is left 0.
ValorDoRegistro Texto(const std::string& nome, const std::string& texto) { return {nome, false, texto, 0}; }
// Builds a DWORD value with an empty text field.
ValorDoRegistro Dword(const std::string& nome, std::uint32_t n) { return {nome, true, "", n}; }

// Every value read back as it was written.
void ConferirLeitura(const std::string& arquivo, const std::vector<ValorDoRegistro>& valores) {
  // Opens the key through the reader itself, so a value passes only if the reader accepts the file
  // the writer produced.
  RegistroVarMEL r;
  ASSERT_TRUE(r.AbrirChave(arquivo));
  for (const auto& v : valores) {
    ASSERT_TRUE(r.ValorExiste(v.nome)) << v.nome;
    // dword:ffffffff reads as -1 through LerInteiro, so the result is cast back to 32-bit unsigned
    // before comparing with values such as 0xFFFFFFFF.
    if (v.dword) EXPECT_EQ(static_cast<std::uint32_t>(r.LerInteiro(v.nome)), v.numero) << v.nome;
    else EXPECT_EQ(r.LerTexto(v.nome), v.texto) << v.nome;
  }
}

// The files in a folder: a failed write leaves no temporary file behind.
std::vector<std::string> Arquivos(const fs::path& pasta) {
  std::vector<std::string> nomes;
  // Directory order is unspecified, so the names are sorted before being compared with a fixed
  // list.
  for (const auto& e : fs::directory_iterator(pasta)) nomes.push_back(e.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

TEST(RegistroEscrita, ChaveNovaEmUtf16ComMarcaLidaDeVoltaExatamente) {
  // Values chosen to strain escaping and encoding: quotes and backslashes in texts and in a name,
  // a text ending in a backslash, an empty text, a 20000-character text ending in a non-ASCII
  // letter, and DWORDs at 0, 1, the signed maximum and the unsigned maximum.
  const std::vector<ValorDoRegistro> valores = {
      Texto("LOJA", "02"),
      Texto("Acentos", "São João, ação, Ñandú, €"),
      Texto("Aspas", "diz \"olá\" e \"\""),
      Texto("Barras", "C:\\VarMEL\\Log\\ e \\\\servidor\\pasta\\"),
      Texto("BarraNoFim", "termina em \\"),
      Texto("Vazio", ""),
      Texto("Longo", std::string(20000, 'x') + "ç"),
      Texto("Nome com espaço e \"aspas\"", "valor"),
      Dword("Zero", 0),
      Dword("Um", 1),
      Dword("Maximo", 0xFFFFFFFFu),
      Dword("Metade", 0x7FFFFFFFu),
  };
  teste::PastaTemporaria pasta("reg_criar");
  const std::string arquivo = (pasta.caminho / "VarMEL.reg").string();
  // false: the file must not exist yet.
  CriarArquivoDeRegistro(arquivo, valores, false);
  ConferirLeitura(arquivo, valores);
  const std::string bytes = LerArquivo(arquivo);
  // regedit's own form: the mark, then "Windows Registry Editor Version 5.00" in UTF-16LE, CRLF.
  EXPECT_EQ(bytes.substr(0, 6), std::string("\xFF\xFE" "W\0i\0", 6));
  // Looks for CRLF followed by '[HKEY' in UTF-16LE, seven characters of two bytes each, hence the
  // explicit length 14.
  EXPECT_NE(bytes.find(std::string("\r\0\n\0[\0H\0K\0E\0Y\0", 14)), std::string::npos);
  // An existing key is not replaced unless asked.
  EXPECT_THROW(CriarArquivoDeRegistro(arquivo, {Texto("LOJA", "03")}, false), ErroRegistro);
  ConferirLeitura(arquivo, valores);
  // With true the file is written anew, and LOJA now reads 03.
  CriarArquivoDeRegistro(arquivo, {Texto("LOJA", "03")}, true);
  ConferirLeitura(arquivo, {Texto("LOJA", "03")});
}

// How one encoding lays out a file: marca holds the leading bytes, codificar turns UTF-8 text into
// the encoding's bytes without a mark, and fim is the line end.
struct CasoDeArquivo {
  std::string nome;
  std::string marca;
  std::function<std::string(const std::string&)> codificar;
  std::string fim;
};

std::vector<CasoDeArquivo> Codificacoes() {
  return {
      {"UTF-16LE (regedit)", "\xFF\xFE", [](const std::string& t) { return Utf8ParaBytesUtf16(t, OrdemUtf16::LE, ByteInvalido::Substituir); }, "\r\n"},
      {"UTF-16BE", "\xFE\xFF", [](const std::string& t) { return Utf8ParaBytesUtf16(t, OrdemUtf16::BE, ByteInvalido::Substituir); }, "\r\n"},
      {"UTF-8 com marca", "\xEF\xBB\xBF", [](const std::string& t) { return t; }, "\r\n"},
      {"UTF-8, LF", "", [](const std::string& t) { return t; }, "\n"},
      {"ANSI (Windows-1252)", "", [](const std::string& t) {
         std::string b;
         // The loop header has no step, so LerUtf8 must move i past the character it reads;
         // ByteWin1252's result is dereferenced directly, so every character of the text must have
         // a Windows-1252 byte.
         for (size_t i = 0; i < t.size();) b += static_cast<char>(*ByteWin1252(*LerUtf8(t, i)));
         return b;
       }, "\r\n"},
  };
}

// A file as an installation may hold it: comments, another key, a hex value over three lines,
// accents in a value, the key's values in two sections.
std::vector<std::string> LinhasDoArquivo() {
  // Indexes the changes below rely on: 4 is LOJA of another key, 7 the key's LOJA, 9 to 11 the
  // three lines of Binario, 12 USER, 15 Caixa_Num in the key's second section, and 16 the closing
  // empty string, which Montar turns into a final empty line.
  return {"Windows Registry Editor Version 5.00",
          "",
          "; exportado da loja",
          "[HKEY_CURRENT_USER\\Software\\Outro]",
          "\"LOJA\"=\"99\"",
          "",
          "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]",
          "\"LOJA\"=\"02\"",
          "\"Cidade\"=\"São Paulo\"",
          "\"Binario\"=hex:01,02,03,\\",
          "  04,05,\\",
          "  06",
          "\"USER\"=\"SYSDBA\"",
          "",
          "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]",
          "\"Caixa_Num\"=dword:00000003",
          ""};
}

std::string Montar(const CasoDeArquivo& c, std::vector<std::string> linhas) {
  std::string texto;
  // Every line, the last included, gets the line end; the mark goes in front after encoding, so
  // the encoder never sees it.
  for (const auto& l : linhas) texto += l + c.fim;
  return c.marca + c.codificar(texto);
}

TEST(RegistroEscrita, DefinirERemoverMudamSoALinhaDoValorEmCadaCodificacao) {
  struct Mudanca {
    std::string descricao;
    std::function<void(const std::string&)> fazer;
    std::function<void(std::vector<std::string>&)> esperado;  // on the lines of LinhasDoArquivo
  };
  // Each expected edit works on a fresh copy of LinhasDoArquivo. The name is written as the caller
  // spells it ('user' replaces 'USER'), and quotes and backslashes in a text gain a backslash. A
  // value over several lines becomes one line, and a new value goes after Caixa_Num, the last
  // value of the key's last section. The check is byte for byte, so any other change to lines,
  // line ends or mark fails.
  const Mudanca mudancas[] = {
      {"troca um texto (nome em outra caixa)", [](const std::string& a) { DefinirValorNoArquivo(a, Texto("user", "Ana \"A\" \\ç")); },
       [](auto& l) { l[12] = "\"user\"=\"Ana \\\"A\\\" \\\\ç\""; }},
      {"troca o valor de várias linhas", [](const std::string& a) { DefinirValorNoArquivo(a, Dword("Binario", 10)); },
       [](auto& l) { l[9] = "\"Binario\"=dword:0000000a"; l.erase(l.begin() + 10, l.begin() + 12); }},
      {"acrescenta depois do último valor da chave", [](const std::string& a) { DefinirValorNoArquivo(a, Texto("CAMINHO", "/srv/loja")); },
       [](auto& l) { l.insert(l.begin() + 16, "\"CAMINHO\"=\"/srv/loja\""); }},
      {"remove o valor de várias linhas", [](const std::string& a) { EXPECT_TRUE(RemoverValorDoArquivo(a, "BINARIO")); },
       [](auto& l) { l.erase(l.begin() + 9, l.begin() + 12); }},
      {"não remove o da outra chave", [](const std::string& a) { EXPECT_TRUE(RemoverValorDoArquivo(a, "LOJA")); },
       [](auto& l) { l.erase(l.begin() + 7); }},
  };
  // Every change runs against every encoding, each in a fresh folder, so no case sees another's
  // edit.
  for (const auto& cod : Codificacoes()) {
    for (const auto& m : mudancas) {
      SCOPED_TRACE(cod.nome + ": " + m.descricao);
      teste::PastaTemporaria pasta("reg_definir");
      const std::string arquivo = (pasta.caminho / "VarMEL.reg").string();
      teste::EscreverArquivo(arquivo, Montar(cod, LinhasDoArquivo()));
      m.fazer(arquivo);
      std::vector<std::string> esperadas = LinhasDoArquivo();
      m.esperado(esperadas);
      EXPECT_EQ(LerArquivo(arquivo), Montar(cod, esperadas));
      RegistroVarMEL r;
      EXPECT_TRUE(r.AbrirChave(arquivo));  // still a key the program reads
    }
  }
}

TEST(RegistroEscrita, ArquivoSemAChaveGanhaAChave) {
  teste::PastaTemporaria pasta("reg_sem_chave");
  const std::string arquivo = (pasta.caminho / "VarMEL.reg").string();
  // No line end after the last line, and no section of the key.
  teste::EscreverArquivo(arquivo, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Outro]\r\n\"A\"=\"1\"");
  DefinirValorNoArquivo(arquivo, Texto("LOJA", "05"));
  ConferirLeitura(arquivo, {Texto("LOJA", "05")});
  // rfind from position 0 can only match at the start, so this is a prefix check: the old last
  // line gains CRLF, a blank line follows, then the new section begins.
  EXPECT_EQ(LerArquivo(arquivo).rfind("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Outro]\r\n\"A\"=\"1\"\r\n\r\n[", 0), 0u)
      << LerArquivo(arquivo);
}

// Bad input: a clear message, the old file byte for byte, no temporary file left.
TEST(RegistroEscrita, EntradaRuimDeixaOArquivoComoEstava) {
  const std::string chave = "Windows Registry Editor Version 5.00\r\n\r\n[HKCU\\Software\\Bramolini\\VarMEL]\r\n\"LOJA\"=\"02\"\r\n";
  struct Caso {
    std::string descricao, conteudo;
    ValorDoRegistro valor;
    std::string mensagem;
  };
  // A CR or LF in a value would let it end its line and start one of its own, as the first value
  // case tries with a CNH line; NUL in a value or name gets the same refusal. The last case is an
  // ANSI file, and a character with no Windows-1252 byte cannot be written into it.
  const Caso casos[] = {
      {"um INI, não um registro", "[Receber]\r\nAtivado=1\r\n", Texto("LOJA", "03"), "não é um arquivo de registro exportado"},
      {"arquivo vazio", "", Texto("LOJA", "03"), "não é um arquivo de registro exportado"},
      {"linha que o leitor recusa", chave + "\"X\"=\"sem fim\r\n", Texto("LOJA", "03"), "linha 5: aspas não fechadas; nada foi mudado"},
      {"valor com quebra de linha", chave, Texto("LOJA", "03\r\n\"CNH\"=\"x\""), "quebra de linha ou um caractere nulo"},
      {"valor com LF", chave, Texto("LOJA", "0\n3"), "quebra de linha ou um caractere nulo"},
      {"valor com NUL", chave, Texto("LOJA", std::string("0\0003", 3)), "quebra de linha ou um caractere nulo"},
      {"nome com NUL", chave, Texto(std::string("LO\0JA", 5), "03"), "quebra de linha ou um caractere nulo"},
      {"caractere fora da página de código", "REGEDIT4\r\n[HKCU\\Software\\Bramolini\\VarMEL]\r\n\"A\"=\"\xE3\"\r\n",
       Texto("LOJA", "中"), "Windows-1252"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.descricao);
    teste::PastaTemporaria pasta("reg_ruim");
    const std::string arquivo = (pasta.caminho / "VarMEL.reg").string();
    teste::EscreverArquivo(arquivo, c.conteudo);
    try {
      DefinirValorNoArquivo(arquivo, c.valor);
      ADD_FAILURE() << "aceito";
    } catch (const ErroRegistro& e) {
      EXPECT_NE(std::string(e.what()).find(c.mensagem), std::string::npos) << e.what();
    }
    // Whatever the reason, the file keeps its old bytes and is the only file in the folder, so no
    // temporary file was left.
    EXPECT_EQ(LerArquivo(arquivo), c.conteudo);
    EXPECT_EQ(Arquivos(pasta.caminho), std::vector<std::string>{"VarMEL.reg"});
  }
  teste::PastaTemporaria pasta("reg_ausente");
  // A missing file is an error here, and nothing is created in its place.
  EXPECT_THROW(DefinirValorNoArquivo((pasta.caminho / "nada.reg").string(), Texto("LOJA", "1")), ErroRegistro);
  EXPECT_TRUE(Arquivos(pasta.caminho).empty());
}

// A file the caller may only read, in a folder it may write: the rename would replace it, so the
// change is refused. As root the caller is another user (nobody) in a child process.
TEST(RegistroEscrita, ArquivoQueOChamadorNaoPodeGravarRecusado) {
  teste::PastaTemporaria pasta("reg_somente_leitura");
  ::chmod(pasta.caminho.c_str(), 0777);
  const std::string arquivo = (pasta.caminho / "VarMEL.reg").string();
  const std::string antes = "REGEDIT4\r\n[HKCU\\Software\\Bramolini\\VarMEL]\r\n\"LOJA\"=\"02\"\r\n";
  teste::EscreverArquivo(arquivo, antes);
  ::chmod(arquivo.c_str(), 0644);
  const pid_t filho = ::fork();
  ASSERT_GE(filho, 0);
  // _exit, not return or exit, keeps the forked copy from running gtest's teardown and atexit
  // handlers a second time.
  if (filho == 0) {
    // As root the child takes uid and gid 65534; otherwise it removes its own write bit with mode
    // 0444. Exit codes tell the parent what went wrong: 3 setup failed, 4 a change was accepted, 5
    // the message was not the permission one, 0 both changes were refused.
    if (::geteuid() == 0 ? ::setgid(65534) != 0 || ::setuid(65534) != 0 : ::chmod(arquivo.c_str(), 0444) != 0) _exit(3);
    // A set first, then a remove; each must be refused.
    for (int vez = 0; vez < 2; ++vez) {
      try {
        if (vez == 0) DefinirValorNoArquivo(arquivo, Texto("LOJA", "09"));
        else RemoverValorDoArquivo(arquivo, "LOJA");
        _exit(4);  // accepted
      } catch (const ErroRegistro& e) {
        if (std::string(e.what()).find("Sem permissão para gravar") == std::string::npos) _exit(5);
      }
    }
    _exit(0);
  }
  int status = 0;
  // The parent requires a normal exit with 0, then the old bytes and no extra file.
  ASSERT_EQ(::waitpid(filho, &status, 0), filho);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(LerArquivo(arquivo), antes);
  EXPECT_EQ(Arquivos(pasta.caminho), std::vector<std::string>{"VarMEL.reg"});
}

// A full disk: a small tmpfs that holds the key but not its new version.
TEST(RegistroEscrita, DiscoCheioDeixaOArquivoAnterior) {
  ASSERT_EQ(::geteuid(), 0u) << "o teste monta um tmpfs pequeno: rode como root (como no CI)";
  teste::PastaTemporaria pasta("reg_disco_cheio");
  // 16k is the whole size of the mount.
  ASSERT_EQ(::mount("tmpfs", pasta.caminho.c_str(), "tmpfs", 0, "size=16k"), 0) << std::strerror(errno);
  struct Desmontar {
    std::string p;
    // Declared after the mount and destroyed before the folder object, so the tmpfs is lazily
    // detached even if an assertion returns early, and before the folder is removed.
    ~Desmontar() { ::umount2(p.c_str(), MNT_DETACH); }
  } desmontar{pasta.caminho.string()};
  const std::string arquivo = (pasta.caminho / "VarMEL.reg").string();
  // The key is written in UTF-16LE, so the 2500-character filler takes about 5000 bytes; 6000 more
  // characters add about 12000, more than the 16k mount holds beside or even without the old file.
  CriarArquivoDeRegistro(arquivo, {Texto("LOJA", "02"), Texto("Recheio", std::string(2500, 'r'))}, false);
  const std::string antes = LerArquivo(arquivo);
  try {
    DefinirValorNoArquivo(arquivo, Texto("Grande", std::string(6000, 'g')));
    ADD_FAILURE() << "gravado num disco cheio";
  } catch (const ErroGravacao& e) {
    EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
  }
  EXPECT_EQ(LerArquivo(arquivo), antes);
  EXPECT_EQ(Arquivos(pasta.caminho), std::vector<std::string>{"VarMEL.reg"});
}

TEST(RegistroEscrita, SenhaGuardadaComoOProgramaALe) {
  // One rule has its sufixo replaced by a default-constructed Segredo and another its deslocamento
  // changed; guardavel says whether CnhDaSenha must give a stored form for that password and rule.
  RegraSenha semSufixo = RegraSenhaPadrao();
  semSufixo.sufixo = Segredo();
  RegraSenha deslocada = RegraSenhaPadrao();
  deslocada.deslocamento = 300;
  struct Caso {
    std::string senha;
    RegraSenha regra;
    bool guardavel;
  };
  const Caso casos[] = {
      {"abcvtq", RegraSenhaPadrao(), true},
      {"masterkey", RegraSenhaPadrao(), false},  // the original rule would connect with masterkeyvtq
      {"masterkey", semSufixo, true},
      {"Ação€ 1!vtq", RegraSenhaPadrao(), true},
      {"pelorinda", RegraSenhaPadrao(), true},  // the reserved password's stand-in
      {"b@lvorqin", semSufixo, false},          // reads back as its stand-in
      {"senha中", semSufixo, false},
      {"qualquer:\"\\x", deslocada, false},     // its sufixo is missing
      {"qualquer:\"\\xvtq", deslocada, true},
      {std::string(60, 'k') + "vtq", RegraSenhaPadrao(), true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.senha);
    const std::optional<std::string> cnh = CnhDaSenha(Segredo(c.senha), c.regra);
    // Only storable passwords go on: each must come back exactly from its stored text, both
    // directly and after being written to a key file and read by the reader.
    ASSERT_EQ(cnh.has_value(), c.guardavel);
    if (!cnh) continue;
    EXPECT_EQ(SenhaDoBanco(*cnh, c.regra).Revelar(), c.senha);
    // Through the file, as the connection reads it.
    teste::PastaTemporaria pasta("reg_senha");
    const std::string arquivo = (pasta.caminho / "VarMEL.reg").string();
    CriarArquivoDeRegistro(arquivo, {Texto("CNH", *cnh)}, false);
    RegistroVarMEL r;
    ASSERT_TRUE(r.AbrirChave(arquivo));
    EXPECT_EQ(SenhaDoBanco(r.LerTexto("CNH"), c.regra).Revelar(), c.senha);
  }
  // The same stored text as the installation tool's, for a plain password.
  EXPECT_EQ(CnhDaSenha(Segredo("abcvtq"), RegraSenhaPadrao()), teste::CodificarSenha("abc"));
}

}  // namespace
}  // namespace quib
