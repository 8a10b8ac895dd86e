// Recording keys in the ledgers of both databases: one at a time (keeps the row's Id, puts a
// released row back to 'N') and in bulk (matched on table, key and operation).
#include "sync/movimentos/marcar_sincronizado.h"

#include "movimentos_teste.h"
#include "sync/movimentos/chaves_sincronizacao.h"

namespace quib {
namespace {

class MarcarSincronizadoBanco : public teste::MovimentosBanco {
 protected:
  void SetUp() override {
    MovimentosBanco::SetUp();
    qLoja = CriarQuery(DmLoja().FDConnection1);
    qEscritorio = CriarQuery(DmEscritorio().FDConnection1);
  }
  void TearDown() override {
    qLoja.reset();
    qEscritorio.reset();
    MovimentosBanco::TearDown();
  }
  std::vector<std::string> Ids(Connection& c) {
    return teste::Linhas(c, "select Id, ChaveAndValue, Operacao, ReEnviar from Ac_SincronizacaoDeDados order by Id");
  }
  std::unique_ptr<Query> qLoja, qEscritorio;
};

TEST_F(MarcarSincronizadoBanco, PedidoNosDoisLedgersEDepoisLiberadoVoltaANMesmoId) {
  DefinirCodigoLoja("03");
  ASSERT_TRUE(MarcarSincronizado(daLojaParaEcritorio, *qLoja, tsPedi01, ChaveSincPedi01(true, "0000000077")));
  ASSERT_TRUE(MarcarSincronizado(daLojaParaEcritorio, *qEscritorio, tsPedi01, ChaveSincPedi01(false, "0000000077")));
  EXPECT_EQ(Ledger(*loja), std::vector<std::string>{"Pedi01|0000000077|E|N"});
  EXPECT_EQ(Ledger(*escritorio), std::vector<std::string>{"Pedi01|03-0000000077|E|N"});

  const auto antes = Ids(*loja);
  teste::Executar(*loja, "update Ac_SincronizacaoDeDados set ReEnviar='S'");
  // The same key marked by a receive: same row, direction and flag overwritten.
  ASSERT_TRUE(MarcarSincronizado(daEscritorioParaLoja, *qLoja, tsPedi01, "0000000077"));
  ASSERT_EQ(Ids(*loja).size(), 1u);
  EXPECT_EQ(Ids(*loja)[0].substr(0, antes[0].find('|')), antes[0].substr(0, antes[0].find('|')));
  EXPECT_EQ(Ledger(*loja), std::vector<std::string>{"Pedi01|0000000077|I|N"});
}

TEST_F(MarcarSincronizadoBanco, EmLoteRecebiveisEVales) {
  const ListaTextos rece = {"0000012345;001", "0000000001;002", "R77;001"};  // orders of any length
  const ListaInteiros vales = {1234, 7};
  for (int vez = 0; vez < 2; ++vez) {  // a repeat writes no duplicates
    ASSERT_TRUE(MarcarSincronizadosRece01(daLojaParaEcritorio, *qLoja, true, rece));
    ASSERT_TRUE(MarcarSincronizadosRece01(daLojaParaEcritorio, *qEscritorio, false, rece));
    ASSERT_TRUE(MarcarSincronizadosVales(daLojaParaEcritorio, *qLoja, true, vales));
    ASSERT_TRUE(MarcarSincronizadosVales(daLojaParaEcritorio, *qEscritorio, false, vales));
  }
  EXPECT_EQ(Ledger(*loja), (std::vector<std::string>{"Rece01|0000000001;002|E|N", "Rece01|0000012345;001|E|N",
                                                     "Rece01|R77;001|E|N", "Vales|1234|E|N", "Vales|7|E|N"}));
  EXPECT_EQ(Ledger(*escritorio), (std::vector<std::string>{"Rece01|02-0000000001;002|E|N", "Rece01|02-0000012345;001|E|N",
                                                           "Rece01|02-R77;001|E|N", "Vales|02-1234|E|N", "Vales|02-7|E|N"}));
  // Released, then sent again: the same rows go back to 'N'; a receive of the key adds its own row.
  const auto ids = Ids(*loja);
  teste::Executar(*loja, "update Ac_SincronizacaoDeDados set ReEnviar='S'");
  ASSERT_TRUE(MarcarSincronizadosVales(daLojaParaEcritorio, *qLoja, true, vales));
  ASSERT_TRUE(MarcarSincronizadosRece01(daLojaParaEcritorio, *qLoja, true, rece));
  EXPECT_EQ(Ids(*loja), ids);
  ASSERT_TRUE(MarcarSincronizadosVales(daEscritorioParaLoja, *qLoja, true, {7}));
  EXPECT_EQ(teste::Linhas(*loja, "select Operacao from Ac_SincronizacaoDeDados where ChaveAndValue='7' order by 1"),
            (std::vector<std::string>{"E", "I"}));
}

TEST_F(MarcarSincronizadoBanco, AspasNaChaveEErroDoBanco) {
  DefinirCodigoLoja("0'");
  const std::string chave = ChaveSincClie01Circula(false, "0'", "O'K", CodificarData(2024, 3, 5));
  for (int vez = 0; vez < 2; ++vez) ASSERT_TRUE(MarcarSincronizado(daLojaParaEcritorio, *qEscritorio, tsClie01Circula, chave));
  EXPECT_EQ(Ledger(*escritorio), std::vector<std::string>{"Clie01_Circula|0'-0';O'K;05.03.2024|E|N"});

  // A key too long for the column: reported by the toolkit, false, nothing written.
  EXPECT_FALSE(MarcarSincronizado(daLojaParaEcritorio, *qLoja, tsPedi01, std::string(70, 'A')));
  EXPECT_NE(janela->memo2.find("merge into Ac_SincronizacaoDeDados"), std::string::npos);
  EXPECT_TRUE(Ledger(*loja).empty());
}

}  // namespace
}  // namespace quib
