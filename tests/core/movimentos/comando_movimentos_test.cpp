// "quib01 enviar" / "quib01 importar-movimentos": options, default date from the store server,
// and the exit codes.
#include "sync/movimentos/comando_movimentos.h"

#include "movimentos_teste.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using Lista = std::vector<std::string>;

TEST(ComandoMovimentosUso, OpcoesInvalidasDao2) {
  auto janela = teste::InstalarJanelaGravadora();
  const std::string tipos = "tipos inválidos: ";
  const struct {
    Lista args;
    std::string motivo;
  } casos[] = {
      {{"--data"}, "falta o valor de --data"},
      {{"--data", "31.02.2024"}, "data inválida: 31.02.2024"},
      {{"--data", "ontem"}, "data inválida: ontem"},
      {{"--tipos"}, "falta o valor de --tipos"},
      {{"--tipos", "14"}, tipos + "14"},
      {{"--tipos", "1,,2"}, tipos + "1,,2"},
      {{"--tipos", "a"}, tipos + "a"},
      {{"--tipos", "-1"}, tipos + "-1"},
      {{"--tipos", "1;2"}, tipos + "1;2"},
      {{"--xyz"}, "opção desconhecida: --xyz"},
      {{"13"}, "opção desconhecida: 13"},
  };
  const std::string uso = "\nUso: quib01 enviar [--data DD.MM.AAAA] [--todas-as-datas] [--tipos 0,1,13]";
  for (const auto& c : casos) {
    janela->erros.clear();
    EXPECT_EQ(ComandoMovimentos(daLojaParaEcritorio, c.args), 2) << c.motivo;
    ASSERT_EQ(janela->erros.size(), 1u) << c.motivo;
    EXPECT_EQ(janela->erros[0].substr(0, c.motivo.size()), c.motivo);
    EXPECT_TRUE(janela->erros[0].ends_with(uso)) << janela->erros[0];
  }
  EXPECT_EQ(ComandoMovimentos(daEscritorioParaLoja, {"--zzz"}), 2);
  EXPECT_EQ(janela->erros.back(), "opção desconhecida: --zzz\nUso: quib01 importar-movimentos [--data DD.MM.AAAA] "
                                  "[--todas-as-datas] [--tipos 0,1,13]");
}

class ComandoMovimentosBanco : public teste::MovimentosBanco {
 protected:
  void Circula(Connection& c, const std::string& data, const std::string& vendedor) {
    Executar(c, "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes) values ('02', " + data + ", '" +
                    vendedor + "', 1)");
  }
  Lista Vendedores(Connection& c) { return Linhas(c, "select Vendedor from Clie01_Circula order by Vendedor"); }
};

TEST_F(ComandoMovimentosBanco, EnviarComDataETipos) {
  Circula(*loja, "'05.03.2024'", "V01");
  Circula(*loja, "'04.03.2024'", "V00");
  EXPECT_EQ(ComandoMovimentos(daLojaParaEcritorio, {"--data", "05.03.2024", "--tipos", "0,13"}), 0);
  EXPECT_EQ(Vendedores(*escritorio), Lista{"V01"});
  EXPECT_TRUE(janela->LogContem("Importado Movimento não programado"));
  EXPECT_TRUE(janela->LogContem("Importado Fundo de caixa"));
  // Without kinds nothing is sent, and the run still succeeds.
  EXPECT_EQ(ComandoMovimentos(daLojaParaEcritorio, {"--todas-as-datas"}), 0);
  EXPECT_EQ(Vendedores(*escritorio), Lista{"V01"});
}

TEST_F(ComandoMovimentosBanco, DataPadraoEADoServidorDaLoja) {
  Circula(*loja, "current_date", "HOJE");
  Circula(*loja, "current_date - 400", "ANTIGO");
  EXPECT_EQ(ComandoMovimentos(daLojaParaEcritorio, {"--tipos", "13"}), 0);
  EXPECT_EQ(Vendedores(*escritorio), Lista{"HOJE"});
  EXPECT_EQ(ComandoMovimentos(daLojaParaEcritorio, {"--tipos", "13", "--todas-as-datas"}), 0);
  EXPECT_EQ(Vendedores(*escritorio), (Lista{"ANTIGO", "HOJE"}));
}

TEST_F(ComandoMovimentosBanco, ImportarMovimentosRecebeDoEscritorio) {
  Circula(*escritorio, "'05.03.2024'", "V07");
  EXPECT_EQ(ComandoMovimentos(daEscritorioParaLoja, {"--tipos", "13", "--data", "5.3.2024"}), 0);
  EXPECT_EQ(Vendedores(*loja), Lista{"V07"});
  EXPECT_EQ(janela->lblMsgUser, "Importando  de movimento foi concluída");
}

TEST_F(ComandoMovimentosBanco, FalhaDoDriverOuLojaIndefinidaDao1) {
  Circula(*loja, "'05.03.2024'", "V01");
  Executar(*escritorio, "insert into Ac_SincronizacaoDeDados (Tabela, ChaveAndValue, Operacao, ReEnviar) "
                        "values ('Pedi01', '02-X', 'E', 'N')");
  Executar(*escritorio, "alter table Ac_SincronizacaoDeDados add constraint CK_SO_PEDIDOS check (Tabela = 'Pedi01')");
  EXPECT_EQ(ComandoMovimentos(daLojaParaEcritorio, {"--data", "05.03.2024", "--tipos", "13"}), 1);

  DefinirCodigoLoja("");
  janela->logs.clear();
  EXPECT_EQ(ComandoMovimentos(daLojaParaEcritorio, {"--data", "05.03.2024", "--tipos", "13"}), 1);
  EXPECT_TRUE(janela->LogContem("Código da loja (LOJA) não definido"));
}

}  // namespace
}  // namespace quib
