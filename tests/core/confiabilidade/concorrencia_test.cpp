// A send while others use the databases: the store writing new movements half-way through (they
// go with the next run, none lost), and an office row held by another transaction (the lock
// timeout ends the run with false and a log line; the next run completes).
#include <algorithm>

#include "dia_da_loja.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using teste::Lista;

class Concorrencia : public teste::DiaDaLojaBanco {};

TEST_F(Concorrencia, LojaGravandoDuranteOEnvioNadaSePerde) {
  MontarDia();
  // Once the first sale is at the office, another store connection writes a sale with its item
  // and receivable, a voucher with its receivable and customer traffic (on the relay's thread,
  // while the send waits for its next request).
  auto outra = bancos.loja.Conectar();
  bool gravou = false;
  auto vigia = bancos.escritorio.Conectar();
  rele->CortarQuando([&] {
    if (gravou || Linhas(*vigia, "select count(*) from Pedi01") == Lista{"0"}) return false;
    gravou = true;
    Pedido(*outra, "V3", "1");
    Item(*outra, "V3", 1);
    ReceberDe(*outra, "V3", "001", "000001");
    Executar(*outra, "insert into Vales (Cod_Vale, Data, Loja, Vendedor, Valor) values (3, '05.03.2024', '02', 'V3', 5)");
    ReceberDe(*outra, "VALE000003", "001", "000001");
    Executar(*outra, "insert into Clie01_Circula (Loja, Data, Vendedor, VendedorPresenca, QtClientes, Cod_Usr) "
                     "values ('02', '05.03.2024', 'V3', 'P', 1, 7)");
    return false;
  });
  ASSERT_TRUE(EnviarDia()) << ::testing::PrintToString(janela->logs);
  ASSERT_TRUE(gravou);
  EXPECT_FALSE(rele->Cortado());
  rele->Religar();
  ASSERT_TRUE(EnviarDia()) << ::testing::PrintToString(janela->logs);

  Lista chaves = ChavesDoDia();
  for (const char* c : {"Pedi01|V3", "Rece01|V3;001", "Rece01|VALE000003;001", "Vales|3",
                        "Clie01_Circula|02;V3;05.03.2024"})
    chaves.push_back(c);
  std::sort(chaves.begin(), chaves.end());
  ConferirEscritorioIgualALoja(chaves);
}

TEST_F(Concorrencia, LinhaPresaNoEscritorioEsgotaAEsperaERodadaSeguinteCompleta) {
  MontarDia();
  DmEscritorio().FDConnection1.LockTimeoutSeconds = 1;
  auto outra = bancos.escritorio.Conectar();
  auto trava = CriarTransacao(*outra);
  auto q = CriarQuery(*outra, trava.get());
  IniciarTransacao(*trava);
  q->SetSQL("update Mov_Contas set Valor = 2 where Pedido = '1'");
  q->ExecSQL();

  EXPECT_FALSE(EnviarDia());
  const bool espera = std::any_of(janela->logs.begin(), janela->logs.end(), [](const std::string& l) {
    return l.find("lock time-out") != std::string::npos || l.find("concurrent update") != std::string::npos;
  });
  EXPECT_TRUE(espera) << ::testing::PrintToString(janela->logs);
  EXPECT_NE(janela->memo2.find("Mov_Contas"), std::string::npos) << janela->memo2;
  // What came before the held row is at the office; deposits and what follows are not.
  EXPECT_EQ(Linhas(*escritorio, "select count(*) from Pedi01"), Lista{"3"});
  EXPECT_EQ(Linhas(*escritorio, "select count(*) from Cheq01"), Lista{"0"});

  trava->Rollback();
  janela->logs.clear();
  ASSERT_TRUE(EnviarDia()) << ::testing::PrintToString(janela->logs);
  ConferirEscritorioIgualALoja();
}

}  // namespace
}  // namespace quib
