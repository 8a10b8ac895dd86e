// `quib01 registro` as an administrator runs it: the built program, the password through standard
// input, the key file read back by the program's own reader.
#include <gtest/gtest.h>

#include <filesystem>

#include "db/segredos.h"
#include "pasta_temporaria.h"
#include "plataforma/registro.h"
#include "processo.h"
#include "registro_teste.h"

namespace quib {
namespace {

namespace fs = std::filesystem;

class RegistroSubcomandoTest : public ::testing::Test {
 protected:
  // The program through sh, so the password can come from a pipe; `entrada` empty: no input.
  teste::Resultado Rodar(const std::string& argumentos, const std::string& entrada = "") {
    const std::string comando = (entrada.empty() ? std::string("exec ") : "printf '%s\\n' '" + entrada + "' | exec ") +
                                QUIB01_EXECUTAVEL + " registro " + argumentos + (entrada.empty() ? " </dev/null" : "");
    return teste::Rodar({"/bin/sh", "-c", comando}, {{"VARMEL_REGISTRO", arquivo}}, pasta.caminho);
  }
  std::string Criar() const {
    return "--criar --loja 02 --servidor-loja db.loja/3051 --pasta-loja /srv/varmel "
           "--servidor-escritorio=matriz.example.com --pasta-escritorio=/srv/escritorio --caixa 4";
  }

  teste::PastaTemporaria pasta{"registro_subcomando"};
  std::string arquivo = (pasta.caminho / "VarMEL.reg").string();
};

TEST_F(RegistroSubcomandoTest, CriarEscreveUmaChaveQueOProgramaLeEMostra) {
  const std::string senha = "Senha \"forte\" ção";
  const teste::Resultado criado = Rodar(Criar(), senha);
  ASSERT_EQ(criado.status, 0) << criado.saida << criado.erros;
  EXPECT_EQ(criado.saida.find(senha), std::string::npos);
  EXPECT_EQ(teste::LerArquivo(arquivo).substr(0, 2), "\xFF\xFE");

  RegistroVarMEL r;
  ASSERT_TRUE(r.AbrirChave(arquivo));
  EXPECT_EQ(r.LerTexto("LOJA"), "02");
  EXPECT_EQ(r.LerTexto("SERVIDOR"), "db.loja/3051");
  EXPECT_EQ(r.LerTexto("CAMINHOA"), "/srv/escritorio");
  EXPECT_EQ(r.LerInteiro("Caixa_Num"), 4);
  EXPECT_TRUE(r.LerBooleano("UsaBancoOffLine"));
  // Stored scrambled, and the connection gets the password back.
  EXPECT_NE(r.LerTexto("CNH"), senha);
  EXPECT_EQ(SenhaDoBanco(r.LerTexto("CNH"), LerRegraSenha(r)).Revelar(), senha);

  const teste::Resultado mostrado = Rodar("");
  EXPECT_EQ(mostrado.status, 0) << mostrado.saida;
  for (const char* linha : {"LOJA = 02\n", "CNH = ***\n", "SERVIDORLETRA = matriz.example.com\n", "Caixa_Num = 4\n",
                            "NFCe = 0\n", "Quib01_SenhaSufixo = ***\n"})
    EXPECT_NE(mostrado.saida.find(linha), std::string::npos) << linha << mostrado.saida;
  EXPECT_EQ(mostrado.saida.find(senha), std::string::npos);

  // An existing key is kept unless asked; no password read means nothing written.
  const std::string antes = teste::LerArquivo(arquivo);
  EXPECT_EQ(Rodar(Criar(), "outra").status, 1);
  EXPECT_EQ(Rodar(Criar() + " --substituir").status, 1);
  EXPECT_EQ(teste::LerArquivo(arquivo), antes);
}

TEST_F(RegistroSubcomandoTest, DefinirRemoverESenhaMudamSoOValor) {
  ASSERT_EQ(Rodar(Criar(), "abcvtq").status, 0);
  struct Caso {
    std::string argumentos, entrada;
    int status;
    std::string nome;
    std::optional<std::string> texto;  // nullopt: the value is gone
    std::optional<int> numero;
  };
  const Caso casos[] = {
      {"--definir 'AtualizacaoUrl=https://x/q?a=1&b=\"2\"'", "", 0, "AtualizacaoUrl", "https://x/q?a=1&b=\"2\"", {}},
      {"--definir=LOJA=07", "", 0, "LOJA", "07", {}},
      {"--definir Quib01_TempoConexao=0x1e --dword", "", 0, "Quib01_TempoConexao", {}, 30},
      {"--definir Caixa_Num=9 --dword", "", 0, "Caixa_Num", {}, 9},
      {"--remover LJ_CODCLI", "", 0, "LJ_CODCLI", std::nullopt, {}},
      {"--remover LJ_CODCLI", "", 1, "LJ_CODCLI", std::nullopt, {}},
      {"--definir Caixa_Num=nove --dword", "", 1, "Caixa_Num", {}, 9},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.argumentos);
    const teste::Resultado r = Rodar(c.argumentos, c.entrada);
    EXPECT_EQ(r.status, c.status) << r.saida << r.erros;
    if (c.status != 0) {
      EXPECT_FALSE(r.erros.empty());
    }
    RegistroVarMEL chave;
    ASSERT_TRUE(chave.AbrirChave(arquivo));
    if (c.numero) EXPECT_EQ(chave.LerInteiro(c.nome), *c.numero);
    else if (c.texto) EXPECT_EQ(chave.LerTexto(c.nome), *c.texto);
    else EXPECT_FALSE(chave.ValorExiste(c.nome));
    EXPECT_EQ(chave.LerTexto("SERVIDOR"), "db.loja/3051");  // the other values stay
  }
  // The password: from standard input only, under the key's rule.
  EXPECT_EQ(Rodar("--definir CNH=segredo").status, 2);
  EXPECT_EQ(Rodar("--senha", "xyz").status, 1);  // the rule wants its suffix
  ASSERT_EQ(Rodar("--senha", "novavtq").status, 0);
  RegistroVarMEL chave;
  ASSERT_TRUE(chave.AbrirChave(arquivo));
  EXPECT_EQ(SenhaDoBanco(chave.LerTexto("CNH"), LerRegraSenha(chave)).Revelar(), "novavtq");
}

TEST_F(RegistroSubcomandoTest, ArquivoQueNaoERegistroFicaComoEstava) {
  const std::string ini = "[Receber]\r\nAtivado=1\r\n";
  teste::EscreverArquivo(arquivo, ini);
  const teste::Resultado r = Rodar("--definir LOJA=02");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.erros.find("não é um arquivo de registro exportado"), std::string::npos) << r.erros;
  EXPECT_EQ(teste::LerArquivo(arquivo), ini);
  EXPECT_EQ(Rodar("--definir 'LOJA=0\n2'").status, 1);
  EXPECT_EQ(teste::LerArquivo(arquivo), ini);
}

// A missing key: the start-up's message, then the file it looked for and the command that writes it.
TEST_F(RegistroSubcomandoTest, ChaveAusenteDizOArquivoEOComando) {
  const teste::Resultado r = Rodar("");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.saida.find("Loja não atribuida - Execute o VarmelConfig\nRegistro da instalação não encontrado: " + arquivo +
                         " (escreva-o com: quib01 registro --criar"),
            std::string::npos)
      << r.saida;
}

}  // namespace
}  // namespace quib
