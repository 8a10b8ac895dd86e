// An order that the office refuses waits alone with what hangs on it, is tried again quietly,
// and goes whole once the office takes it; a missing grid row handled by the send is no error
// of the run.
#include "pedidos_teste.h"
#include "sync/movimentos/falhas_envio.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using teste::Lista;

class PedidoRecusadoBanco : public teste::PedidosBanco {
 protected:
  void SetUp() override {
    PedidosBanco::SetUp();
    Grade(*loja, "PROD1");
    Grade(*escritorio, "PROD1");
    for (const char* p : {"P1", "P2", "P3"}) {
      Pedido(*loja, p, "1");
      Item(*loja, p, 1);
      Receber(*loja, p, "001");
      Nota(*loja, p, "N1", "55", "<nfe/>", "<dest/>");
    }
  }
  // The log lines written by f, and the database errors it left counted.
  std::pair<Lista, int> Rodando(const std::function<void()>& f) {
    const size_t antes = janela->logs.size();
    const int errosAntes = ErrosSQLReportados();
    f();
    return {Lista(janela->logs.begin() + antes, janela->logs.end()), ErrosSQLReportados() - errosAntes};
  }
  static bool Contem(const Lista& linhas, const std::string& trecho) {
    for (const auto& l : linhas)
      if (l.find(trecho) != std::string::npos) return true;
    return false;
  }
  // Index of the first line holding the text, or -1.
  static int Indice(const Lista& linhas, const std::string& trecho) {
    for (size_t i = 0; i < linhas.size(); ++i)
      if (linhas[i].find(trecho) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
};

// The office refuses P2 (its order row, or one of its items): P1 and P3 go with their
// receivables and invoices; P2's wait with it, run after run, one line per change of state;
// once the office takes it, the office equals the store.
TEST_F(PedidoRecusadoBanco, SoOPedidoRecusadoEsperaComOQueLheCabe) {
  const struct {
    const char* tabela;
    const char* coluna;
    const char* alterar;
  } casos[] = {
      {"Pedi01", "OBS", "update Pedi01 set OBS='RUIM' where Pedido='P2'"},
      {"Movi01", "PEDNOVO", "update Movi01 set PEDNOVO='RUIM' where Pedido='P2'"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tabela);
    for (const char* t : {"Pedi01", "Movi01", "Rece01", "Nota01", "Ac_SincronizacaoDeDados"})
      Executar(*escritorio, std::string("delete from ") + t);
    Executar(*loja, "delete from Ac_SincronizacaoDeDados");
    RecusarNoEscritorio(c.tabela, c.coluna);
    Executar(*loja, c.alterar);

    auto [primeira, erros] = Rodando([&] { EXPECT_TRUE(Enviar({tmVenda})); });
    EXPECT_GT(erros, 0);  // the command that ran it exits 1: an order did not go
    EXPECT_EQ(Linhas(*escritorio, "select Pedido from Pedi01 order by 1"), (Lista{"P1", "P3"}));
    EXPECT_EQ(Linhas(*escritorio, "select Pedido from Rece01 order by 1"), (Lista{"P1", "P3"}));
    EXPECT_EQ(Linhas(*escritorio, "select Pedido from Nota01 order by 1"), (Lista{"P1", "P3"}));
    EXPECT_EQ(Chaves(*loja, "Pedi01"), (Lista{"P1", "P3"}));
    EXPECT_EQ(Chaves(*loja, "Rece01"), (Lista{"P1;001", "P3;001"}));
    const int importado = Indice(primeira, "Importado Venda");
    const int naoEnviado = Indice(primeira, "Pedido P2 não enviado: ");
    ASSERT_GE(importado, 0);
    EXPECT_GT(naoEnviado, importado);
    EXPECT_NE(primeira.at(naoEnviado).find("linha recusada"), std::string::npos) << primeira.at(naoEnviado);
    const TFalhaUnidade* falha = FalhasDeEnvio().Procurar("Pedi01", "P2");
    ASSERT_NE(falha, nullptr);
    EXPECT_EQ(falha->tentativas, 1);
    EXPECT_EQ(falha->data, d);

    // Tried again on the next tick: still refused, and the log stays quiet about it.
    auto [segunda, errosDeNovo] = Rodando([&] { EXPECT_TRUE(Enviar({tmVenda})); });
    EXPECT_FALSE(Contem(segunda, "linha recusada")) << testing::PrintToString(segunda);
    EXPECT_FALSE(Contem(segunda, "P2"));
    EXPECT_TRUE(Contem(segunda, "Importado Venda"));
    EXPECT_EQ(FalhasDeEnvio().Procurar("Pedi01", "P2")->tentativas, 2);
    EXPECT_EQ(Linhas(*escritorio, "select Pedido from Rece01 order by 1"), (Lista{"P1", "P3"}));
    (void)errosDeNovo;

    AceitarNoEscritorio();
    auto [terceira, errosNo] = Rodando([&] { EXPECT_TRUE(Enviar({tmVenda})); });
    EXPECT_EQ(errosNo, 0);
    EXPECT_TRUE(Contem(terceira, "Pedido P2 enviado; recusado nas 2 tentativas anteriores"));
    EXPECT_EQ(FalhasDeEnvio().Procurar("Pedi01", "P2"), nullptr);
    EXPECT_EQ(Pedi01(*escritorio), Pedi01(*loja));
    EXPECT_EQ(Movi01(*escritorio), Movi01(*loja));
    EXPECT_EQ(Tabela(*escritorio, "Rece01", "Pedido, Parcela"), Tabela(*loja, "Rece01", "Pedido, Parcela"));
    EXPECT_EQ(Linhas(*escritorio, "select Pedido, Numero from Nota01 order by 1"),
              Linhas(*loja, "select Pedido, Numero from Nota01 order by 1"));
    EXPECT_EQ(Chaves(*escritorio, "Pedi01"), (Lista{"02-P1", "02-P2", "02-P3"}));
    EXPECT_EQ(Chaves(*loja, "Rece01"), (Lista{"P1;001", "P2;001", "P3;001"}));
    Executar(*loja, "update Pedi01 set OBS=null");
    Executar(*loja, "update Movi01 set PEDNOVO=null");
  }
}

// A grid row missing at the office: the refusal is logged, then how it was handled; the order
// arrives whole and the run counts no error (the command exits 0).
TEST_F(PedidoRecusadoBanco, GradeCriadaNoEscritorioNaoEErroDoEnvio) {
  for (const char* t : {"Movi01", "Rece01", "Nota01", "Pedi01"})
    Executar(*loja, std::string("delete from ") + t + " where Pedido<>'P1'");
  Grade(*loja, "NOVO");
  Executar(*loja, "update Qtda01 set Numero='M' where CodProd='NOVO'");
  Executar(*loja, "insert into Movi01 (PEDIDO, NROITEM, LOJA, DTA_PED, CODPROD, NUMERO, TIPO, PRECO, QTDADE) "
                  "values ('P1', 2, '02', '05.03.2024', 'NOVO', 'M', '1', 1, 1)");
  Executar(*loja, "insert into Loja01 (CodLoja) values ('02')");
  LojasCadastradas.clear();

  auto [linhas, erros] = Rodando([&] { EXPECT_TRUE(Enviar({tmVenda})); });
  LojasCadastradas.clear();
  EXPECT_EQ(erros, 0) << testing::PrintToString(linhas);
  const int recusa = Indice(linhas, "FK_MOVI01_3");
  const int tratada = Indice(linhas, "Grade criada no escritório para NOVO/M; item reenviado");
  ASSERT_GE(recusa, 0) << testing::PrintToString(linhas);
  EXPECT_GT(tratada, recusa);
  EXPECT_FALSE(Contem(linhas, "não enviado"));
  EXPECT_EQ(Movi01(*escritorio), Movi01(*loja));
  EXPECT_EQ(Linhas(*escritorio, "select Loja2 from Qtda01 where CodProd='NOVO'"), Lista{"0"});
  EXPECT_EQ(Chaves(*escritorio, "Pedi01"), Lista{"02-P1"});
  EXPECT_EQ(FalhasDeEnvio().Unidades().size(), 0u);
}

}  // namespace
}  // namespace quib
