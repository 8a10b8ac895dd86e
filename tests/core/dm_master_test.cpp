// The master data module: generator reads, the copy of Param01, the customer-code map and the
// text routines.
#include <gtest/gtest.h>

#include <random>

#include "db/modulos.h"
#include "janela_gravadora.h"
#include "modulos_teste.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {
namespace {

// Each test gets fresh modules from the "dmmaster" test set and the recording window. TearDown
// releases the modules.
class DmMasterTest : public testing::Test {
 protected:
  void SetUp() override {
    janela_ = teste::InstalarJanelaGravadora();
    modulos_ = teste::InstalarModulosDeTeste("dmmaster");
  }
  void TearDown() override { LiberarModulos(); }

  std::shared_ptr<teste::JanelaGravadora> janela_;
  teste::ModulosDeTeste modulos_;
};

// Step 1 advances the generator and returns the new value. Step 0 returns the current one without
// moving it. For example, if the first call gives 7, the second gives 8 and the read gives 8.
TEST_F(DmMasterTest, GeradorDaDoisValoresSeguidos) {
  auto q = CriarQuery(DmLoja().FDConnection1);
  int primeiro = DmMaster().GeneratorValue("GEN_CLIE01", 1, *q);
  int segundo = DmMaster().GeneratorValue("GEN_CLIE01", 1, *q);
  EXPECT_EQ(segundo, primeiro + 1);
  // The query is left closed, so the same query object can be passed again.
  EXPECT_FALSE(q->Active());
  EXPECT_EQ(DmMaster().GeneratorValue("GEN_CLIE01", 0, *q), segundo);  // reading does not advance
}

// An unknown generator's error is not swallowed. It reaches the caller, and its name is also
// written to memo2.
TEST_F(DmMasterTest, GeradorInexistenteSobeAoChamador) {
  auto q = CriarQuery(DmLoja().FDConnection1);
  EXPECT_THROW(DmMaster().GeneratorValue("GEN_NAO_EXISTE", 1, *q), std::exception);
  EXPECT_NE(janela_->memo2.find("GEN_NAO_EXISTE"), std::string::npos);
}

// LojaParam01 runs the SQL text it gets and copies the rows into DmLoja().CdsParam01, on success
// returning true.
TEST_F(DmMasterTest, LojaParam01RecarregaACopia) {
  auto q = CriarQuery(DmLoja().FDConnection1);
  ASSERT_TRUE(ExecutarSQL(*q, "insert into Param01 (EMPRESA, LOJA) values ('Rede Um', '01')"));
  ASSERT_TRUE(DmMaster().LojaParam01(SqlOrigem.Param01));
  MemTable& param01 = DmLoja().CdsParam01;
  ASSERT_EQ(param01.RecordCount(), 1);
  EXPECT_EQ(param01.FieldByName("EMPRESA").AsString(), "Rede Um");

  ASSERT_TRUE(ExecutarSQL(*q, "update Param01 set EMPRESA = 'Rede Dois'"));
  ASSERT_TRUE(DmMaster().LojaParam01(SqlOrigem.Param01));
  ASSERT_EQ(param01.RecordCount(), 1);  // emptied before the copy, not appended to
  EXPECT_EQ(param01.FieldByName("EMPRESA").AsString(), "Rede Dois");
}

// Only the rows the given text selects are copied: one of the two stores here.
TEST_F(DmMasterTest, LojaParam01CopiaOQueOTextoRecebidoSeleciona) {
  auto q = CriarQuery(DmLoja().FDConnection1);
  ASSERT_TRUE(ExecutarSQL(*q, "insert into Param01 (EMPRESA, LOJA) values ('Rede Um', '01')"));
  ASSERT_TRUE(ExecutarSQL(*q, "insert into Param01 (EMPRESA, LOJA) values ('Rede Dois', '02')"));
  ASSERT_TRUE(DmMaster().LojaParam01("select EMPRESA from Param01 where LOJA = '02'"));
  MemTable& param01 = DmLoja().CdsParam01;
  ASSERT_EQ(param01.RecordCount(), 1);
  EXPECT_EQ(param01.FieldByName("EMPRESA").AsString(), "Rede Dois");
}

// When the table cannot be read, the call returns false instead of throwing, and memo2 names
// Param01.
TEST_F(DmMasterTest, LojaParam01QueNaoLeAvisaEFalha) {
  auto q = CriarQuery(DmLoja().FDConnection1);
  ASSERT_TRUE(ExecutarSQL(*q, "drop table Param01"));
  EXPECT_FALSE(DmMaster().LojaParam01(SqlOrigem.Param01));
  EXPECT_NE(janela_->memo2.find("Param01"), std::string::npos);
}

// The lookup searches one column or the other by direction. On a miss, it sets retorno to an empty
// text rather than leaving the old value.
TEST_F(DmMasterTest, MapaDeClientesNasDuasDirecoes) {
  // "lixo" is there to prove retorno is overwritten on every call.
  std::string retorno = "lixo";
  MemTable& mapa = *DmMaster().cdsClie01LojaToEscritorio;
  // The empty map is opened first, so a lookup with no rows is checked before any row exists.
  AbrirTabelaVirtual(mapa, true);
  EXPECT_FALSE(DmMaster().cdsClie01LojaToEscritorio_Locate(daLojaParaEcritorio, "000120", retorno));
  EXPECT_EQ(retorno, "");

  for (auto [loja, escritorio] : {std::pair{"000120", "004500"}, std::pair{"000121", "004501"}}) {
    mapa.Append();
    mapa.FieldByName("CodClieLoja").SetString(loja);
    mapa.FieldByName("CodClieEscritorio").SetString(escritorio);
    mapa.Post();
  }
  struct Caso {
    TDestinoAtualizacao direcao;
    const char* procurado;
    bool achou;
    const char* esperado;
  } casos[] = {
      {daLojaParaEcritorio, "000120", true, "004500"},
      {daEscritorioParaLoja, "004500", true, "000120"},
      {daLojaParaEcritorio, "000121", true, "004501"},
      {daEscritorioParaLoja, "000120", false, ""},  // a store code is not searched as an office code
      {daLojaParaEcritorio, "120", false, ""},      // length counts
      {daLojaParaEcritorio, "000120 ", false, ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.procurado);
    retorno = "lixo";
    EXPECT_EQ(DmMaster().cdsClie01LojaToEscritorio_Locate(caso.direcao, caso.procurado, retorno), caso.achou);
    EXPECT_EQ(retorno, caso.esperado);
  }
}

// A new TDmMaster has date 0 and all eight flags false.
TEST(DmMasterContexto, ComecaLimpo) {
  TDmMaster m;
  EXPECT_EQ(m.vData, 0);
  EXPECT_FALSE(m.vImportarSoDeHoje || m.vReprocessar || m.vUsuario_V || m.vVend01_V || m.vClie01_V ||
               m.vClie01Promo_V || m.vVend01_Ocupado || m.vClie01_Ocupado);
}

// The separator goes back to 0 after each test, so one set here does not reach other tests.
class SeparadorDecimalTest : public testing::Test {
 protected:
  void TearDown() override { DefinirSeparadorDecimal(0); }
};

// The integer part is taken and truncated toward zero, so "-12,9" gives -12. The thousands
// separator is skipped, and a leading space is allowed. Text that is invalid or too large for int
// gives 0. With a comma separator, "1,234" gives 1, because the comma is the decimal mark there.
TEST_F(SeparadorDecimalTest, TextoParaInteiroComOsSeparadoresDaEstacao) {
  struct Caso {
    char separador;
    const char* texto;
    int esperado;
  } casos[] = {
      {',', "1.234,56", 1234}, {',', "6", 6},        {',', "-12,9", -12},  {',', "abc", 0},
      {',', "", 0},            {',', "1,234", 1},    {'.', "1,234.56", 1234}, {'.', "7.9", 7},
      {'.', "12a", 0},         {',', "99999999999", 0}, {',', " 42", 42},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(1, caso.separador) + " " + caso.texto);
    DefinirSeparadorDecimal(caso.separador);
    EXPECT_EQ(TextoParaInteiro(caso.texto), caso.esperado);
  }
}

// Only the station's separator is accepted, so "4.5" gives 0 under a comma. A second separator, as
// in "1,2,3", also gives 0. Surrounding spaces are ignored.
TEST_F(SeparadorDecimalTest, TextoParaDecimalComOFormatoDaEstacao) {
  struct Caso {
    char separador;
    const char* texto;
    double esperado;
  } casos[] = {
      {',', "4,5", 4.5}, {',', "4.5", 0}, {'.', "4.5", 4.5}, {'.', "4,5", 0},  {',', "-0,25", -0.25},
      {',', "12", 12},   {',', "", 0},    {',', "x", 0},     {',', "1,2,3", 0}, {',', " 7,5 ", 7.5},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(1, caso.separador) + " " + caso.texto);
    DefinirSeparadorDecimal(caso.separador);
    EXPECT_DOUBLE_EQ(TextoParaDecimal(caso.texto), caso.esperado);
  }
}

// Padding never cuts a longer text. ZerosAEsquerda counts characters, so "ção" gets one zero. The
// replacement text is not searched again, so "a-b-c" becomes "a--b--c". An empty pattern leaves
// the text as it is.
TEST(TextosMaster, PreencherESubstituir) {
  EXPECT_EQ(InteiroComZeros(123, 6), "000123");
  EXPECT_EQ(ZerosAEsquerda("1234567", 6), "1234567");
  EXPECT_EQ(ZerosAEsquerda("", 3), "000");
  EXPECT_EQ(ZerosAEsquerda("ção", 4), "0ção");  // characters, not bytes
  EXPECT_EQ(CompletarEsquerda("abc", 5), "  abc");
  EXPECT_EQ(CompletarEsquerda("abcdef", 5), "abcdef");
  EXPECT_EQ(SubstituirTexto("a-b-c", "-", "--"), "a--b--c");
  EXPECT_EQ(SubstituirTexto("Loja loja", "loja", "X"), "Loja X");  // letter case counts
  EXPECT_EQ(SubstituirTexto("abc", "", "X"), "abc");
}

TEST(TextosMaster, DecodificarSenhaPelaTabelaWindows1252) {
  struct Caso {
    const char* texto;
    unsigned short chave;
    const char* esperado;
  } casos[] = {
      {"", 7, ""},
      {"A", 1, "\u00BF"},           // ~(65 - 1) & 0xFF = 0xBF
      {"A", 100, "\""},             // a negative difference: ~(-35) & 0xFF = 34
      {"\u20AC", 0, "\x7F"},        // the euro sign counts as 0x80
      {"\x7F", 0, "\u20AC"},        // and a result of 0x80 is the euro sign
      {"\u0100", 0, "\u00FF"},      // outside Windows-1252: its own code, low 8 bits kept
      {"AA", 1, "\u00BF\u00BE"},    // the position adds to the difference
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.texto);
    EXPECT_EQ(DecodificarSenha(caso.texto, caso.chave), caso.esperado);
  }
}

// The UTF-8 text split into its characters.
std::vector<std::string> Caracteres(const std::string& s) {
  std::vector<std::string> r;
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
    r.push_back(s.substr(i, n));
    i += n;
  }
  return r;
}

// With one key, the i-th result depends only on the i-th stored character and i.
TEST(TextosMaster, DecodificarSenhaPorPosicao) {
  // The seed is fixed so every run draws the same texts, using printable ASCII 0x21 to 0x7E only.
  std::mt19937 sorteio(12345);
  std::uniform_int_distribution<int> letra(0x21, 0x7E);
  for (int rodada = 0; rodada < 200; ++rodada) {
    std::string a(8, ' ');
    for (char& c : a) c = static_cast<char>(letra(sorteio));
    std::string b = a;
    const size_t trocado = rodada % a.size();
    // b differs from a at exactly one place, which cycles through all eight positions over the
    // rounds. Picking x or y guarantees the character really changes.
    b[trocado] = a[trocado] == 'x' ? 'y' : 'x';
    // The key changes every round and wraps in unsigned short. Round 199 gives 65869, which stores
    // as 333.
    const auto chave = static_cast<unsigned short>(rodada * 331);
    auto ca = Caracteres(DecodificarSenha(a, chave)), cb = Caracteres(DecodificarSenha(b, chave));
    ASSERT_EQ(ca.size(), a.size());
    ASSERT_EQ(cb.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      // Only the changed position may decode differently, and it must do so. Every other position
      // must match.
      EXPECT_EQ(ca[i] == cb[i], i != trocado);
      // The same character at the same place in another text decodes the same way.
      EXPECT_EQ(ca[i], Caracteres(DecodificarSenha(std::string(i, '#') + a[i], chave)).back());
    }
  }
}

}  // namespace
}  // namespace quib
