// Promotions and their discount tiers: tiers the office lacks stay, promotions without tiers are
// no failure, long id lists, and failures after the promotions were committed.
#include "sync/cadastros/prod01_promo.h"

#include <gtest/gtest.h>

#include "cadastros_teste.h"
#include "dois_bancos_teste.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {
namespace {

using teste::cadastros::Contar;
using teste::cadastros::Executar;
using teste::cadastros::Gerar;
using teste::cadastros::Valor;

// Reference date given to every import here. Each test uses the default soDeHoje of false, so no
// promotion is filtered by it.
const TDateTime kD = CodificarData(2024, 3, 10);

// Reads back what an import left: the store's tiers through loja_, and the titles, positions and
// logs recorded by janela_.
class Prod01PromoTeste : public teste::cadastros::DoisBancosTeste {
 protected:
  Prod01PromoTeste() : DoisBancosTeste("prod01-promo") {}

  // The third argument is true. In the NCM tests, passing false there made the step return true
  // without doing anything.
  bool Importar(bool soDeHoje = false) {
    return ImportarProd01Promo(daEscritorioParaLoja, soDeHoje, true, kD, DmEscritorio().FDConnection1,
                               DmLoja().FDConnection1);
  }
  // One "PromoId:Qtdade=DescPerc" item per store tier, ordered by promotion and then quantity. The
  // cast to numeric(9, 1) makes 0 print as "0.0" and 12.5 as "12.5", matching the expected
  // strings.
  std::string Faixas() {
    return Valor(*loja_, "select list(f, ';') from (select PromoId || ':' || Qtdade || '=' || cast(DescPerc as numeric(9, 1)) as f "
                         "from Prod01_PromoDesc order by PromoId, Qtdade)");
  }
  // True if any recorded progress entry has exactly this title. The tests use it to tell whether a
  // selection step announced itself with its "[ ABRIR ]" title.
  bool MostrouTitulo(const std::string& titulo) {
    for (const auto& p : janela_->progresso)
      if (p.titulo == titulo) return true;
    return false;
  }
};

// Tiers are matched by (PromoId, Qtdade). The store's 1:1=1 and 1:5=9 become 0 and 12.5, its 1:3=7
// has no office row and is kept, and 2:2 is added.
TEST_F(Prod01PromoTeste, FaixasDoEscritorioAtualizamEAsDaLojaFicam) {
  Executar(*escritorio_,
           {"insert into Prod01_Promo values (1, 'Leve 5', '01.03.2024', '31.03.2024 23:59:59')",
            "insert into Prod01_Promo values (2, 'Sem faixa na loja', null, null)",
            "insert into Prod01_PromoDesc values (1, 1, 0)", "insert into Prod01_PromoDesc values (1, 5, 12.5)",
            "insert into Prod01_PromoDesc values (2, 2, 3)", "insert into Prod01_PromoDesc values (9, 1, 50)"});
  Executar(*loja_, {"insert into Prod01_Promo (Id, Descricao) values (1, 'velha')",
                    "insert into Prod01_PromoDesc values (1, 1, 1)", "insert into Prod01_PromoDesc values (1, 3, 7)",
                    "insert into Prod01_PromoDesc values (1, 5, 9)"});

  ASSERT_TRUE(Importar());

  EXPECT_EQ(Valor(*loja_, "select Descricao, cast(DataIni as varchar(24)), cast(DataFim as varchar(24)) "
                          "from Prod01_Promo where Id=1"),
            "Leve 5|2024-03-01 00:00:00.0000|2024-03-31 23:59:59.0000");
  // Tier 3 stays; promotion 9 was not received, so neither are its tiers.
  EXPECT_EQ(Faixas(), "1:1=0.0;1:3=7.0;1:5=12.5;2:2=3.0");
  // The promotions count positions 1 and 2 without an "[ ABRIR ]" title. The tiers announce their
  // selection and count the three tiers of promotions 1 and 2. Only the tier step writes a log
  // line.
  EXPECT_FALSE(MostrouTitulo("Importando Prod. Promoção [ ABRIR ]"));
  EXPECT_EQ(teste::cadastros::Posicoes(*janela_, "Importando Prod. Promoção"), (std::vector<int>{1, 2}));
  EXPECT_TRUE(MostrouTitulo("Importando Prod. Promoção Desc [ ABRIR ]"));
  // The tiers show their position in the count too.
  EXPECT_EQ(teste::cadastros::Posicoes(*janela_, "Importando Prod. Promoção Desc"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(janela_->logs, std::vector<std::string>{"Importado Prod. Promoção Desc"});
}

// With no promotion the tier selection never opens. A promotion without tiers opens it, finds
// nothing, still returns true and logs nothing.
TEST_F(Prod01PromoTeste, SemPromocaoOuSemFaixasOPassoSegue) {
  // No promotion: no tier selection, no log line.
  ASSERT_TRUE(Importar());
  EXPECT_FALSE(MostrouTitulo("Importando Prod. Promoção Desc [ ABRIR ]"));
  EXPECT_TRUE(janela_->logs.empty());

  // Promotions without any tier at the office: received, and the receive can go on.
  Executar(*escritorio_, {"insert into Prod01_Promo (Id, Descricao) values (4, 'sem faixas')"});
  ASSERT_TRUE(Importar());
  EXPECT_TRUE(MostrouTitulo("Importando Prod. Promoção Desc [ ABRIR ]"));
  EXPECT_EQ(Valor(*loja_, "select Descricao from Prod01_Promo"), "sem faixas");
  EXPECT_TRUE(janela_->logs.empty());
}

// Each promotion i gets a tier at quantity 1 with DescPerc i and one at quantity 6 with 0.5. This
// gives 1600 promotions and 3200 tiers, and the last promotion's tier checks that the end of the
// long id list arrived.
TEST_F(Prod01PromoTeste, MilESeiscentasPromocoesTrazemTodasAsFaixas) {
  Gerar(*escritorio_, 1600,
        "insert into Prod01_Promo (Id, Descricao) values (:i, 'p' || :i); "
        "insert into Prod01_PromoDesc values (:i, 1, :i); insert into Prod01_PromoDesc values (:i, 6, 0.5)");
  ASSERT_TRUE(Importar());
  EXPECT_EQ(Contar(*loja_, "Prod01_Promo"), 1600);
  EXPECT_EQ(Contar(*loja_, "Prod01_PromoDesc"), 3200);
  EXPECT_EQ(Valor(*loja_, "select DescPerc from Prod01_PromoDesc where PromoId=1600 and Qtdade=1"), "1600");
  EXPECT_EQ(janela_->logs, std::vector<std::string>{"Importado Prod. Promoção Desc"});
}

// The store's check refuses tier 1:2 (-1). The import still succeeds, tier 1:1 goes from 5 to 10,
// and the refusal is logged with its key.
TEST_F(Prod01PromoTeste, FalhaNasFaixasDeixaAsPromocoesConfirmadas) {
  Executar(*escritorio_, {"insert into Prod01_Promo (Id, Descricao) values (1, 'nova')",
                          "insert into Prod01_PromoDesc values (1, 1, 10)",
                          "insert into Prod01_PromoDesc values (1, 2, -1)"});
  Executar(*loja_, {"insert into Prod01_PromoDesc values (1, 1, 5)",
                    "alter table Prod01_PromoDesc add constraint CK_PROMODESC_TESTE check (DescPerc >= 0)"});

  // A tier that the store refuses is named and passed over; the others arrive.
  EXPECT_TRUE(Importar());
  EXPECT_EQ(Valor(*loja_, "select Descricao from Prod01_Promo"), "nova");
  EXPECT_EQ(Faixas(), "1:1=10.0");
  EXPECT_TRUE(janela_->LogContem("Linha recusada: tabela Prod01_PromoDesc, chave PromoId=1, Qtdade=2: "));
  EXPECT_TRUE(janela_->LogContem("CK_PROMODESC_TESTE"));

  // A tier selection that fails.
  Executar(*loja_, {"delete from Prod01_Promo"});
  janela_->logs.clear();
  DmEscritorio().FDConnection1.Close();
  Executar(*escritorio_, {"drop table Prod01_PromoDesc"});
  EXPECT_FALSE(Importar());
  EXPECT_EQ(Valor(*loja_, "select Descricao from Prod01_Promo"), "nova");
  // memo2 holds the SQL that failed, here the tier selection.
  EXPECT_EQ(janela_->memo2.rfind("select ppd.*\r\nfrom Prod01_PromoDesc ppd", 0), 0u);
  EXPECT_FALSE(janela_->LogContem("Importado"));
}

}  // namespace
}  // namespace quib
