// A send of vouchers, deposits and cash closing whose office attachment is killed half-way: what
// was committed stays recorded, the cut group leaves nothing behind, and the next run makes the
// office equal to the store without a duplicate ledger row.
#include "financeiro_teste.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using teste::Lista;

// Kills every other attachment of the office database when a given row's progress shows.
class JanelaQueDerruba : public teste::JanelaGravadora {
 public:
  void InicializarBarrasdePrograsso(bool h, const std::string& t, int p, int m) override {
    JanelaGravadora::InicializarBarrasdePrograsso(h, t, p, m);
    if (derrubar && t == titulo && p == linha) {
      Connection* c = derrubar;
      derrubar = nullptr;
      Executar(*c, "delete from mon$attachments where mon$attachment_id <> current_connection");
    }
  }
  Connection* derrubar = nullptr;
  std::string titulo;
  int linha = 0;
};

class FinanceiroInterrompido : public teste::FinanceiroBanco {};

TEST_F(FinanceiroInterrompido, EscritorioDerrubadoNoMeioEDepoisRetomado) {
  auto j = std::make_shared<JanelaQueDerruba>();
  DefinirJanela(j);
  janela = j;
  for (int v : {1, 2})
    Executar(*loja, "insert into Vales (Cod_Vale, Data, Loja, Vendedor, Valor) values (" + std::to_string(v) +
                        ", '05.03.2024', '02', 'V1', 5)");
  for (const char* p : {"VALE000001", "VALE000002", "R1"})
    Executar(*loja, std::string("insert into Rece01 (Pedido, Parcela, Loja, Data, Vl_Devi) values ('") + p +
                        "', '001', '02', '05.03.2024', 1.5)");
  for (int g = 1; g <= 3; ++g)
    Executar(*loja, "insert into Mov_Contas (Pedido, Parcela, Loja, DATA, VALOR) values ('" + std::to_string(g) +
                        "', '001', '02', '05.03.2024', 7)");
  Executar(*escritorio, "insert into Mov_Contas (Pedido, Parcela, Loja, VALOR) values ('1', '009', '02', 1)");
  for (const char* v : {"V1", "V2"})
    Executar(*loja, std::string("insert into Cheq01 (LOJA, VENDEDOR, DATA, TIPO, BRUTO) values ('02', '") + v +
                        "', '05.03.2024', 'DI', 3)");
  const std::initializer_list<TTipoMovimento> tipos = {tmVales, tmDeposito, tmFechamentoCaixaPorValores};

  j->derrubar = escritorio.get();
  j->titulo = "Exportando Depósito";
  j->linha = 2;
  EXPECT_FALSE(Enviar(tipos));
  EXPECT_EQ(j->derrubar, nullptr);  // it was killed
  escritorio = bancos.escritorio.Conectar();
  EXPECT_EQ(Linhas(*escritorio, "select Pedido, Parcela from Mov_Contas"), Lista{"1|001"});  // group 1 went
  EXPECT_EQ(Linhas(*escritorio, "select count(*) from Rece01"), Lista{"3"});
  EXPECT_EQ(Linhas(*loja, "select Tabela, count(*) from Ac_SincronizacaoDeDados group by 1 order by 1"),
            (Lista{"Mov_Contas|1", "Mov_Contas#Linhas|1", "Rece01|3", "Vales|2"}));

  ASSERT_TRUE(Enviar(tipos));
  for (const char* t : {"Vales|Cod_Vale", "Rece01|Pedido", "Mov_Contas|Pedido", "Cheq01|Vendedor"}) {
    const std::string s(t), tabela = s.substr(0, s.find('|')), ordem = s.substr(s.find('|') + 1);
    EXPECT_EQ(Tabela(*escritorio, tabela, ordem), Tabela(*loja, tabela, ordem)) << tabela;
  }
  // Deposits and cash closings: each group's key and its row count.
  const Lista chaves = {"Cheq01#Linhas|02;V1;05.03.2024#1", "Cheq01#Linhas|02;V2;05.03.2024#1",
                        "Cheq01|02;V1;05.03.2024", "Cheq01|02;V2;05.03.2024", "Mov_Contas#Linhas|1#1",
                        "Mov_Contas#Linhas|2#1", "Mov_Contas#Linhas|3#1", "Mov_Contas|1", "Mov_Contas|2",
                        "Mov_Contas|3", "Rece01|R1;001", "Rece01|VALE000001;001", "Rece01|VALE000002;001",
                        "Vales|1", "Vales|2"};
  EXPECT_EQ(Linhas(*loja, "select Tabela || '|' || ChaveAndValue from Ac_SincronizacaoDeDados order by 1"), chaves);
  Lista doEscritorio;
  for (const auto& c : chaves) doEscritorio.push_back(c.substr(0, c.find('|') + 1) + "02-" + c.substr(c.find('|') + 1));
  EXPECT_EQ(Linhas(*escritorio, "select Tabela || '|' || ChaveAndValue from Ac_SincronizacaoDeDados order by 1"),
            doEscritorio);
}

}  // namespace
}  // namespace quib
