// A receive of products (with grid, barcodes and own-store prices) and of customers (with the
// store's renumbering) whose link to the office is cut at points spread over the whole receive
// and where the rows reach the store: a run that answers true has everything, a run that
// answers false says why in the log, and the next run leaves the store as an uncut receive does.
#include "dia_da_loja.h"
#include "sync/cadastros/receber_cadastros.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using teste::Lista;
using teste::Retrato;
using teste::ReleCortavel;
using Corte = ReleCortavel::Corte;

class RecebimentoCortado : public teste::DiaDaLojaBanco {
 protected:
  void SetUp() override {
    DiaDaLojaBanco::SetUp();
    DefinirCodigoLoja("01");
    janela->controles = Controles::DoLayout();
    Executar(*escritorio, "insert into Forn01 (CodForn, Nome) values ('F1', 'Malharia')");
    Executar(*escritorio, "insert into Grup01 (Grupo, Titulo) values ('G1', 'Camisas')");
    for (int i = 1; i <= 40; ++i) {
      const std::string p = "'P" + std::to_string(100 + i) + "'";
      Executar(*escritorio, "insert into Prod01 (CodProd, Descr, CodForn, Grupo) values (" + p +
                                ", 'Camisa d''água " + std::to_string(i) + "', 'F1', 'G1')");
      for (const char* n : {"M", "G"}) {
        Executar(*escritorio, "insert into Qtda01 (CodProd, Numero, Loja1, Loja2) values (" + p + ", '" + n +
                                  "', " + std::to_string(i) + ", 9)");
        Executar(*escritorio, "insert into Devi01 (CodProd, CodClie, Defeito) values (" + p + ", '" + n + "', '789" +
                                  std::to_string(1000 + i) + n + "')");
      }
      for (const char* l : {"01", "02"})
        Executar(*escritorio, "insert into Prod01_LojaPreco (CodProd, Loja, Venda) values (" + p + ", '" + l +
                                  "', " + std::to_string(10 + i) + ")");
    }
    // The office's customer 000050 is the store's 000077; the store's 000050 is someone else.
    Executar(*escritorio, "insert into Vend01 (Vendedor, CpfVend, Situacao) values ('V1', '111', 'A')");
    Cliente(*escritorio, "000050", "Ana do escritorio", "'111'");
  }

  // The store as it was before any receive.
  void MontarLoja() {
    for (const char* t : {"Rece01", "Pedi01", "Devi01", "Prod01_LojaPreco", "Qtda01", "Prod01", "Grup01", "Forn01",
                          "Clie01", "Vend01", "Loja01"})
      Executar(*loja, std::string("delete from ") + t);
    Executar(*loja, "insert into Loja01 (CodLoja) values ('01')");
    DmLoja().Loja01_RetornaLista();
    Cliente(*loja, "000077", "Ana da loja", "'111'");
    Cliente(*loja, "000050", "Beto", "'999'");
    Executar(*loja, "insert into Rece01 (Pedido, Parcela, CodClie) values ('R50', '001', '000050')");
    Executar(*loja, "insert into Rece01 (Pedido, Parcela, CodClie) values ('R77', '001', '000077')");
    Executar(*loja, "set generator GEN_CLIE01 to 20");
    janela->logs.clear();
  }
  bool Receber() {
    return ReceberCadastros({.Data = CodificarData(2024, 3, 10), .Clie01 = true, .Prod01 = true});
  }
  Retrato DaLoja() {
    return RetratarTabelas(*loja, {{"Prod01", "CodProd"}, {"Qtda01", "CodProd, Numero"}, {"Devi01", "Defeito"},
                                   {"Prod01_LojaPreco", "CodProd, Loja"}, {"Forn01", "CodForn"}, {"Grup01", "Grupo"},
                                   {"Clie01", "Cpf"}, {"Rece01", "Pedido"}});
  }
  // Cuts at the first office request once `sql`, read on the store, gives n or more.
  void CortarQuandoNaLoja(const std::string& sql, long long n) {
    vigia = bancos.loja.Conectar();
    rele->CortarQuando([this, sql, n] {
      auto q = CriarQuery(*vigia);
      q->SetSQL(sql);
      q->Open();
      return std::stoll(q->Fields(0).AsString()) >= n;
    });
  }
  // Cut, then the link back and a second receive: the store as `esperado`.
  void CortarERetomar(const Retrato& esperado, const std::string& caso) {
    SCOPED_TRACE(caso);
    const bool primeira = Receber();
    EXPECT_TRUE(rele->Cortado()) << "the cut point was never reached";
    if (primeira) {
      EXPECT_EQ(DaLoja(), esperado) << "a receive reported complete without every row";
    } else {
      EXPECT_NE(LinhaDoCorte(), "") << ::testing::PrintToString(janela->logs);
    }
    rele->Religar();
    janela->logs.clear();
    EXPECT_TRUE(Receber()) << ::testing::PrintToString(janela->logs);
    EXPECT_EQ(DaLoja(), esperado);
    EXPECT_EQ(Linhas(*loja, "select Cpf from Clie01 group by Cpf having count(*) > 1"), Lista{});
  }

  std::unique_ptr<Connection> vigia;
};

TEST_F(RecebimentoCortado, CadaCorteDeixaALojaComoUmRecebimentoInteiro) {
  MontarLoja();
  ASSERT_TRUE(Receber()) << ::testing::PrintToString(janela->logs);
  const Retrato esperado = DaLoja();
  // The requests of a receive on a connection already open, as every cut run below starts.
  MontarLoja();
  const uint64_t inicio = rele->Pedidos();
  ASSERT_TRUE(Receber());
  const uint64_t pedidos = rele->Pedidos() - inicio;
  ASSERT_EQ(DaLoja(), esperado);
  // What the comparison relies on: the office's rows arrived and the store's customers moved.
  ASSERT_EQ(esperado.at("Prod01").size(), 40u);
  ASSERT_EQ(esperado.at("Qtda01").size(), 80u);
  ASSERT_EQ(esperado.at("Devi01").size(), 80u);
  EXPECT_EQ(Linhas(*loja, "select count(*) from Prod01_LojaPreco where Loja <> '01'"), Lista{"0"});
  EXPECT_EQ(Linhas(*loja, "select CodClie, Nome from Clie01 order by CodClie"),
            (Lista{"000021|Beto", "000050|Ana do escritorio"}));
  EXPECT_EQ(Linhas(*loja, "select Pedido, CodClie from Rece01 order by Pedido"),
            (Lista{"R50|000021", "R77|000050"}));

  // After the k-th request, k spread over the receive. The relay counts what each read brings from
  // the client, and the client's deferred packets may share a read or not with the next one, so
  // the count of a run varies by a few: no point closer to the end than the last sixth.
  for (uint64_t k : {uint64_t{0}, pedidos / 6, pedidos / 3, pedidos / 2, 2 * pedidos / 3, 5 * pedidos / 6}) {
    MontarLoja();
    rele->CortarAposPedidos(k);
    CortarERetomar(esperado, "after request " + std::to_string(k) + " of " + std::to_string(pedidos));
  }
  // Where rows reach the store: products written, their grid not yet; grid half-way; the
  // renumbered customer moved, the office's not yet in.
  const std::pair<const char*, long long> pontos[] = {
      {"select count(*) from Prod01", 1},
      {"select count(*) from Qtda01", 1},
      {"select count(*) from Prod01_LojaPreco", 1},
      {"select count(*) from Clie01 where CodClie = '000021'", 1},
  };
  for (const auto& [sql, n] : pontos) {
    MontarLoja();
    CortarQuandoNaLoja(sql, n);
    CortarERetomar(esperado, sql);
  }
}

}  // namespace
}  // namespace quib
