// The registry export and the settings file are read only when they are regular files within
// their size caps: a device, a FIFO without a writer or an oversized file is refused at once.
#include "plataforma/leitura_limitada.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "pasta_temporaria.h"
#include "plataforma/perfil_ini.h"
#include "plataforma/registro.h"

namespace quib {
namespace {

class LeituraLimitadaTest : public testing::Test {
 protected:
  std::string Caminho(const char* nome) const { return (temporaria_.caminho / nome).string(); }
  // A sparse file of that size: costs no disk.
  std::string Esparso(const char* nome, std::size_t tamanho, const std::string& inicio) {
    std::string caminho = Caminho(nome);
    teste::EscreverArquivo(caminho, inicio);
    std::filesystem::resize_file(caminho, tamanho);
    return caminho;
  }
  teste::PastaTemporaria temporaria_{"leitura"};
};

// A registry export with CRLF line ends and one key holding Loja = "003". Its size sets where the
// zero padding of the sparse files starts.
const char* const kRegistro =
    "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]\r\n"
    "\"Loja\"=\"003\"\r\n";

// A character device, a FIFO, a directory and a file one byte over the registry cap are each
// refused with the same message format. The registry key stays closed. PerfilIni does not throw:
// it keeps the error, returns the defaults on reads and throws only on writes.
TEST_F(LeituraLimitadaTest, RegistroEConfiguracaoRecusamOQueNaoEhArquivoComumOuPassaDoLimite) {
  std::string fifo = Caminho("fifo");
  // Opening a FIFO with no writer for reading would block, so this case hangs unless the type is
  // checked before opening.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Caso {
    std::string caminho;
    const char* motivo;
  } casos[] = {
      {"/dev/zero", "não é um arquivo comum"},
      {fifo, "não é um arquivo comum"},
      {temporaria_.caminho.string(), "não é um arquivo comum"},
      {Esparso("grande.reg", kLimiteRegistro + 1, kRegistro), "o arquivo passa de 16 MB"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caminho);
    RegistroVarMEL registro;
    try {
      registro.AbrirChave(c.caminho);
      ADD_FAILURE() << "lido";
    } catch (const ErroRegistro& e) {
      EXPECT_EQ(std::string(e.what()),
                "Não foi possível ler o arquivo de registro '" + c.caminho + "': " + c.motivo);
    }
    EXPECT_FALSE(registro.ChaveAberta());

    PerfilIni ini(c.caminho);
    // The settings cap is smaller than the registry cap. A file that passes 16 MB also passes 1
    // MB, so the settings file reports its own limit.
    const std::string motivoIni =
        c.motivo == std::string("o arquivo passa de 16 MB") ? "o arquivo passa de 1 MB" : c.motivo;
    EXPECT_EQ(ini.Erro(), "Não foi possível ler o arquivo '" + c.caminho + "': " + motivoIni);
    EXPECT_TRUE(ini.ReadBool("Receber", "Ativado", true));
    EXPECT_THROW(ini.WriteBool("Receber", "Ativado", false), std::runtime_error);
  }
}

// A file of exactly the cap is read by both. A settings file one byte over is refused, and a
// missing path gives nullopt instead of an error.
TEST_F(LeituraLimitadaTest, ExatamenteNoLimiteEhLido) {
  // The zero bytes after the text end up on a comment line.
  std::string reg = Esparso("limite.reg", kLimiteRegistro, std::string(kRegistro) + ";");
  RegistroVarMEL registro;
  ASSERT_TRUE(registro.AbrirChave(reg));
  EXPECT_EQ(registro.LerTexto("Loja"), "003");

  std::string cfg = Esparso("limite.cfg", kLimiteConfiguracao, "[Receber]\r\nAtivado=0\r\n");
  PerfilIni ini(cfg);
  EXPECT_EQ(ini.Erro(), "");
  EXPECT_FALSE(ini.ReadBool("Receber", "Ativado", true));
  // The write goes to disk: a fresh PerfilIni on the same file reads the new value.
  ini.WriteBool("Receber", "Ativado", true);
  EXPECT_TRUE(PerfilIni(cfg).ReadBool("Receber", "Ativado", false));

  std::string grande = Esparso("grande.cfg", kLimiteConfiguracao + 1, "[Receber]\r\nAtivado=0\r\n");
  EXPECT_EQ(PerfilIni(grande).Erro(), "Não foi possível ler o arquivo '" + grande + "': o arquivo passa de 1 MB");
  EXPECT_EQ(LerArquivoLimitado(Caminho("ausente"), 10), std::nullopt);
}

}  // namespace
}  // namespace quib
