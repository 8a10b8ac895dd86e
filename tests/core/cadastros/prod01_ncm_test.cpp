// NCM codes and their tax rates: the codes in use, the delete pass by Id, four decimals, and a
// failing rate that leaves the codes committed.
#include "sync/cadastros/prod01_ncm.h"

#include <gtest/gtest.h>

#include "cadastros_teste.h"
#include "dois_bancos_teste.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {
namespace {

using teste::cadastros::Executar;
using teste::cadastros::Posicoes;
using teste::cadastros::Valor;

const TDateTime kD = CodificarData(2024, 3, 10);

class Prod01NcmTeste : public teste::cadastros::DoisBancosTeste {
 protected:
  Prod01NcmTeste() : DoisBancosTeste("prod01-ncm") {}
  void SetUp() override {
    DoisBancosTeste::SetUp();
    Executar(*escritorio_,
             {"insert into Prod01_Ncm values ('1111', 'Usado por P1', '0100100', 'S')",
              "insert into Prod01_Ncm values ('2222', 'Usado por P2', null, 'S')",
              "insert into Prod01_Ncm values ('3333', 'Sem produto', null, 'N')",
              "insert into Prod01 (CodProd, Ncm, Data_Cad) values ('P1', '1111', '11.03.2024')",
              "insert into Prod01 (CodProd, Ncm, Data_Cad) values ('P2', '2222', '01.01.2020')",
              "insert into Prod01_NcmTaxa values (1, 'SP', '1111', 0, 1, 12.3456, 0.0001, 99999999999.9999, "
              "-0.5, '01.01.2024 08:30:00', '31.12.2024', 'K1', '24.1', 'IBPT', 2.0001)",
              "insert into Prod01_NcmTaxa (Id, Uf, Ncm, VigenciaFim) values (2, 'RJ', '1111', '11.03.2024')",
              "insert into Prod01_NcmTaxa (Id, Uf, Ncm, VigenciaFim) values (3, 'SP', '3333', '31.12.2024')",
              "insert into Prod01_NcmTaxa (Id, Uf, Ncm, VigenciaFim, Fonte) values (4, 'MG', '2222', "
              "'12.03.2024', 'M')",
              "insert into Prod01_NcmTaxa (Id, Uf, Ncm, VigenciaFim, Fonte) values (null, 'PR', '2222', "
              "'31.12.2024', 'sem Id')"});
    Executar(*loja_, {"insert into Prod01_NcmTaxa (Id, Uf, Ncm, Fonte, Estadual) values (99, 'SP', '1111', 'velha', 7)",
                      "insert into Prod01_NcmTaxa (Id, Uf, Ncm, Fonte) values (4, 'BA', '9999', 'mesmo Id')",
                      "insert into Prod01_NcmTaxa (Id, Uf, Ncm, Fonte) values (0, 'AM', '0000', 'Id zero')",
                      "insert into Prod01_NcmTaxa (Id, Uf, Ncm, Fonte) values (7, 'RS', '5555', 'só loja')"});
  }

  bool Importar(bool soDeHoje) {
    return ImportarProd01Ncm(daEscritorioParaLoja, soDeHoje, true, kD, DmEscritorio().FDConnection1,
                             DmLoja().FDConnection1);
  }
  std::string Taxas() {
    return Valor(*loja_, "select list(t, ';') from (select Uf || Ncm || '=' || coalesce(Id, 'null') || ':' || "
                         "coalesce(Fonte, '') as t from Prod01_NcmTaxa order by Uf)");
  }
  std::string Codigos() {
    return Valor(*loja_, "select list(Ncm) from (select Ncm from Prod01_Ncm order by Ncm)");
  }
};

TEST_F(Prod01NcmTeste, SemFiltroTaxasValidasDosCodigosEmUsoSubstituemPorId) {
  ASSERT_TRUE(Importar(false));

  EXPECT_EQ(Codigos(), "1111,2222,3333");
  EXPECT_EQ(Valor(*loja_, "select Descr, Cest, Ativo from Prod01_Ncm where Ncm='1111'"), "Usado por P1|0100100|S");
  // Expired (RJ) and unused-code (3333) rates stay at the office. The store's SP rate takes the
  // office's Id; the store row holding Id 4 elsewhere is gone; a null Id deletes nothing.
  EXPECT_EQ(Taxas(), "AM0000=0:Id zero;MG2222=4:M;PR2222=null:sem Id;RS5555=7:só loja;SP1111=1:IBPT");
  EXPECT_EQ(Valor(*loja_, "select Ex, Tipo, cast(NacionalFederal as varchar(20)), cast(ImportadosFederal as "
                          "varchar(20)), cast(Estadual as varchar(20)), cast(Municipal as varchar(20)), "
                          "cast(FCP as varchar(20)), cast(VigenciaInicio as varchar(24)), "
                          "cast(VigenciaFim as varchar(24)), Chave, Versao from Prod01_NcmTaxa where Uf='SP'"),
            "0|1|12.3456|0.0001|99999999999.9999|-0.5000|2.0001|2024-01-01 08:30:00.0000|2024-12-31 00:00:00.0000|K1|24.1");

  EXPECT_EQ(Posicoes(*janela_, "Importando NCM de Produtos"), (std::vector<int>{1, 2, 3}));
  // The delete pass and the upsert each show every rate.
  EXPECT_EQ(Posicoes(*janela_, "Importando NCM de Produtos [Taxas]"), (std::vector<int>{1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(janela_->logs,
            (std::vector<std::string>{"Importado NCM de Produtos", "Importado NCM de Produtos [Taxas]"}));
}

TEST_F(Prod01NcmTeste, ComFiltroSoOsCodigosDosProdutosRecentes) {
  ASSERT_TRUE(Importar(true));
  EXPECT_EQ(Codigos(), "1111");
  EXPECT_EQ(Taxas(), "AM0000=0:Id zero;BA9999=4:mesmo Id;RS5555=7:só loja;SP1111=1:IBPT");
}

// The rates are deleted by Id before they are written: a refused rate fails the rates and puts the
// deleted ones back, or the store would lose the old rate of the refused one's Id (4 here).
TEST_F(Prod01NcmTeste, TaxaRecusadaDeixaAsTaxasComoEstavam) {
  Executar(*loja_, {"create exception E_TAXA_TESTE 'taxa recusada'"});
  const std::string antes = Taxas();
  for (const char* fonte : {"sem Id", "M"}) {
    SCOPED_TRACE(fonte);
    Executar(*loja_, {std::string("create or alter trigger TR_TAXA_TESTE for Prod01_NcmTaxa before insert or "
                                  "update as begin if (new.Fonte = '") + fonte + "') then exception E_TAXA_TESTE; end"});
    janela_->logs.clear();

    EXPECT_FALSE(Importar(false));

    EXPECT_EQ(Codigos(), "1111,2222,3333");  // committed, seen from another attachment
    EXPECT_EQ(Taxas(), antes);               // the delete pass went back too
    EXPECT_TRUE(janela_->LogContem("taxa recusada"));
    EXPECT_EQ(janela_->memo2.rfind("update or insert into Prod01_NcmTaxa (Id,Uf,Ncm,Ex,Tipo,", 0), 0u);
    EXPECT_FALSE(janela_->LogContem("Importado NCM de Produtos [Taxas]"));
    EXPECT_TRUE(janela_->LogContem("Importado NCM de Produtos"));
  }
}

TEST_F(Prod01NcmTeste, SemCodigosAsTaxasAindaVemESemOpcaoNadaAcontece) {
  EXPECT_TRUE(ImportarProd01Ncm(daEscritorioParaLoja, false, false, kD, DmEscritorio().FDConnection1,
                                DmLoja().FDConnection1));
  EXPECT_TRUE(janela_->progresso.empty());
  EXPECT_EQ(Codigos(), "<null>");

  Executar(*escritorio_, {"delete from Prod01_Ncm"});
  ASSERT_TRUE(Importar(false));
  EXPECT_EQ(Codigos(), "<null>");
  EXPECT_EQ(Taxas(), "AM0000=0:Id zero;MG2222=4:M;PR2222=null:sem Id;RS5555=7:só loja;SP1111=1:IBPT");
  EXPECT_EQ(janela_->logs, std::vector<std::string>{"Importado NCM de Produtos [Taxas]"});
}

}  // namespace
}  // namespace quib
