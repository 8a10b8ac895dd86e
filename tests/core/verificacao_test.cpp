// The self-check against real databases: a sound store passes every line; a store whose schema
// lacks a column the program writes, a wrong password, an office out of reach and a clock an
// hour off each fail their own line, with the fix; and nothing is written to either database.
#include "sync/verificacao.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "banco_teste.h"
#include "db/esquema_esperado.h"
#include "janela_gravadora.h"
#include "pasta_temporaria.h"
#include "registro_teste.h"

namespace quib {
namespace {

namespace fs = std::filesystem;

// Rows and generators of both databases: what a write would change.
std::string Impressao(Connection& c) {
  std::string r;
  auto q = CriarQuery(c);
  for (const auto& t : EsquemaDoPrograma().tabelas) {
    // Counts the rows of every table in the program's schema. A table whose select gives no row is
    // left out instead of failing the fingerprint.
    if (AbrirSelecao(*q, "select count(*) as qt from " + t.nome, true) != TResultadoSelecao::ComLinhas) continue;
    r += t.nome + "=" + std::to_string(q->FieldByName("QT").AsInteger()) + " ";
  }
  for (const auto& g : EsquemaDoPrograma().geradores) {
    // gen_id with an increment of 0 reads the generator without advancing it, so taking the
    // fingerprint writes nothing itself.
    if (AbrirSelecao(*q, "select gen_id(" + g.nome + ", 0) as v from rdb$database", true) != TResultadoSelecao::ComLinhas)
      continue;
    r += g.nome + "=" + q->FieldByName("V").AsString() + " ";
  }
  return r;
}

class VerificacaoTest : public ::testing::Test {
 protected:
  // Gives the store and the office each a copy of a fresh test database, in its own folder under
  // pasta_. The permissions let the database server, running as another user, open the folder and
  // write the file.
  void SetUp() override {
    janela_ = teste::InstalarJanelaGravadora();
    ::chmod(pasta_.caminho.c_str(), 0777);
    for (const char* lado : {"loja", "escritorio"}) {
      const fs::path dir = pasta_.caminho / lado;
      fs::create_directories(dir);
      ::chmod(dir.c_str(), 0777);
      const teste::BancoDeTeste banco = teste::NovoBancoDeTeste(std::string("verificar-") + lado);
      fs::copy_file(banco.caminho, dir / "VARMEL.GDB", fs::copy_options::overwrite_existing);
      ::chmod((dir / "VARMEL.GDB").c_str(), 0666);
    }
    loja_ = Conectar("loja");
    escritorio_ = Conectar("escritorio");
    // Seeds the same row in both databases before any check runs.
    for (Connection* c : {loja_.get(), escritorio_.get()}) {
      auto q = CriarQuery(*c);
      ASSERT_TRUE(ExecutarSQL(*q, "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes) values ('02', "
                                  "'01.02.2024', 'V1', 1)"));
    }
  }
  // Only fills in the settings; Open is not called here.
  std::unique_ptr<Connection> Conectar(const std::string& lado) {
    auto c = std::make_unique<Connection>();
    c->Server = teste::ServidorDeTeste();
    c->Database = (pasta_.caminho / lado / "VARMEL.GDB").string();
    c->User_Name = teste::UsuarioDeTeste();
    c->Password = teste::SenhaDeTeste();
    return c;
  }
  // A key that reaches both test databases, changed by `mudancas`.
  void EscreverChave(const teste::ValoresReg& mudancas = {}) {
    // The password is split: every character but the last goes, encoded, into CNH, and the last
    // goes into Quib01_SenhaSufixo. The cases pass keys such as CNH or SERVIDORLETRA to replace
    // one of these values.
    const std::string senha = teste::SenhaDeTeste();
    registro_.EscreverChaveDeInstalacao(teste::ComValores(
        {{"USER", teste::UsuarioDeTeste()},
         {"CNH", teste::CodificarSenha(senha.substr(0, senha.size() - 1))},
         {"Quib01_SenhaSufixo", senha.substr(senha.size() - 1)},
         {"Quib01_TempoConexao", 5},
         {"SERVIDOR", teste::ServidorDeTeste()},
         {"CAMINHO", (pasta_.caminho / "loja").string()},
         {"SERVIDORLETRA", teste::ServidorDeTeste()},
         {"CAMINHOA", (pasta_.caminho / "escritorio").string()}},
        mudancas));
  }
  // Returns the first line with that item, or nullptr when there is none.
  const LinhaDaVerificacao* Linha(const std::vector<LinhaDaVerificacao>& linhas, const std::string& item) {
    for (const auto& l : linhas)
      if (l.item == item) return &l;
    return nullptr;
  }

  teste::PastaTemporaria pasta_{"verificar"};
  teste::PastaTemporaria dados_{"verificar_dados"};
  // Reads dados_.caminho, so dados_ must stay declared above this member.
  teste::VariavelDeAmbiente home_{"VARMEL_HOME", dados_.caminho.string()};
  teste::RegistroDeTeste registro_;
  std::shared_ptr<teste::JanelaGravadora> janela_;
  // Declared last, so the connections are destroyed before the folder, environment and key
  // members.
  std::unique_ptr<Connection> loja_, escritorio_;
};

TEST_F(VerificacaoTest, CadaFalhaNaSuaLinhaSemGravarNosBancos) {
  const std::string senhaErrada = teste::CodificarSenha("nao-e-esta");
  struct Caso {
    std::string descricao;
    teste::ValoresReg chave;
    std::vector<std::string> ddlDaLoja;  // run on the store before the check
    // When set, replaces the measured clock offset with this many seconds.
    std::optional<double> desvio;
    std::vector<std::string> falhas;  // the items that must fail; every other passes
    std::string texto;                // in the failing lines' detail
    std::string sql;                  // among the fix's statements
  };
  // The wrong password breaks both databases, since both sides share the key's credentials. Port 1
  // on the test host breaks only the office, and its detail shows "/1:".
  const Caso casos[] = {
      {"tudo certo", {}, {}, std::nullopt, {}, "", ""},
      {"coluna que o programa grava falta na loja", {}, {"alter table Clie01_Circula drop Obs"}, std::nullopt,
       {"Esquema da loja"}, "coluna CLIE01_CIRCULA.OBS (falta)", "ALTER TABLE CLIE01_CIRCULA ADD OBS VARCHAR(200);"},
      {"coluna estreita demais na loja", {}, {"alter table Vales drop Obs", "alter table Vales add Obs varchar(20)"}, std::nullopt,
       {"Esquema da loja"}, "é VARCHAR(20); o programa usa VARCHAR(200)", "ALTER TABLE VALES ALTER COLUMN OBS TYPE VARCHAR(200);"},
      {"gerador ausente", {}, {"drop generator GEN_CLIE01"}, std::nullopt,
       {"Esquema da loja"}, "gerador GEN_CLIE01 (falta)", "CREATE GENERATOR GEN_CLIE01;"},
      {"senha errada", {{"CNH", senhaErrada}}, {}, std::nullopt, {"Banco da loja", "Banco do escritório"},
       "password", ""},
      {"escritório inacessível", {{"SERVIDORLETRA", teste::HostDeTeste() + "/1"}}, {}, std::nullopt,
       {"Banco do escritório"}, "/1:", ""},
      {"relógio uma hora adiante", {}, {}, 3600.0, {"Relógio loja–escritório"}, "3600 s adiante", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.descricao);
    EscreverChave(c.chave);
    if (!c.ddlDaLoja.empty()) {
      auto q = CriarQuery(*loja_);
      for (const auto& ddl : c.ddlDaLoja) ASSERT_TRUE(ExecutarSQL(*q, ddl)) << ddl;
    }
    // Taken after the case's DDL, so any difference afterwards can only come from Verificar.
    const std::string antesLoja = Impressao(*loja_), antesEscritorio = Impressao(*escritorio_);
    OpcoesVerificacao opcoes;
    // The lambda ignores both connections, so 3600 s is reported as "3600 s adiante".
    if (c.desvio) opcoes.desvio = [d = *c.desvio](Connection&, Connection&) { return d; };
    const std::vector<LinhaDaVerificacao> linhas = Verificar(opcoes);
    const std::string texto = TextoDaVerificacao(linhas);
    for (const auto& l : linhas) {
      // Lines not listed in falhas must pass. Listed lines must fail and carry a fix, the expected
      // text and, when given, the expected statement.
      const bool deveFalhar = std::find(c.falhas.begin(), c.falhas.end(), l.item) != c.falhas.end();
      EXPECT_EQ(l.ok, !deveFalhar) << texto;
      if (!deveFalhar) continue;
      EXPECT_FALSE(l.correcao.empty()) << l.item;
      EXPECT_NE(l.detalhe.find(c.texto), std::string::npos) << l.detalhe;
      if (!c.sql.empty()) {
        EXPECT_NE(std::find(l.sql.begin(), l.sql.end(), c.sql), l.sql.end()) << texto;
      }
    }
    // Without this, an expected line that is missing altogether would slip past the loop above.
    for (const auto& item : c.falhas) EXPECT_NE(Linha(linhas, item), nullptr) << item << "\n" << texto;
    EXPECT_EQ(Impressao(*loja_), antesLoja);
    EXPECT_EQ(Impressao(*escritorio_), antesEscritorio);
    // Undo the store's change for the next case.
    if (!c.ddlDaLoja.empty()) {
      // The connection is dropped before the file is overwritten with a clean copy, then reopened
      // for the next case.
      loja_.reset();
      const teste::BancoDeTeste limpo = teste::NovoBancoDeTeste("verificar-loja");
      fs::copy_file(limpo.caminho, pasta_.caminho / "loja" / "VARMEL.GDB", fs::copy_options::overwrite_existing);
      loja_ = Conectar("loja");
    }
  }
}

TEST_F(VerificacaoTest, ConexoesCronometradasEJsonParaScripts) {
  EscreverChave();
  const std::vector<LinhaDaVerificacao> linhas = Verificar();
  for (const char* item : {"Banco da loja", "Banco do escritório"}) {
    const LinhaDaVerificacao* l = Linha(linhas, item);
    ASSERT_NE(l, nullptr);
    // Each database line must carry its connection time, and the detail must show it after " em ".
    ASSERT_TRUE(l->segundos.has_value());
    EXPECT_NE(l->detalhe.find(" em "), std::string::npos) << l->detalhe;
  }
  const std::string json = JsonDaVerificacao(linhas);
  // rfind at position 0 tests for a prefix: the JSON must begin with ok set to true, followed by
  // the verificacoes array.
  EXPECT_EQ(json.rfind("{\"ok\":true,\"verificacoes\":[", 0), 0u) << json;
  EXPECT_NE(json.find("\"item\":\"Esquema do escritório\",\"ok\":true"), std::string::npos) << json;
}

// The schema reader takes every table of the shipped schema, with its columns' types.
TEST(EsquemaEsperadoTest, LidoDoEsquemaDoPrograma) {
  const EsquemaEsperado& e = EsquemaDoPrograma();
  EXPECT_GE(e.tabelas.size(), 40u);
  const auto vales = std::find_if(e.tabelas.begin(), e.tabelas.end(), [](const auto& t) { return t.nome == "VALES"; });
  ASSERT_NE(vales, e.tabelas.end());
  std::vector<std::string> colunas;
  for (const auto& c : vales->colunas) colunas.push_back(c.nome + " " + c.tipo);
  // Columns keep their declared order, and table constraints must not show up as columns.
  EXPECT_EQ(colunas[0], "COD_VALE INTEGER");
  EXPECT_NE(std::find(colunas.begin(), colunas.end(), "OBS VARCHAR(200)"), colunas.end());
  EXPECT_EQ(std::count_if(colunas.begin(), colunas.end(), [](const auto& c) { return c.starts_with("CONSTRAINT"); }), 0);
  auto nomes = [](const std::vector<ObjetoEsperado>& v) {
    std::vector<std::string> n;
    for (const auto& o : v) n.push_back(o.nome);
    return n;
  };
  const auto geradores = nomes(e.geradores), indices = nomes(e.indices);
  EXPECT_NE(std::find(geradores.begin(), geradores.end(), "GEN_AC_SINCRONIZACAODEDADOS"), geradores.end());
  EXPECT_NE(std::find(indices.begin(), indices.end(), "PK_VALES"), indices.end());
  EXPECT_NE(std::find(indices.begin(), indices.end(), "IDX_PEDI01_DATA"), indices.end());
}

}  // namespace
}  // namespace quib
