// `quib01 atualizar` as support staff run it: the built program, copied under its own file name
// into a folder of its own, run to its end. Everything it logged must be on its output.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "pasta_temporaria.h"
#include "plataforma/versao.h"
#include "processo.h"
#include "update/atualizacao.h"
#include "update/soma_sha256.h"

namespace fs = std::filesystem;

namespace quib {
namespace {

// The built program, whose path the build passes in as QUIB01_EXECUTAVEL; the tests run copies of
// it, not this file.
const fs::path kExecutavel = QUIB01_EXECUTAVEL;

// Each test gets its own temporary folder (pasta_) and a copy of the program in its programa/
// subfolder, so an update only ever replaces that copy.
class AtualizarPelaLinhaDeComandoTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Programa().parent_path());
    fs::copy_file(kExecutavel, Programa());
    // original_ keeps the copy's bytes so the backup an update leaves can be compared with them.
    original_ = teste::LerArquivo(Programa().string());
  }

  // The program's folder holds nothing but the program, under the name the build gives it.
  fs::path Programa() const { return pasta_.caminho / "programa" / kExecutavel.filename(); }

  // The given values must end in "\r\n" themselves; they go under the key header of a .reg export
  // that VARMEL_REGISTRO points at, and VARMEL_HOME and the lock folder are kept inside the
  // temporary folder.
  teste::Resultado Atualizar(const std::string& valoresDoRegistro) {
    const fs::path registro = pasta_.caminho / "VarMEL.reg";
    teste::EscreverArquivo(registro.string(),
                           "Windows Registry Editor Version 5.00\r\n\r\n"
                           "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]\r\n" +
                               valoresDoRegistro);
    return teste::Rodar({Programa().string(), "atualizar"},
                        {{"VARMEL_REGISTRO", registro.string()},
                         {"VARMEL_HOME", pasta_.caminho.string()},
                         {"QUIB01_PASTA_TRAVAS", pasta_.caminho.string()}},
                        pasta_.caminho);
  }

  // An archive with one entry, and the manifest that offers it as version 999.00.000.
  std::string Publicar(const std::string& entrada, const std::string& conteudo) {
    const fs::path arquivo = pasta_.caminho / "nova.zip";
    int erro = 0;
    // ZIP_TRUNCATE empties an archive left by an earlier call in the same test.
    zip_t* zip = zip_open(arquivo.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    EXPECT_NE(zip, nullptr);
    // With freep 0 the zip source does not take the buffer, so conteudo must live until zip_close
    // below writes it; it is a parameter, so it does.
    zip_source_t* fonte = zip_source_buffer(zip, conteudo.data(), conteudo.size(), 0);
    EXPECT_GE(zip_file_add(zip, entrada.c_str(), fonte, ZIP_FL_ENC_UTF_8), 0);
    EXPECT_EQ(zip_close(zip), 0);
    const fs::path manifesto = pasta_.caminho / "quib01.ini";
    teste::EscreverArquivo(manifesto.string(), "[Quib01]\r\nVersao=999.00.000\r\nUrl=file://" + arquivo.string() +
                                                   "\r\nSha256=" + Sha256Arquivo(arquivo) + "\r\n");
    // The registry line that points the updater at the manifest, ready to pass to Atualizar.
    return "\"AtualizacaoUrl\"=\"file://" + manifesto.string() + "\"\r\n";
  }

  std::vector<std::string> Pasta() const {
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(Programa().parent_path())) nomes.push_back(e.path().filename());
    // Sorted, so the result can be compared with a fixed vector whatever order the directory lists
    // its entries in.
    std::sort(nomes.begin(), nomes.end());
    return nomes;
  }

  teste::PastaTemporaria pasta_{"quib01_linha"};
  std::string original_;
};

TEST_F(AtualizarPelaLinhaDeComandoTest, TheUpdateFilesAreNamedAfterTheProgramTheBuildInstalls) {
  // The backup's name and the archive entry that replaces the program both come from this file
  // name, so it must match NomeBasePrograma("Quib01").
  EXPECT_EQ(kExecutavel.filename().string(), NomeBasePrograma("Quib01"));
}

TEST_F(AtualizarPelaLinhaDeComandoTest, WithoutAManifestItSaysSoAndExitsOne) {
  // Only LOJA is set, with no AtualizacaoUrl: exit status 1, both lines logged, and the program
  // folder still holds the program alone.
  const teste::Resultado r = Atualizar("\"LOJA\"=\"02\"\r\n");
  EXPECT_EQ(r.status, 1) << r.saida << r.erros;
  EXPECT_NE(r.saida.find("] - Atualização: endereço do manifesto não configurado (AtualizacaoUrl)\n"),
            std::string::npos)
      << r.saida;
  EXPECT_NE(r.saida.find("] - Atualização: nenhuma versão mais nova que " + VersaoDoPrograma() + "\n"),
            std::string::npos)
      << r.saida;
  EXPECT_EQ(Pasta(), std::vector<std::string>{kExecutavel.filename()});
}

TEST_F(AtualizarPelaLinhaDeComandoTest, AGoodUpdateReplacesTheProgramKeepsTheBackupAndSaysSo) {
  // The entry carries the program's own name and holds a shell script, so after the swap, running
  // the program prints "nova versao".
  const teste::Resultado r = Atualizar(Publicar(kExecutavel.filename(), "#!/bin/sh\necho nova versao\n"));
  EXPECT_EQ(r.status, 0) << r.saida << r.erros;
  const auto disponivel = r.saida.find("] - Atualização: versão 999.00.000 disponível (atual " + VersaoDoPrograma() + ")\n");
  const auto instalada =
      r.saida.find("] - Atualização: versão 999.00.000 instalada em " + Programa().parent_path().string() + "\n");
  ASSERT_NE(disponivel, std::string::npos) << r.saida;
  ASSERT_NE(instalada, std::string::npos) << r.saida;
  // The offer must be logged before the installation.
  EXPECT_LT(disponivel, instalada);

  // Only the new program and its _Backup remain; nothing else from the download is left in the
  // program folder.
  EXPECT_EQ(Pasta(), (std::vector<std::string>{kExecutavel.filename(), kExecutavel.filename().string() + "_Backup"}));
  EXPECT_EQ(teste::LerArquivo(Programa().string() + "_Backup"), original_);
  // The next start runs the new version.
  const teste::Resultado proximo = teste::Rodar({Programa().string()}, {}, pasta_.caminho);
  EXPECT_EQ(proximo.status, 0);
  EXPECT_EQ(proximo.saida, "nova versao\n");
}

}  // namespace
}  // namespace quib
