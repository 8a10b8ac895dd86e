// One copy per store on the machine: the lock file's name, and the lock between processes of
// different users (a lock holder started from this test program under the user "nobody" when the
// tests run as root), the program itself refused while another copy holds the store.
#include "app/instancia_unica.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "pasta_temporaria.h"
#include "processo.h"
#include "registro_teste.h"

namespace quib {
namespace {

namespace fs = std::filesystem;

TEST(TravaDaLojaTest, UmNomePorLojaEBancoDaLoja) {
  const std::string base = TravaDaLoja::NomeDoArquivo("02", "localhost", "/srv/varmel/VARMEL.GDB");
  const struct {
    const char* caso;
    std::string loja, servidor, banco;
    bool mesmo;
  } casos[] = {
      {"o servidor local por outro nome", "02", "127.0.0.1", "/srv/varmel/VARMEL.GDB", true},
      {"o servidor em maiúsculas e com brancos", "02", " LOCALHOST ", "/srv/varmel/VARMEL.GDB", true},
      {"o servidor vazio (o local)", "02", "", "/srv/varmel/VARMEL.GDB", true},
      {"outra loja", "03", "localhost", "/srv/varmel/VARMEL.GDB", false},
      {"outro banco", "02", "localhost", "/srv/outra/VARMEL.GDB", false},
      {"outro servidor", "02", "loja-02.rede", "/srv/varmel/VARMEL.GDB", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    EXPECT_EQ(TravaDaLoja::NomeDoArquivo(c.loja, c.servidor, c.banco) == base, c.mesmo);
  }
  EXPECT_EQ(base.rfind("quib01-02-", 0), 0u);
  // A code from the installation key never leaves the lock folder.
  const std::string estranho = TravaDaLoja::NomeDoArquivo("../x", "localhost", "b");
  EXPECT_EQ(estranho.find('/'), std::string::npos);
  EXPECT_EQ(estranho.rfind("quib01-%2E%2E%2Fx-", 0), 0u) << estranho;
  // Nor does a code too long for a file name stop the name; two such codes still differ.
  const std::string longo = TravaDaLoja::NomeDoArquivo(std::string(100000, '7') + "1", "localhost", "b");
  EXPECT_LT(longo.size(), 64u);
  EXPECT_NE(longo, TravaDaLoja::NomeDoArquivo(std::string(100000, '7') + "2", "localhost", "b"));
}

std::string NomeDoUsuario(uid_t uid) {
  const passwd* p = getpwuid(uid);
  return p ? p->pw_name : std::to_string(uid);
}

// A copy of this test program that holds the lock file until it is killed (see app_main_test.cpp),
// under the user "nobody" when the tests run as root.
class Segurador {
 public:
  Segurador(const std::string& trava, const fs::path& pasta) {
    std::vector<std::string> argumentos{"/proc/self/exe"};
    argumentos[0] = fs::read_symlink("/proc/self/exe").string();
    if (getuid() == 0)
      argumentos.insert(argumentos.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    processo_ = std::make_unique<teste::Processo>(argumentos, std::map<std::string, std::string>{
                                                                  {"QUIB01_TESTE_SEGURAR_TRAVA", trava}},
                                                  pasta);
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (processo_->Saida().find('\n') == std::string::npos && processo_->Vivo() &&
           std::chrono::steady_clock::now() < fim)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::string Resposta() const { return processo_->Saida(); }
  pid_t Pid() const { return processo_->Pid(); }
  // A crash: the kernel releases the flock.
  void Matar() { processo_->Sinalizar(SIGKILL, std::chrono::seconds(10)); }
  static std::string Usuario() { return NomeDoUsuario(getuid() == 0 ? 65534 : getuid()); }

 private:
  std::unique_ptr<teste::Processo> processo_;
};

class InstanciaUnicaTest : public testing::Test {
 protected:
  void SetUp() override {
    // As /run/lock: sticky and writable by everyone.
    ASSERT_EQ(chmod(travas_.caminho.c_str(), 01777), 0);
    registro_.EscreverChaveDeInstalacao({{"SERVIDOR", std::string("127.0.0.1")},
                                         {"CAMINHO", std::string("/srv/varmel/loja-02")}});
  }
  std::string Caminho() const {
    const IdentidadeDaLoja id = IdentidadeDaInstalacao();
    return travas_.caminho.string() + "/" + TravaDaLoja::NomeDoArquivo(id.loja, id.servidor, id.banco);
  }

  teste::PastaTemporaria travas_{"travas"};
  teste::PastaTemporaria saidas_{"segurador"};
  teste::PastaTemporaria home_{"home"};
  teste::RegistroDeTeste registro_;
};

TEST_F(InstanciaUnicaTest, AIdentidadeVemDaChaveDeInstalacao) {
  const IdentidadeDaLoja id = IdentidadeDaInstalacao();
  EXPECT_EQ(id.loja, "02");
  EXPECT_EQ(id.servidor, "127.0.0.1");
  EXPECT_EQ(id.banco, "/srv/varmel/loja-02/VARMEL.GDB");
  // The same store reached as "localhost" by another installation key is the same lock.
  registro_.EscreverChaveDeInstalacao({{"SERVIDOR", std::string("LOCALHOST")},
                                       {"CAMINHO", std::string("/srv/varmel/loja-02")}});
  InstanciaUnica primeira(travas_.caminho.string());
  ASSERT_TRUE(primeira.Adquirir());
  registro_.EscreverChaveDeInstalacao({{"SERVIDOR", std::string("127.0.0.1")},
                                       {"CAMINHO", std::string("/srv/varmel/loja-02")}});
  EXPECT_FALSE(InstanciaUnica(travas_.caminho.string()).Adquirir());
  registro_.EscreverChaveDeInstalacao({{"SERVIDOR", std::string("127.0.0.1")},
                                       {"CAMINHO", std::string("/srv/varmel/loja-03")}});
  EXPECT_TRUE(InstanciaUnica(travas_.caminho.string()).Adquirir());
}

// The file this user created is taken by another user's copy, which then keeps this one and the
// program out, named with its pid and user; killed, it leaves the store free.
TEST_F(InstanciaUnicaTest, DoisProcessosDeUsuariosDiferentesNaMesmaLoja) {
  {
    InstanciaUnica primeira(travas_.caminho.string());
    ASSERT_TRUE(primeira.Adquirir());
    EXPECT_TRUE(primeira.Adquirir());  // asking again keeps it
  }
  ASSERT_TRUE(fs::exists(Caminho()));
  EXPECT_EQ(fs::status(Caminho()).permissions() & fs::perms::all, static_cast<fs::perms>(0666));

  Segurador outro(Caminho(), saidas_.caminho);
  ASSERT_EQ(outro.Resposta(), "ok\n");
  const std::string recusa = std::string(kMensagemOutraCopia) + " (em execução: pid " +
                             std::to_string(outro.Pid()) + ", usuário " + Segurador::Usuario() + ")";
  InstanciaUnica segunda(travas_.caminho.string());
  EXPECT_FALSE(segunda.Adquirir());
  EXPECT_EQ(segunda.Recusa(), recusa);

  // The program: another data folder and runtime folder, as the other user's copy has.
  const teste::Resultado r = teste::Rodar({QUIB01_EXECUTAVEL, "enviar-pendentes"},
                                          {{"QUIB01_PASTA_TRAVAS", travas_.caminho.string()},
                                           {"VARMEL_HOME", home_.caminho.string()},
                                           {"XDG_RUNTIME_DIR", home_.caminho.string()}},
                                          home_.caminho);
  EXPECT_EQ(r.status, kSaidaOutraCopia);
  EXPECT_NE(r.saida.find("] - Quib 01: " + recusa + "\n"), std::string::npos) << r.saida << r.erros;

  outro.Matar();
  EXPECT_TRUE(segunda.Adquirir());
}

// A lock folder that cannot be used keeps the copy from starting, and says where and why.
TEST_F(InstanciaUnicaTest, PastaDeTravasInutilizavel) {
  const std::string semPasta = (travas_.caminho / "nao-existe").string();
  InstanciaUnica instancia(semPasta);
  EXPECT_FALSE(instancia.Adquirir());
  EXPECT_EQ(instancia.Recusa().rfind("Não foi possível usar a trava de cópia única '" + semPasta + "/quib01-02-", 0), 0u)
      << instancia.Recusa();
  // A link in place of the file is not followed.
  fs::create_directories(semPasta);
  fs::create_symlink("/etc/passwd", Caminho().replace(0, travas_.caminho.string().size(), semPasta));
  EXPECT_FALSE(InstanciaUnica(semPasta).Adquirir());
}

}  // namespace
}  // namespace quib
