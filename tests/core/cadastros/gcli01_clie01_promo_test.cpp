// Customer groups and campaigns, and the busy flags of every row-commit step on every way out.
#include <gtest/gtest.h>

#include <stdexcept>

#include "cadastros_gerais_teste.h"

namespace quib {
namespace {

using namespace teste::cadastros;

// Without the recent filter every group is selected. With it, a group is chosen when its Data_Cad
// equals D exactly or when the customer selection, built with the same flags and tied by
// c.CodGCli=cg.CodGCli, finds one of its customers. The "\r\n" breaks are part of the expected
// text.
TEST(GCli01Selecao, IgualdadeNaDataOuClienteSelecionado) {
  DefinirRelogio([] { return CodificarData(2024, 3, 12) + 0.5; });
  InicializarSqlOrigem();
  EXPECT_EQ(SqlSelectGCli01(daEscritorioParaLoja, false, kD),
            "select cg.*\r\nfrom GCli01 cg where (1=1)\r\norder by cg.Data_Cad, cg.CodGCli");
  EXPECT_EQ(SqlSelectGCli01(daEscritorioParaLoja, true, kD),
            "select cg.*\r\nfrom GCli01 cg where (1=1)\r\n and ( (cg.Data_Cad='10.03.2024') \r\n   or exists (" +
                SqlSelectClie01(daEscritorioParaLoja, true, "and (c.CodGCli=cg.CodGCli)", "", kD) +
                "\r\n              ) )\r\norder by cg.Data_Cad, cg.CodGCli");
  // No fixture runs here, so the clock is reset by hand for the tests that follow.
  DefinirRelogio(nullptr);
}

class GCli01Teste : public CadastrosGeraisTeste {
 protected:
  void SetUp() override {
    CadastrosGeraisTeste::SetUp();
    Executar(*escritorio_,
             {"insert into GCli01 values ('D', 'No dia ''D''', 2.5, 0.33, '10.03.2024')",
              "insert into GCli01 values ('D1', 'Dia seguinte', null, null, '11.03.2024')",
              "insert into GCli01 values ('D1C', 'Dia seguinte com cliente', 1, 1, '11.03.2024')",
              "insert into GCli01 values ('OLD', 'Antigo', 1, 1, '01.01.2020')",
              "insert into Clie01 (CodClie, CodGCli, Data_Cad) values ('000001', 'D1C', '11.03.2024')",
              // not a customer the store receives
              "insert into Clie01 (CodClie, CodGCli, Data_Cad) values ('000077', 'D1', '11.03.2024')"});
    Executar(*loja_, {"insert into GCli01 (CodGCli, GCli) values ('LOJA', 'só na loja')"});
  }
  // This step takes the two connections rather than queries. Whether it runs and which rows it
  // picks come from the context set by DefinirContextoRecepcao.
  bool Importar() { return ImportarGCli01(daEscritorioParaLoja, ConexaoEscritorio(), ConexaoLoja()); }
  std::string Recebidos() {
    return Valor(*loja_, "select list(CodGCli, ',') from (select CodGCli from GCli01 order by 1)");
  }
};

// Recent only: D matches D exactly, and D1C arrives through its selected customer 000001. D1,
// dated 11.03, is not equal to D and its only customer is not selected, so it stays, as does OLD.
// LOJA, found only at the store, is kept. The doubled quote arrives as a single one.
TEST_F(GCli01Teste, NoDiaDOuComClienteSelecionado) {
  DefinirContextoRecepcao({.soDeHoje = true, .clie01 = true});
  ASSERT_TRUE(Importar());
  EXPECT_EQ(Recebidos(), "D,D1C,LOJA");
  EXPECT_EQ(Valor(*loja_, "select GCli, Taxa_Multa, Taxa_Mora, Data_Cad from GCli01 where CodGCli='D'"),
            "No dia 'D'|2.5|0.33|10.03.2024");
  EXPECT_EQ(janela_->logs, std::vector<std::string>{"Importado Grupo de cliente"});

  DefinirContextoRecepcao({.soDeHoje = false, .clie01 = true});
  ASSERT_TRUE(Importar());
  EXPECT_EQ(Recebidos(), "D,D1,D1C,LOJA,OLD");
  EXPECT_EQ(Valor(*loja_, "select GCli, Taxa_Multa from GCli01 where CodGCli='D1'"), "Dia seguinte|<null>");

  Executar(*loja_, {"delete from GCli01"});
  // Without the customer option the step reports success, writes nothing and leaves the busy flag
  // down.
  DefinirContextoRecepcao({.soDeHoje = false, .usuario = true, .vend01 = true});  // customers not asked
  EXPECT_TRUE(Importar());
  EXPECT_EQ(Contar(*loja_, "GCli01"), 0);
  EXPECT_FALSE(DmMaster().vClie01_Ocupado);
}

TEST_F(GCli01Teste, SelecaoQueFalhaEFalhaVaziaESucesso) {
  // A date in 2030 selects no group. The step succeeds and adds no log line, so an empty selection
  // is not logged.
  DefinirContextoRecepcao({.data = CodificarData(2030, 1, 1), .soDeHoje = true, .clie01 = true});
  janela_->logs.clear();
  EXPECT_TRUE(Importar());  // nothing selected
  EXPECT_TRUE(janela_->logs.empty());
  ConexaoEscritorio().Close();
  Executar(*escritorio_, {"drop table Vend01"});
  // Once Vend01 is dropped the selection fails. The step returns false, memo2 keeps the selection
  // text, the store still holds only LOJA, and the busy flag is lowered on this way out too.
  EXPECT_FALSE(Importar());
  EXPECT_NE(janela_->memo2.find("from GCli01 cg"), std::string::npos);
  EXPECT_EQ(Recebidos(), "LOJA");
  EXPECT_FALSE(DmMaster().vClie01_Ocupado);
}

class Clie01PromoTeste : public CadastrosGeraisTeste {
 protected:
  void SetUp() override {
    CadastrosGeraisTeste::SetUp();
    DefinirContextoRecepcao({.clie01Promo = true});
  }
  // The campaign option is on for every test of this fixture. The count matches the full title
  // exactly, including its two spaces before "/".
  bool Importar() { return ImportarClie01Promo(daEscritorioParaLoja, true, kD); }
  int Importados() { return LinhasDeLog("Importado Cadastro de promoção por campanha  / Feed Back"); }
};

// Rows 1 and 5 arrive, whose Tipo values begin with an upper-case M. 'F', a lower-case 'm' and
// null stay at the office. Row 5 has no registration date yet still arrives, although the step is
// called with the recent-only flag.
TEST_F(Clie01PromoTeste, SoCampanhasDeTipoM) {
  Executar(*escritorio_,
           {"insert into Clie01_Promo values (1, 'Mala ''direta''', '01', 'M1', 'S', '01.03.2024', '02.03.2024', "
            "'31.03.2024', 'Olá,\r\nvolte ', 5.5, 100.25, 3.1, 2, 7)",
            "insert into Clie01_Promo (Id, Nome, Tipo) values (2, 'Feed back', 'F')",
            "insert into Clie01_Promo (Id, Nome, Tipo) values (3, 'Minúscula não', 'm')",
            "insert into Clie01_Promo (Id, Nome, Tipo) values (4, 'Sem tipo', null)",
            "insert into Clie01_Promo (Id, Nome, Tipo) values (5, 'Mensagem', 'MSG')"});
  Executar(*loja_, {"insert into Clie01_Promo (Id, Nome, Tipo) values (9, 'só na loja', 'X')"});

  ASSERT_TRUE(Importar());
  EXPECT_EQ(Valor(*loja_, "select list(Id, ',') from (select Id from Clie01_Promo order by 1)"), "1,5,9");
  // The CR LF inside Msg and its trailing space arrive unchanged, and so do the decimal values.
  EXPECT_EQ(Valor(*loja_, "select Nome, Loja, Ativo, Data_cad, DataIni, DataFim, Msg, Desconto, VlVendaMin, Custo, "
                          "Comissao, Cod_usr from Clie01_Promo where Id=1"),
            "Mala 'direta'|01|S|01.03.2024|02.03.2024|31.03.2024|Olá,\r\nvolte |5.5|100.25|3.1|2|7");
  EXPECT_EQ(Importados(), 1);
  EXPECT_FALSE(DmMaster().vClie01_Ocupado);

  // With an empty context the step reports success and adds no log line, so the count stays at 1.
  DefinirContextoRecepcao({});  // campaigns not asked
  EXPECT_TRUE(Importar());
  EXPECT_EQ(Importados(), 1);
}

// This step treats failure differently from the group step. An empty office table still logs one
// line. A selection that fails once Custo is gone also returns true and logs a second line, with
// the selection text in memo2.
TEST_F(Clie01PromoTeste, VaziaOuFalhaSaoSucessoComLinhaDeLog) {
  EXPECT_TRUE(Importar());
  EXPECT_EQ(Importados(), 1);
  ConexaoEscritorio().Close();
  Executar(*escritorio_, {"alter table Clie01_Promo drop Custo"});
  EXPECT_TRUE(Importar());
  EXPECT_NE(janela_->memo2.find("from Clie01_Promo cp"), std::string::npos);
  EXPECT_EQ(Importados(), 2);
}

TEST_F(Clie01PromoTeste, LinhaRecusadaNomeadaEAsOutrasGravadas) {
  Executar(*escritorio_, {"insert into Clie01_Promo (Id, Nome, Tipo) values (1, 'um', 'M')",
                          "insert into Clie01_Promo (Id, Nome, Tipo) values (2, 'RUIM', 'M')",
                          "insert into Clie01_Promo (Id, Nome, Tipo) values (3, 'três', 'M')"});
  Executar(*loja_, {"alter table Clie01_Promo add constraint CK_PROMO_TESTE check (Nome is distinct from 'RUIM')"});
  EXPECT_TRUE(Importar());
  EXPECT_EQ(Valor(*loja_, "select list(Id) from (select Id from Clie01_Promo order by Id)"), "1,3");
  // A numeric key is written without quotes, as Id=2, unlike the quoted text keys of other tables.
  EXPECT_TRUE(janela_->LogContem("Linha recusada: tabela Clie01_Promo, chave Id=2: "));
  EXPECT_EQ(Importados(), 1);
  EXPECT_FALSE(DmMaster().vClie01_Ocupado);
}

// A window that throws while a step shows its second row.
class JanelaQueLanca : public teste::JanelaGravadora {
 public:
  // The call is recorded before the throw. Only a position of 2 under a title starting with
  // "Importando " throws, so it fires at a step's second row and not at its opening call.
  void InicializarBarrasdePrograsso(bool h, const std::string& t, int p, int m) override {
    JanelaGravadora::InicializarBarrasdePrograsso(h, t, p, m);
    if (p == 2 && t.rfind("Importando ", 0) == 0) throw std::runtime_error("falha na linha");
  }
};

// Each row-commit step meets the exception at its second row and lets it out. Afterwards its busy
// flag must be down and its first row must already be committed at the store. GCli01 and
// Clie01_Promo share one flag, vClie01_Ocupado.
TEST_F(CadastrosGeraisTeste, OcupadoLimpoQuandoUmaLinhaLanca) {
  Executar(*escritorio_, {"insert into Vend01 (Vendedor) values ('V1')", "insert into Vend01 (Vendedor) values ('V2')",
                          "insert into GCli01 (CodGCli) values ('G1')", "insert into GCli01 (CodGCli) values ('G2')",
                          "insert into Clie01_Promo (Id, Tipo) values (1, 'M')",
                          "insert into Clie01_Promo (Id, Tipo) values (2, 'M')"});
  // For this test only, the throwing window replaces the recording one the fixture installed.
  DefinirJanela(std::make_shared<JanelaQueLanca>());
  DefinirContextoRecepcao({.vend01 = true, .clie01 = true, .clie01Promo = true});
  struct Caso {
    const char* tabela;
    std::function<bool()> passo;
    // This names the TDmMaster flag the case's step raises and must lower again.
    bool TDmMaster::*ocupado;
  } casos[] = {
      {"Vend01", [&] { return ImportarVend01(daEscritorioParaLoja, ConexaoEscritorio(), ConexaoLoja(), kD, false); },
       &TDmMaster::vVend01_Ocupado},
      {"GCli01", [&] { return ImportarGCli01(daEscritorioParaLoja, ConexaoEscritorio(), ConexaoLoja()); },
       &TDmMaster::vClie01_Ocupado},
      {"Clie01_Promo", [] { return ImportarClie01Promo(daEscritorioParaLoja, false, kD); },
       &TDmMaster::vClie01_Ocupado},
  };
  for (const auto& c : casos) {
    EXPECT_THROW(c.passo(), std::runtime_error) << c.tabela;
    EXPECT_FALSE(DmMaster().*c.ocupado) << c.tabela;
    EXPECT_EQ(Contar(*loja_, c.tabela), 1) << c.tabela;  // the first row was committed
  }
}

}  // namespace
}  // namespace quib
