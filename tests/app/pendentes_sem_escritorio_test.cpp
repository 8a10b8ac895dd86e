// `quib01 pendentes` with the office out of reach (a port that accepts and never answers): the
// counts come from the store database alone, the list is written, and one line says that the
// office could not be reached; the office is tried once, after the list.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "banco_teste.h"
#include "db/bibliotecaDB.h"
#include "pasta_temporaria.h"
#include "processo.h"
#include "registro_teste.h"
#include "rele_cortavel.h"

namespace quib {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

size_t Ocorrencias(const std::string& texto, const std::string& trecho) {
  size_t n = 0;
  for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

TEST(PendentesSemEscritorioTest, ListaDoBancoDaLojaEAvisaUmaVez) {
  const std::string pasta = teste::PastaDeBancos() + "/pendentes-sem-escritorio-" + std::to_string(getpid());
  fs::create_directories(pasta);
  ::chmod(pasta.c_str(), 0777);
  const teste::BancoDeTeste banco = teste::NovoBancoDeTeste("pendentes-sem-escritorio");
  fs::copy_file(banco.caminho, pasta + "/VARMEL.GDB", fs::copy_options::overwrite_existing);
  ::chmod((pasta + "/VARMEL.GDB").c_str(), 0666);
  {
    Connection loja;
    loja.Server = teste::ServidorDeTeste();
    loja.Database = pasta + "/VARMEL.GDB";
    loja.User_Name = teste::UsuarioDeTeste();
    loja.Password = teste::SenhaDeTeste();
    auto q = CriarQuery(loja);
    ASSERT_TRUE(ExecutarSQL(*q, "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes) "
                                "values ('02', '11.03.2024', 'V01', 1)"));
  }

  teste::ReleCortavel mudo;  // the office: accepts and never answers
  teste::RegistroDeTeste registro;
  const std::string senha = teste::SenhaDeTeste();
  registro.EscreverChaveDeInstalacao({{"USER", teste::UsuarioDeTeste()},
                                      {"CNH", teste::CodificarSenha(senha.substr(0, senha.size() - 1))},
                                      {"Quib01_SenhaSufixo", senha.substr(senha.size() - 1)},
                                      {"SERVIDOR", teste::ServidorDeTeste()},
                                      {"CAMINHO", pasta},
                                      {"SERVIDORLETRA", mudo.Servidor()},
                                      {"CAMINHOA", std::string("/srv/varmel")},
                                      {"Quib01_TempoConexao", 2}});
  teste::PastaTemporaria home{"pendentes_sem_escritorio"};
  const teste::Resultado r = teste::Rodar({QUIB01_EXECUTAVEL, "pendentes"},
                                          {{"VARMEL_REGISTRO", registro.Arquivo()},
                                           {"VARMEL_HOME", home.caminho.string()},
                                           {"XDG_RUNTIME_DIR", home.caminho.string()}},
                                          home.caminho);
  std::error_code ec;
  fs::remove_all(pasta, ec);

  EXPECT_EQ(r.status, 0) << r.saida << r.erros;
  EXPECT_NE(r.saida.find("11.03.2024 Clie01Circula=1\n"), std::string::npos) << r.saida;
  const size_t aviso = r.saida.find("\nEscritório inacessível: pendências contadas só no banco da loja\n");
  ASSERT_NE(aviso, std::string::npos) << r.saida;
  EXPECT_GT(aviso, r.saida.find("11.03.2024 Clie01Circula=1")) << r.saida;  // after the list
  // One try of the office in the whole run, logged with its reason: the start-up does not try it.
  EXPECT_EQ(Ocorrencias(r.saida, "Escritório inacessível ("), 1u) << r.saida;
  EXPECT_EQ(Ocorrencias(r.saida, "não foi possível conectar"), 1u) << r.saida;
}

}  // namespace
}  // namespace quib
