// Version text, version comparison, the manifest, the update file names and SHA-256.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "janela_gravadora.h"
#include "plataforma/datahora.h"
#include "plataforma/versao.h"
#include "update/atualizacao.h"
#include "update/manifesto.h"
#include "update/soma_sha256.h"

namespace fs = std::filesystem;

namespace quib {
namespace {

// Each case fixes the layout: major and minor are written side by side with no separator, release
// is padded to two digits and build to three. So {2, 6, 2, 1} gives "2" + "6", "02", "001" =
// "26.02.001". The last case shows that these widths are minimums, not limits.
TEST(VersaoDoProgramaTest, FormataComoOTextoDaVersao) {
  struct Caso {
    unsigned major, minor, release, build;
    const char* texto;
  } casos[] = {
      {2, 6, 2, 1, "26.02.001"},
      {10, 1, 5, 42, "101.05.042"},
      {1, 0, 0, 0, "10.00.000"},
      {3, 12, 123, 4567, "312.123.4567"},  // wider numbers are not cut
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(FormatarVersao(c.major, c.minor, c.release, c.build), c.texto);
  }
  // VersaoDoPrograma must match the QUIB01_VERSAO_* build numbers passed through the same
  // formatter, so the two cannot drift apart.
  EXPECT_EQ(VersaoDoPrograma(), FormatarVersao(QUIB01_VERSAO_MAJOR, QUIB01_VERSAO_MINOR,
                                               QUIB01_VERSAO_RELEASE, QUIB01_VERSAO_BUILD));
}

// CompararVersoes splits at each dot and compares the parts as numbers, giving the sign of a
// versus b. Empty parts, non-digits, a trailing dot or a leading space make the text unreadable.
TEST(CompararVersoesTest, ComparaParteAPartePorNumero) {
  struct Caso {
    const char* a;
    const char* b;
    // std::nullopt means one of the two texts was rejected, not that they are equal.
    std::optional<int> resultado;
  } casos[] = {
      {"26.02.002", "26.02.001", 1},
      {"26.02.001", "26.02.001", 0},
      {"26.02.001", "26.10.000", -1},
      {"26.10.000", "26.9.999", 1},        // 10 > 9, though "1" < "9" as text
      {"101.05.042", "26.99.999", 1},      // a longer first part is greater
      {"26.2.1", "26.02.001", 0},          // leading zeros do not count
      {"26.02", "26.02.000", 0},           // a missing part is 0
      {"26.02", "26.02.001", -1},
      {"26.02.001.1", "26.02.001", 1},
      {"99999999999999999999.0", "99999999999999999998.9", 1},  // beyond 64 bits
      {"26.02.x", "26.02.001", std::nullopt},
      {"", "26.02.001", std::nullopt},
      {"26..02", "26.02.001", std::nullopt},
      {"26.02.", "26.02.001", std::nullopt},
      {" 26.02.002", "26.02.001", std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(CompararVersoes(c.a, c.b), c.resultado);
    // A rejected text becomes value_or(0) = 0, so VersaoMaisNova counts it as not newer. Only a
    // strictly positive comparison gives true.
    EXPECT_EQ(VersaoMaisNova(c.a, c.b), c.resultado.value_or(0) > 0);
  }
}

// LerManifesto reads Versao, Url and Sha256 from the section named by its second argument. The
// second case checks many things at once: a UTF-8 BOM, CRLF line ends, blank lines, ';' and '#'
// comments, a bracketed name with spaces and other case, keys in any case with spaces around '=',
// and a quoted value. It also checks that an upper-case digest comes back in the lower case of
// sha.
TEST(LerManifestoTest, LeASecaoDoPrograma) {
  const std::string sha(64, 'a');
  const std::string shaMaiusculo(64, 'A');
  struct Caso {
    const char* nome;
    std::string texto;
    bool valido;
    // Compared only when valido is true; rejected cases leave it empty.
    EntradaManifesto esperado;
  } casos[] = {
      {"simples", "[Quib01]\nVersao=26.02.002\nUrl=http://h/q.zip\nSha256=" + sha + "\n", true,
       {"26.02.002", "http://h/q.zip", sha}},
      {"crlf, bom, brancos, comentários e outras seções",
       "\xEF\xBB\xBF; publicado pelo escritório\r\n[Outro]\r\nVersao=99.00.000\r\nUrl=http://h/o.zip\r\n"
       "Sha256=" + std::string(64, 'b') + "\r\n\r\n  [ quib01 ]  \r\n # nota\r\n versao = 26.02.002 \r\n"
       "URL = \"file:///srv/q.zip\"\r\nSHA256=" + shaMaiusculo + "\r\n",
       true, {"26.02.002", "file:///srv/q.zip", sha}},
      {"a primeira de chaves repetidas vale",
       "[Quib01]\nVersao=26.02.002\nVersao=99.00.000\nUrl=u\nSha256=" + sha + "\n", true,
       {"26.02.002", "u", sha}},
      {"chaves de outra seção não contam",
       "[Quib01]\nVersao=26.02.002\n[Outro]\nUrl=u\nSha256=" + sha + "\n", false, {}},
      {"sem a seção", "[Outro]\nVersao=26.02.002\nUrl=u\nSha256=" + sha + "\n", false, {}},
      {"texto vazio", "", false, {}},
      {"versão não numérica", "[Quib01]\nVersao=nova\nUrl=u\nSha256=" + sha + "\n", false, {}},
      {"sem url", "[Quib01]\nVersao=26.02.002\nUrl=\nSha256=" + sha + "\n", false, {}},
      {"sem sha", "[Quib01]\nVersao=26.02.002\nUrl=u\n", false, {}},
      {"sha curto", "[Quib01]\nVersao=26.02.002\nUrl=u\nSha256=abc\n", false, {}},
      {"sha com letra não hexadecimal",
       "[Quib01]\nVersao=26.02.002\nUrl=u\nSha256=" + std::string(63, 'a') + "g\n", false, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string erro;
    std::optional<EntradaManifesto> lido = LerManifesto(c.texto, "Quib01", &erro);
    // ASSERT ends the whole test on a mismatch, so lido is dereferenced below only when its
    // presence matched; erro is printed to show why.
    ASSERT_EQ(lido.has_value(), c.valido) << erro;
    if (!c.valido) {
      // Every rejection must also explain itself through erro.
      EXPECT_FALSE(erro.empty());
      continue;
    }
    EXPECT_EQ(lido->versao, c.esperado.versao);
    EXPECT_EQ(lido->url, c.esperado.url);
    EXPECT_EQ(lido->sha256, c.esperado.sha256);
  }
}

// The download name is the base name, ".Download " and a stamp in the form yy-mm-dd hhmmss, all
// placed inside the given folder. For 31 May 2024 14:25:30 that stamp is "24-05-31 142530".
TEST(NomesAtualizacaoTest, NomesComOCarimboDoMomento) {
  const TDateTime momento = CodificarData(2024, 5, 31) + CodificarHora(14, 25, 30);
  // The program's own identifier gives the names the build installs: lower case.
  ArquivosAtualizacao nomes = NomesAtualizacao("/opt/quib01", NomeBasePrograma("Quib01"), momento);
  EXPECT_EQ(nomes.download, fs::path("/opt/quib01/quib01.Download 24-05-31 142530"));
  EXPECT_EQ(nomes.arquivoZip, fs::path("/opt/quib01/quib01.zip"));
  EXPECT_EQ(nomes.backup, fs::path("/opt/quib01/quib01_Backup"));
  EXPECT_EQ(nomes.executavel, fs::path("/opt/quib01/quib01"));

  // The 999 ms are dropped, not rounded up to 06. The year 2100 wraps to "00", since only its last
  // two digits are kept.
  EXPECT_EQ(CarimboAtualizacao(CodificarData(2009, 1, 2) + CodificarHora(3, 4, 5, 999)), "09-01-02 030405");
  EXPECT_EQ(CarimboAtualizacao(CodificarData(2100, 12, 31) + CodificarHora(23, 59, 59)), "00-12-31 235959");

  // The identifier matches in any case and comes back in lower case. Any other identifier, or an
  // empty one, gives an empty base name.
  EXPECT_EQ(NomeBasePrograma("QUIB01"), "quib01");
  EXPECT_EQ(NomeBasePrograma("Pedi01"), "");
  EXPECT_EQ(NomeBasePrograma(""), "");
}

// Besides the tiny inputs, the million-byte text runs the digest through many full blocks.
TEST(Sha256Test, VetoresConhecidos) {
  struct Caso {
    std::string texto;
    const char* soma;
  } casos[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits in the first block
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto.substr(0, 20));
    EXPECT_EQ(Sha256Texto(c.texto), c.soma);
  }
  // Fed in uneven pieces, the digest is the same.
  const std::string texto(1000, 'q');
  std::size_t lido = 0, pedaco = 1;
  // Sha256 pulls its input through this callback, which fills the buffer up to its capacity and
  // returns how many bytes it wrote. Once the text is used up, the callback returns 0.
  std::string soma = Sha256([&](char* buffer, std::size_t capacidade) {
    // The count is capped by the buffer's capacity and by what is left of the text, not only by
    // the piece size.
    std::size_t n = std::min({pedaco, capacidade, texto.size() - lido});
    texto.copy(buffer, n, lido);
    lido += n;
    // Piece sizes cycle 1, 2, …, 97, then back to 1 (97 % 97 + 1), so the pieces end at many
    // different offsets inside the 64-byte blocks.
    pedaco = pedaco % 97 + 1;
    return n;
  });
  EXPECT_EQ(soma, Sha256Texto(texto));
}

TEST(Sha256Test, ArquivoIgualAoSha256sum) {
  fs::path arquivo = fs::path(testing::TempDir()) / "quib01_sha256_amostra.bin";
  {
    std::ofstream saida(arquivo, std::ios::binary);
    // Written in binary mode, so each byte reaches the file exactly as computed.
    for (unsigned i = 0; i < 300000; ++i) saida.put(static_cast<char>(i * 7919u % 251u));
  }
  std::string comando = "sha256sum '" + arquivo.string() + "'";
  std::FILE* processo = popen(comando.c_str(), "r");
  ASSERT_NE(processo, nullptr);
  // Reading exactly 64 characters leaves the 65th byte zero. saida then ends after the hex digest,
  // before the file name that sha256sum prints next.
  char saida[65] = {};
  ASSERT_EQ(std::fread(saida, 1, 64, processo), 64u);
  pclose(processo);
  EXPECT_EQ(Sha256Arquivo(arquivo), std::string(saida));
  fs::remove(arquivo);
  // Once the file is gone, Sha256Arquivo must throw rather than return a digest.
  EXPECT_THROW(Sha256Arquivo(arquivo), std::runtime_error);
}

TEST(UrlDoManifestoTest, LeOValorDoRegistro) {
  fs::path pasta = fs::path(testing::TempDir()) / "quib01_registro_atualizacao";
  fs::create_directories(pasta);
  fs::path arquivo = pasta / "VarMEL.reg";
  const char* anterior = std::getenv("VARMEL_REGISTRO");
  // Copied, because setenv may overwrite the storage that getenv's pointer refers to.
  std::string guardado = anterior ? anterior : "";
  // UrlDoManifesto reads from the .reg-format file named by VARMEL_REGISTRO, so each case controls
  // it by rewriting that file.
  setenv("VARMEL_REGISTRO", arquivo.c_str(), 1);
  // The recording window collects the log entries that each case counts below.
  auto janela = teste::InstalarJanelaGravadora();

  struct Caso {
    const char* nome;
    const char* valores;  // nullptr: no file
    const char* url;
    bool logado;
  } casos[] = {
      {"valor presente", "\"AtualizacaoUrl\"=\"https://escritorio/quib01.ini\"\n",
       "https://escritorio/quib01.ini", false},
      {"sem o valor", "\"LOJA\"=\"001\"\n", "", false},
      {"sem o arquivo", nullptr, "", false},
      {"valor de outro tipo", "\"AtualizacaoUrl\"=dword:00000001\n", "", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    janela->logs.clear();
    // Removed every time, so the case without a file sees none and every other case starts from a
    // fresh file.
    fs::remove(arquivo);
    if (c.valores) {
      std::ofstream saida(arquivo);
      saida << "Windows Registry Editor Version 5.00\n\n"
               "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]\n"
            << c.valores;
    }
    EXPECT_EQ(UrlDoManifesto(), c.url);
    // Only a value of the wrong type logs, exactly once. A missing value or a missing file quietly
    // gives an empty URL.
    EXPECT_EQ(janela->logs.size(), c.logado ? 1u : 0u);
  }

  // Puts the variable back the way it was, so later tests in this process read the original
  // registry.
  if (anterior) setenv("VARMEL_REGISTRO", guardado.c_str(), 1);
  else unsetenv("VARMEL_REGISTRO");
  DefinirJanela(nullptr);
  fs::remove_all(pasta);
}

}  // namespace
}  // namespace quib
