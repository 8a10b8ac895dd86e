// Ledger texts: table codes, key texts of both sides, the key expressions and the filter that
// source selections append, and the bulk upsert statement.
#include "sync/movimentos/chaves_sincronizacao.h"

#include <gtest/gtest.h>

#include "banco_teste.h"
#include "db/bibliotecaDB.h"
#include "db/loja_atual.h"

namespace quib {
namespace {

// Store code "02" is set before each test: it becomes the "02-" prefix of office-side keys and the
// quoted literal in office-direction expressions. TearDown clears it so later tests do not inherit
// it.
class ChavesSincronizacao : public ::testing::Test {
 protected:
  void SetUp() override { DefinirCodigoLoja("02"); }
  void TearDown() override { DefinirCodigoLoja(""); }
};

// Codes 0 to 7 map to these tables in order. Code 8 or any higher code, 99 for instance, yields an
// empty table name and an empty key expression in either direction, alias or not.
TEST_F(ChavesSincronizacao, TabelasDosCodigos) {
  const char* esperadas[] = {"Pedi01", "Nota01", "Rece01", "Paga01", "Cheq01", "Vales", "Mov_Contas", "Clie01_Circula"};
  for (unsigned c = 0; c < 8; ++c) EXPECT_EQ(TabelaSincronizacao(c), esperadas[c]) << c;
  EXPECT_EQ(TabelaSincronizacao(8), "");
  EXPECT_EQ(ExpressaoChaveSincronizacao(daLojaParaEcritorio, 8, "p"), "");
  EXPECT_EQ(ExpressaoChaveSincronizacao(daEscritorioParaLoja, 99, ""), "");
}

// Store-side keys (true) are the bare key, and office-side keys (false) add the store code and a
// dash. Parts are joined by ';' and dates are written dd.mm.yyyy, so 5 March 2024 gives
// "05.03.2024". Cheq01 and Clie01_Circula produce identical texts.
TEST_F(ChavesSincronizacao, TextosDasChavesDosDoisLados) {
  const TDateTime marco5 = CodificarData(2024, 3, 5);
  struct Caso {
    std::string loja, escritorio;
  };
  const Caso casos[] = {
      {ChaveSincPedi01(true, "0000000077"), ChaveSincPedi01(false, "0000000077")},
      {ChaveSincMovContas(true, "0000000005"), ChaveSincMovContas(false, "0000000005")},
      {ChaveSincNota01(true, "0000000001", "123"), ChaveSincNota01(false, "0000000001", "123")},
      {ChaveSincRece01(true, "0000012345", "001"), ChaveSincRece01(false, "0000012345", "001")},
      {ChaveSincPaga01(true, "0000000009", "002", "02"), ChaveSincPaga01(false, "0000000009", "002", "02")},
      {ChaveSincCheq01(true, "02", "V01", marco5), ChaveSincCheq01(false, "02", "V01", marco5)},
      {ChaveSincClie01Circula(true, "02", "V01", marco5), ChaveSincClie01Circula(false, "02", "V01", marco5)},
      {ChaveSincVales(true, 1234), ChaveSincVales(false, 1234)},
  };
  const Caso esperados[] = {
      {"0000000077", "02-0000000077"},
      {"0000000005", "02-0000000005"},
      {"0000000001;123", "02-0000000001;123"},
      {"0000012345;001", "02-0000012345;001"},
      {"0000000009;002;02", "02-0000000009;002;02"},
      {"02;V01;05.03.2024", "02-02;V01;05.03.2024"},
      {"02;V01;05.03.2024", "02-02;V01;05.03.2024"},
      {"1234", "02-1234"},
  };
  for (size_t i = 0; i < std::size(casos); ++i) {
    EXPECT_EQ(casos[i].loja, esperados[i].loja) << i;
    EXPECT_EQ(casos[i].escritorio, esperados[i].escritorio) << i;
  }
  EXPECT_EQ(PrefixoChaveSincronizacao(true), "");
  EXPECT_EQ(PrefixoChaveSincronizacao(false), "02-");
}

TEST_F(ChavesSincronizacao, ExpressoesDasChavesPorCodigoEDirecao) {
  const std::string data =
      "lpad(extract(day   from Data),2,0)||'.'||lpad(extract(month from Data),2,0)||'.'||lpad(extract(year  from "
      "Data),4,0)";
  // The SQL builds dd.mm.yyyy by zero-padding day and month to 2 digits and year to 4, matching
  // the text keys.
  EXPECT_EQ(ExpressaoDataChave(), data);
  struct Caso {
    TDestinoAtualizacao destino;
    unsigned codigo;
    std::string alias, esperado;
  };
  // Store-to-office expressions are alias.column; office-to-store ones put the quoted prefix and
  // || before them. An empty alias drops the "alias." part (Cod_Vale). The uneven spacing, as in
  // "c.Loja  ||", is part of the exact expected text.
  const Caso casos[] = {
      {daLojaParaEcritorio, tsPedi01, "p", "p.Pedido"},
      {daEscritorioParaLoja, tsPedi01, "p", "'02-'||p.Pedido"},
      {daLojaParaEcritorio, tsMovContas, "mc", "mc.Pedido"},
      {daLojaParaEcritorio, tsNota01, "n", "n.Pedido||';'||n.Numero"},
      {daLojaParaEcritorio, tsRece01, "r", "r.Pedido||';'||r.Parcela"},
      {daEscritorioParaLoja, tsRece01, "r", "'02-'||r.Pedido||';'||r.Parcela"},
      {daLojaParaEcritorio, tsPaga01, "hp", "hp.Pedido||';'||hp.Parcela ||';'||hp.Loja"},
      {daLojaParaEcritorio, tsCheq01, "c", "c.Loja  ||';'||c.Vendedor||';'||" + data},
      {daEscritorioParaLoja, tsClie01Circula, "cc", "'02-'||cc.Loja  ||';'||cc.Vendedor||';'||" + data},
      {daLojaParaEcritorio, tsVales, "vl", "vl.Cod_Vale"},
      {daLojaParaEcritorio, tsVales, "", "Cod_Vale"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ExpressaoChaveSincronizacao(c.destino, c.codigo, c.alias), c.esperado) << c.codigo << " " << c.alias;
}

TEST_F(ChavesSincronizacao, FiltroNaoSincronizadoTextoExato) {
  // The filter is appended to a source selection. It drops a row when the ledger holds an entry
  // for that table and key with ReEnviar='N', so a row without such an entry stays pending. Lines
  // end in CRLF and are compared exactly.
  EXPECT_EQ(FiltroNaoSincronizado(daLojaParaEcritorio, tsRece01, "r"),
            "  and not exists(select *\r\n"
            "                 from Ac_SincronizacaoDeDados ad\r\n"
            "                 where (ad.tabela='Rece01')\r\n"
            "                   and (ad.ChaveAndValue=r.Pedido||';'||r.Parcela)\r\n"
            "                   and (ad.ReEnviar='N') )\r\n");
  EXPECT_EQ(FiltroNaoSincronizado(daEscritorioParaLoja, tsRece01, "r"),
            "  and not exists(select *\r\n"
            "                 from Ac_SincronizacaoDeDados ad\r\n"
            "                 where (ad.tabela='Rece01')\r\n"
            "                   and (ad.ChaveAndValue='02-'||r.Pedido||';'||r.Parcela)\r\n"
            "                   and (ad.ReEnviar='N') )\r\n");
}

TEST_F(ChavesSincronizacao, UpsertDosMarcadoresEmLote) {
  // Without an id the upsert matches on Tabela, ChaveAndValue and Operacao, giving one entry per
  // key and operation. With an id it also writes Id and matches on Id alone.
  EXPECT_EQ(SqlUpsertSincronizacao(false),
            "update or insert into Ac_SincronizacaoDeDados (Operacao,Tabela,ChaveAndValue,ReEnviar) \r\n"
            "values (:Operacao,:Tabela,:ChaveAndValue,:ReEnviar )\r\n"
            "Matching (Tabela,ChaveAndValue,Operacao)");
  EXPECT_EQ(SqlUpsertSincronizacao(true),
            "update or insert into Ac_SincronizacaoDeDados (Id,Operacao,Tabela,ChaveAndValue,ReEnviar) \r\n"
            "values (:Id,:Operacao,:Tabela,:ChaveAndValue,:ReEnviar )\r\n"
            "Matching (Id)");
  // Because the column list survives the call, the test clears it with SqlLimparListas before it
  // ends.
  EXPECT_EQ(SqlCampos, "Id,Operacao,Tabela,ChaveAndValue,ReEnviar");  // the lists stay filled
  SqlLimparListas();
}

TEST_F(ChavesSincronizacao, AspasNoCodigoDaLojaFicamDentroDoLiteral) {
  // A quote in the store code stays raw in the text prefix but is doubled inside the SQL literal,
  // so "0'" gives '0''-'.
  DefinirCodigoLoja("0'");
  EXPECT_EQ(PrefixoChaveSincronizacao(false), "0'-");
  EXPECT_EQ(ExpressaoChaveSincronizacao(daEscritorioParaLoja, tsPedi01, "p"), "'0''-'||p.Pedido");
}

// The SQL date part gives the same text as the key builders, on the real server.
TEST_F(ChavesSincronizacao, ParteDeDataNoServidorIgualAoTextoDaChave) {
  auto banco = teste::NovoBancoDeTeste("chaves-data");
  auto c = banco.Conectar();
  auto q = CriarQuery(*c);
  // The dates cover a single-digit day, a single-digit month and a year end, so every padding
  // branch of the expression runs on the server.
  for (TDateTime d : {CodificarData(2024, 3, 5), CodificarData(1999, 12, 31), CodificarData(2024, 11, 9)}) {
    // ASSERT stops the test if the query does not open, because reading K from an unopened query
    // would compare nothing useful.
    ASSERT_TRUE(AbrirSQL(*q,
                         "select " + ExpressaoDataChave() + " as K from (select cast(" + DataSQLAspas(d) +
                             " as date) as Data from rdb$database)",
                         false));
    EXPECT_EQ(q->FieldByName("K").AsString(), FormatarData(d));
    // The Circula key builder must embed exactly the server's text, otherwise a source row's key
    // would never match its ledger entry.
    EXPECT_EQ(ChaveSincClie01Circula(true, "02", "V", d), "02;V;" + q->FieldByName("K").AsString());
  }
}

}  // namespace
}  // namespace quib
