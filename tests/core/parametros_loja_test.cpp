// Store parameters from a real store database: the 60 slots, bracketed switches, derived values,
// the current store's values, the instance file of the TEF flag and the failures.
#include "db/parametros_loja.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "banco_da_suite.h"
#include "db/modulos.h"
#include "registro_teste.h"

namespace quib {
namespace {

const char* const kErroModulo =
    "Não foi possível carregar algumas informações de parametros,\n\rseu banco de dados pode não estar "
    "atualizado, o sistema pode\n\rfuncionar de maneira incorreta, informe a equipe de suporte!";
const char* const kErroParametros =
    "Ocorreu um erro ao abrir os parametros de loja,\r\nfavor feche o sistema e abra novamente,\r\n"
    "caso o erro persista informe a equipe técnica!";

struct Modulo {
  const char *loja, *modulo, *entrar;
};

class ParametrosLojaTest : public teste::BancoDaSuite<ParametrosLojaTest> {
 protected:
  static void SetUpTestSuite() { CriarBanco("parametros"); }

  void SetUp() override {
    BancoDaSuite::SetUp();
    DefinirSeparadorDecimal(',');
    Executar("delete from Loja01_Modulo");
    Executar("delete from Loja01");
    for (const char* loja : {"01", "02", "03"})
      Executar("insert into Loja01 (CodLoja, DESCLOJA, ATIVA, TAXA_ENTREGA, TABELAPRECO) values ('" +
               std::string(loja) + "', 'Loja " + loja + "', 'S', 12.5, 2)");
  }
  void TearDown() override { DefinirSeparadorDecimal(0); }

  void Executar(const std::string& sql) { ASSERT_TRUE(ExecutarSQL(*q_, sql)); }
  void Modulos(std::initializer_list<Modulo> linhas) {
    for (const auto& m : linhas)
      Executar(std::string("insert into Loja01_Modulo (CodLoja, Modulo, Entrar) values (") + TextoSQLAspas(m.loja) +
               ", " + TextoSQLAspas(m.modulo) + ", " + TextoSQLAspas(m.entrar) + ")");
  }
  ModulosDaLoja& Slot(int n) { return ParametrosLoja().Loja(n)->modulos; }
};

TEST_F(ParametrosLojaTest, RegistrosDaLoja01NosSlots) {
  ASSERT_TRUE(CarregarParametrosLoja(*con_, "03"));
  for (int n : {1, 2, 3}) {
    const ParametrosDaLoja& loja = *ParametrosLoja().Loja(n);
    EXPECT_EQ(loja.CODLOJA, InteiroComZeros(n, 2));
    EXPECT_EQ(loja.ATIVA, "S");
    EXPECT_DOUBLE_EQ(loja.Taxa_Entrega, 12.5);
    EXPECT_EQ(loja.TabelaPreco, 2);
  }
  const ParametrosDaLoja& vazio = *ParametrosLoja().Loja(60);
  EXPECT_EQ(vazio.ATIVA, "N");
  EXPECT_EQ(vazio.CODLOJA, "");
  EXPECT_EQ(ParametrosLoja().Loja(0), nullptr);
  EXPECT_EQ(ParametrosLoja().Loja(61), nullptr);

  // A later load starts from the defaults again.
  Executar("delete from Loja01 where CodLoja = '02'");
  ASSERT_TRUE(CarregarParametrosLoja(*con_, "03"));
  EXPECT_EQ(ParametrosLoja().Loja(2)->ATIVA, "N");
  EXPECT_TRUE(janela_->erros.empty() && janela_->informacoes.empty());
}

TEST_F(ParametrosLojaTest, ChavesPorLojaEDaLojaAtual) {
  Modulos({
      {"03", "[RegimeTributario1Aliquota|4,5]", "S"},
      {"03", "[FrenteDeCaixa_TefApiCapptaQtMaxParcelas|6]", "S"},
      {"03", "EXIBIR_ESTOQUE", "N"},
      {"03", "ESTOQUE_TOTAL", "S"},
      {"03", "RegimeTributario3_Real", "S"},
      {"03", "[Giver_Login|loja3]", "S"},
      {"03", "[NFeCert_Senha|s3nh4]", "S"},
      {"03", "[FrenteDeCaixa_OperadoraTefCodigo|1.234,9]", "S"},
      {"01", "RegimeTributario2", "S"},
      {"01", "RegimeTributario3", "S"},
      {"01", "RegimeTributario3_Real", "S"},
      {"01", "RegimeTributario3_Presumido", "S"},
      {"01", "[EstoqueReguladorVl|10,25]", "S"},
      {"01", "frmEncomendasVendaInformaOperador", "N"},
      {"01", "[FrenteDeCaixa_TefApiCapptaModo|2]", "N"},
      {"01", "ESTOQUE_TOTAL", "S"},  // another store's row never reaches the current store's values
      {"02", "RegimeTributario3", "S"},
      {"02", "[RegimeTributario1Aliquota|9]", "S"},
  });
  ASSERT_TRUE(CarregarParametrosLoja(*con_, "03"));
  const ParametrosLojaAtual& atual = ParametrosLoja().atual;
  EXPECT_DOUBLE_EQ(atual.RegimeTributario1Aliquota, 4.5);
  EXPECT_FALSE(atual.EXIBIR_ESTOQUE);
  EXPECT_TRUE(atual.ESTOQUE_TOTAL);
  EXPECT_EQ(atual.Giver_Login, "loja3");
  EXPECT_TRUE(atual.GiverEmUso);
  EXPECT_EQ(atual.NFeCert_Senha.Revelar(), "s3nh4");
  EXPECT_EQ(atual.FrenteDeCaixa_OperadoraTefCodigo, 1234);

  EXPECT_EQ(Slot(3).FrenteDeCaixa_TefApiCapptaQtMaxParcelas, 6);
  EXPECT_EQ(Slot(1).FrenteDeCaixa_TefApiCapptaQtMaxParcelas, 1);
  EXPECT_EQ(Slot(3).Regime, 0);
  EXPECT_FALSE(Slot(3).LucroPresumido);  // real profit on, presumed profit not
  EXPECT_EQ(Slot(1).Regime, 2);
  EXPECT_TRUE(Slot(1).LucroPresumido);
  EXPECT_DOUBLE_EQ(Slot(1).EstoqueReguladorVl, 10.25);
  EXPECT_FALSE(Slot(1).frmEncomendasVendaInformaOperador);
  EXPECT_TRUE(Slot(2).frmEncomendasVendaInformaOperador);
  EXPECT_TRUE(Slot(1).FrenteDeCaixa_TefApiCapptaModo);  // from the value, whatever Entrar says
  EXPECT_EQ(Slot(2).Regime, 3);
  EXPECT_TRUE(Slot(2).LucroPresumido);
}

// "2" in the installation and "02" in the rows: the texts differ, so the current store's values
// are not taken, while the per-store values still land in slot 2.
TEST_F(ParametrosLojaTest, CodigoDaLojaComparadoComoTexto) {
  Modulos({{"02", "ESTOQUE_TOTAL", "S"}, {"02", "RegimeTributario1", "S"}});
  ASSERT_TRUE(CarregarParametrosLoja(*con_, "2"));
  EXPECT_FALSE(ParametrosLoja().atual.ESTOQUE_TOTAL);
  EXPECT_EQ(Slot(2).Regime, 1);
}

// Codes outside 1 to 60 never write outside the table: their per-store values are left out and
// the Loja01 row is logged; a current store outside the table still gets its own values.
TEST_F(ParametrosLojaTest, CodigosForaDosSessentaSlots) {
  Executar("insert into Loja01 (CodLoja, ATIVA) values ('75', 'S')");
  Executar("insert into Loja01 (CodLoja, ATIVA) values ('00', 'S')");
  Modulos({{"75", "RegimeTributario1", "S"}, {"75", "ESTOQUE_TOTAL", "S"}, {"00", "RegimeTributario2", "S"}});
  ASSERT_TRUE(CarregarParametrosLoja(*con_, "75"));
  EXPECT_TRUE(ParametrosLoja().atual.ESTOQUE_TOTAL);
  for (int n = 1; n <= TParametrosLoja::kLojas; ++n) EXPECT_EQ(Slot(n).Regime, 0) << n;
  EXPECT_TRUE(janela_->LogContem("Parâmetros da loja 75 ignorados"));
  EXPECT_TRUE(janela_->LogContem("Parâmetros da loja 00 ignorados"));
}

TEST_F(ParametrosLojaTest, TefLigadoApagaOArquivoDeInstancias) {
  teste::PastaTemporaria dados("varmel");
  teste::VariavelDeAmbiente home("VARMEL_HOME", dados.caminho.string());
  std::filesystem::create_directories(dados.caminho / "Log");
  const auto instancias = dados.caminho / "Log" / "PDVInstancias.per";
  const auto outro = dados.caminho / "Log" / "Quib01.log";
  for (const auto& arquivo : {instancias, outro}) std::ofstream(arquivo) << "x";

  Modulos({{"01", "FrenteDeCaixa_TefApiCappta", "S"}});
  ASSERT_TRUE(CarregarParametrosLoja(*con_, "03"));  // another store's TEF: nothing is deleted
  EXPECT_TRUE(std::filesystem::exists(instancias));

  Modulos({{"03", "FrenteDeCaixa_TefApiCappta", "S"}});
  ASSERT_TRUE(CarregarParametrosLoja(*con_, "03"));
  EXPECT_FALSE(std::filesystem::exists(instancias));
  EXPECT_TRUE(std::filesystem::exists(outro));
}

TEST_F(ParametrosLojaTest, CodigoQueNaoENumero) {
  // In Loja01 the conversion error goes to the caller.
  Executar("insert into Loja01 (CodLoja) values ('AB')");
  EXPECT_THROW(CarregarParametrosLoja(*con_, "03"), ErroConversao);
  Executar("delete from Loja01 where CodLoja = 'AB'");

  // In Loja01_Modulo it is caught: both messages, false, and the values set before it stay.
  Modulos({{"01", "RegimeTributario1", "S"}, {"XY", "RegimeTributario1", "S"}});
  EXPECT_FALSE(CarregarParametrosLoja(*con_, "03"));
  EXPECT_EQ(janela_->erros, std::vector<std::string>{kErroModulo});
  EXPECT_EQ(janela_->informacoes, std::vector<std::string>{kErroParametros});
  EXPECT_EQ(janela_->habilitacoes, (std::vector<bool>{false, true}));  // disabled while it showed
  EXPECT_TRUE(Slot(1).RegimeTributario1);
  EXPECT_EQ(ParametrosLoja().Loja(1)->ATIVA, "S");
}

TEST_F(ParametrosLojaTest, TabelasQueNaoAbrem) {
  auto banco = teste::NovoBancoDeTeste("parametros-sem-tabelas");
  auto con = banco.Conectar();
  auto q = CriarQuery(*con);
  ASSERT_TRUE(ExecutarSQL(*q, "insert into Loja01 (CodLoja, ATIVA) values ('03', 'S')"));
  ASSERT_TRUE(ExecutarSQL(*q, "drop table Loja01_Modulo"));
  EXPECT_FALSE(CarregarParametrosLoja(*con, "03"));
  EXPECT_EQ(janela_->erros, std::vector<std::string>{kErroModulo});
  EXPECT_EQ(janela_->informacoes, std::vector<std::string>{kErroParametros});
  EXPECT_EQ(ParametrosLoja().Loja(3)->ATIVA, "S");

  ASSERT_TRUE(ExecutarSQL(*q, "drop table Loja01"));
  EXPECT_TRUE(CarregarLoja01(*q));  // reported by the toolkit; the defaults stay
  EXPECT_EQ(ParametrosLoja().Loja(3)->ATIVA, "N");
  EXPECT_NE(janela_->memo2.find("LOJA01"), std::string::npos);
}

}  // namespace
}  // namespace quib
