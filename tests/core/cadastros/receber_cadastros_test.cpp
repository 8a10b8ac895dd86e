// The receive driver on a real office and store database: which steps the options run, the
// stop at a failing step, the result of a receive that met a database error, and the boxes and
// progress panel after every way out.
#include "sync/cadastros/receber_cadastros.h"

#include <gtest/gtest.h>

#include "cadastros_teste.h"
#include "dois_bancos_teste.h"
#include "db/loja_atual.h"
#include "sync/cadastros/passos_recebimento.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {
namespace {

using teste::cadastros::Contar;
using teste::cadastros::Executar;
using teste::cadastros::Valor;
using Nomes = std::vector<std::string>;

const TDateTime kHoje = CodificarData(2024, 3, 12);

Nomes PassosQueRodam(const TOpcoesRecebimento& o) {
  Nomes nomes;
  for (const auto& p : PassosRecebimento())
    if (p.rodaQuando(o)) nomes.push_back(p.nome);
  return nomes;
}

TEST(PassosRecebimento, AsOpcoesEscolhemOsPassosNaOrdemFixa) {
  using O = TOpcoesRecebimento;
  const struct {
    O opcoes;
    Nomes passos;
  } casos[] = {
      {O{}, {}},
      {O{.SoDeHoje = true, .Qtda01 = true, .Dev01ApagarCodBarras = true}, {}},
      {O{.Param01 = true},
       {"ImportarCadUfCidade", "ImportarCadEmail", "ImportarCadEtiqueta", "ImportarParam01"}},
      {O{.UfCidade = true}, {"ImportarCadUfCidade"}},
      {O{.Loja01 = true}, {"ImportarCadUfCidade", "ImportarLoja01"}},
      {O{.PlanoConta = true, .Area01 = true, .Cond01 = true, .TipoDoc = true},
       {"ImportarPlanoConta", "ImportarArea01", "ImportarCond01", "ImportarTipoDoc"}},
      {O{.Usuario = true}, {"ImportarVend01", "ImportarUsuario"}},
      {O{.Vend01 = true}, {"ImportarCadUfCidade", "ImportarVend01"}},
      {O{.Clie01 = true}, {"ImportarCadUfCidade", "ImportarGCli01", "ImportarClie01"}},
      {O{.Clie01Promo = true}, {"ImportarClie01Promo"}},
      {O{.Forn01 = true}, {"ImportarCadUfCidade", "ImportarFornGrupo", "ImportarForn01"}},
      {O{.Prod01 = true},
       {"ImportarFornGrupo", "ImportarForn01", "ImportarProd01Ncm", "ImportarProd01Promo", "ImportarGrup01",
        "ImportarProd01Cor", "ImportarProd01Foto", "ImportarProd01Marca", "ImportarProd01Artigo",
        "ImportarProd01"}},
  };
  for (const auto& c : casos) EXPECT_EQ(PassosQueRodam(c.opcoes), c.passos);
  int anterior = 0;
  for (const auto& p : PassosRecebimento()) {
    EXPECT_GE(p.ordem, anterior) << p.nome;
    anterior = p.ordem;
  }
  EXPECT_EQ(PassosRecebimento().size(), 24u);  // 23 steps, the customers' in two lines
}

class ReceberCadastrosTeste : public teste::cadastros::DoisBancosTeste {
 protected:
  ReceberCadastrosTeste() : DoisBancosTeste("receber") {}
  void SetUp() override {
    DoisBancosTeste::SetUp();
    janela_->controles = Controles::DoLayout();
    DefinirCodigoLoja("01");
  }
  void TearDown() override {
    DefinirCodigoClienteComLoja(false);
    DoisBancosTeste::TearDown();
  }

  // Every box ticked, as an operator would before a receive.
  void MarcarTodas() {
    Controles& c = janela_->controles;
    for (Caixa* x : {&c.cbImportarCad_UfCidade, &c.cbImportarParam01, &c.cbImportarLoja01, &c.cbImportarUsuario,
                     &c.cbImportarPlanoConta, &c.cbImportarArea01, &c.cbImportarCond01, &c.cbImportarTipoDoc,
                     &c.cbImportarVend01, &c.cbImportarClie01, &c.cbImportarClie01Promo, &c.cbImportarForn01,
                     &c.cbImportarProd01, &c.cbImportarQtda01, &c.cbImportarDev01ApagarCodBarras,
                     &c.cbImportarSoDeHoje})
      x->checked = true;
    c.cbImportarProd01.checked = c.cbImportarSoDeHoje.checked = false;
  }
  // The boxes after a receive: products and only-recent on, grid and campaigns as they were
  // (all ticked by MarcarTodas), the rest off; the panel hidden last.
  void ConferirRepouso() {
    const Controles& c = janela_->controles;
    for (const Caixa* x : {&c.cbImportarCad_UfCidade, &c.cbImportarParam01, &c.cbImportarLoja01,
                           &c.cbImportarUsuario, &c.cbImportarPlanoConta, &c.cbImportarArea01, &c.cbImportarCond01,
                           &c.cbImportarTipoDoc, &c.cbImportarVend01, &c.cbImportarClie01, &c.cbImportarForn01,
                           &c.cbImportarDev01ApagarCodBarras})
      EXPECT_FALSE(x->checked);
    for (const Caixa* x : {&c.cbImportarProd01, &c.cbImportarSoDeHoje, &c.cbImportarQtda01,
                           &c.cbImportarClie01Promo})
      EXPECT_TRUE(x->checked);
    ASSERT_FALSE(janela_->progresso.empty());
    const auto& ultimo = janela_->progresso.back();
    EXPECT_FALSE(ultimo.habilita);
    EXPECT_EQ(ultimo.titulo, "");
    EXPECT_EQ(ultimo.maximo, 0);
  }
};

TEST_F(ReceberCadastrosTeste, SemOpcaoNadaRodaEORecebimentoSeConclui) {
  janela_->AddLog("antes", false);
  janela_->lblMsgUser = "anterior";
  MarcarTodas();
  ASSERT_TRUE(ReceberCadastros({.SoDeHoje = true, .Data = kHoje - 3, .Qtda01 = true, .Clie01Promo = false}));
  EXPECT_EQ(janela_->logs, (Nomes{"antes", "", "Preparar para importar"}));
  EXPECT_EQ(janela_->lblMsgUser, "Importação de cadastro foi concluída");
  EXPECT_EQ(DmMaster().vData, kHoje - 3);
  EXPECT_TRUE(DmMaster().vImportarSoDeHoje);
  EXPECT_FALSE(DmMaster().vClie01Promo_V);
  ConferirRepouso();
}

// The office entry on the store's own database: refused before any step, the boxes restored.
TEST_F(ReceberCadastrosTeste, LojaEEscritorioNoMesmoBancoRecusa) {
  Connection& conexaoEscritorio = DmEscritorio().FDConnection1;
  conexaoEscritorio.Close();
  bancos_.loja.Configurar(conexaoEscritorio);
  conexaoEscritorio.Server = "localhost";
  const auto identidade = DmLoja().FDConnection1.DatabaseIdentity();
  MarcarTodas();
  EXPECT_FALSE(ReceberCadastros({.UfCidade = true, .Data = kHoje, .Loja01 = true}));
  EXPECT_EQ(janela_->logs, (Nomes{"A loja e o escritório apontam para o mesmo banco de dados (servidor " +
                                  identidade.site + ", arquivo " + identidade.file + "): nada foi sincronizado"}));
  ConferirRepouso();
}

// A step that cannot write at all (the store's table lacks a column of the statement) stops the
// receive; what the steps before it committed stays, and one line says where it stopped.
TEST_F(ReceberCadastrosTeste, UmPassoQueFalhaParaOsSeguintesEOsAnterioresFicam) {
  Executar(*escritorio_, {"insert into Loja01 (CodLoja, DescLoja) values ('01', 'Centro')",
                          "insert into PlanoConta (Reduzida, Descricao) values (1, 'Caixa')",
                          "insert into Area01 (CodArea, \"LOCAL\") values ('A1', 'Sul')",
                          "insert into Cond01 (CodArea, Condicao, Descr) values ('A1', '30', 'Trinta dias')"});
  Executar(*loja_, {"alter table PlanoConta drop Excluido"});
  MarcarTodas();
  EXPECT_FALSE(ReceberCadastros({.Data = kHoje, .Loja01 = true, .PlanoConta = true, .Area01 = true,
                                 .Cond01 = true}));
  EXPECT_EQ(Valor(*loja_, "select DescLoja from Loja01"), "Centro");
  EXPECT_EQ(Contar(*loja_, "PlanoConta"), 0);
  EXPECT_EQ(Contar(*loja_, "Area01"), 0);
  EXPECT_EQ(Contar(*loja_, "Cond01"), 0);
  EXPECT_TRUE(janela_->LogContem("EXCLUIDO"));
  EXPECT_EQ(janela_->logs.back(),
            "Recebimento de cadastros com falhas: ImportarPlanoConta (1 erro, recebimento interrompido)");
  EXPECT_EQ(janela_->lblMsgUser, "");
  ConferirRepouso();

  // The same receive once the store has the column: every step runs.
  DmLoja().FDConnection1.Close();  // its prepared statements would keep the old table
  Executar(*loja_, {"alter table PlanoConta add Excluido varchar(1)"});
  janela_->logs.clear();
  EXPECT_TRUE(ReceberCadastros({.Data = kHoje, .Loja01 = true, .PlanoConta = true, .Area01 = true,
                                .Cond01 = true}));
  EXPECT_EQ(Valor(*loja_, "select Descricao from PlanoConta"), "Caixa");
  EXPECT_EQ(Valor(*loja_, "select Descr from Cond01"), "Trinta dias");
  EXPECT_EQ(janela_->lblMsgUser, "Importação de cadastro foi concluída");
  EXPECT_FALSE(janela_->LogContem("com falhas"));
}

// Rows the store refuses are named and passed over: their step and the steps after it go on,
// the receive is not complete, and its last line counts what failed in each step.
TEST_F(ReceberCadastrosTeste, LinhasRecusadasNaoParamORecebimento) {
  Executar(*escritorio_, {"insert into PlanoConta (Reduzida, Descricao) values (1, 'Caixa')",
                          "insert into PlanoConta (Reduzida, Descricao) values (2, 'Banco')",
                          "insert into PlanoConta (Reduzida, Descricao) values (3, 'Caixa')",
                          "insert into Area01 (CodArea, \"LOCAL\") values ('A1', 'Sul')",
                          "insert into Cond01 (CodArea, Condicao, Descr) values ('A1', '30', 'Trinta dias')",
                          "insert into Cond01 (CodArea, Condicao, Descr) values ('A1', '60', 'Sessenta')"});
  Executar(*loja_, {"alter table PlanoConta add constraint CK_PLANO_TESTE check (Descricao <> 'Caixa')",
                    "alter table Cond01 add constraint CK_COND_TESTE check (Descr <> 'Sessenta')"});
  MarcarTodas();
  EXPECT_FALSE(ReceberCadastros({.Data = kHoje, .PlanoConta = true, .Area01 = true, .Cond01 = true}));
  EXPECT_EQ(Valor(*loja_, "select list(Descricao) from PlanoConta"), "Banco");
  EXPECT_EQ(Valor(*loja_, "select \"LOCAL\" from Area01"), "Sul");
  EXPECT_EQ(Valor(*loja_, "select list(Descr) from Cond01"), "Trinta dias");
  std::vector<std::string> recusadas;
  for (const auto& l : janela_->logs)
    if (l.rfind("Linha recusada", 0) == 0) recusadas.push_back(l.substr(0, l.find(':', 16)));
  EXPECT_EQ(recusadas, (Nomes{"Linha recusada: tabela PlanoConta, chave REDUZIDA=1",
                              "Linha recusada: tabela PlanoConta, chave REDUZIDA=3",
                              "Linha recusada: tabela Cond01, chave CodArea='A1', Condicao='60'"}));
  EXPECT_EQ(janela_->logs.back(),
            "Recebimento de cadastros com falhas: ImportarPlanoConta (2 erros), ImportarCond01 (1 erro)");
  EXPECT_EQ(janela_->lblMsgUser, "");
  ConferirRepouso();
}

// With LJ_CODCLI, past GEN_CLIE01 9999 a new store code no longer fits CodClie: the customer
// that needs one is refused by name, with the limit; the other customers and the steps after the
// customers still run.
TEST_F(ReceberCadastrosTeste, ClienteAlemDoLimiteDeCodigoNaoSeguraORecebimento) {
  DefinirCodigoClienteComLoja(true);
  Executar(*escritorio_,
           {"insert into Vend01 (Vendedor, CpfVend) values ('V1', '111')",
            "insert into Vend01 (Vendedor, CpfVend) values ('V2', '222')",
            "insert into Clie01 (CodClie, Nome, Cpf, Data_Cad) values ('000050', 'Ana', '111', '01.03.2024')",
            "insert into Clie01 (CodClie, Nome, Cpf, Data_Cad) values ('000060', 'Caio', '222', '02.03.2024')",
            "insert into Clie01_Promo (Id, Nome, Tipo) values (1, 'Natal', 'M')"});
  Executar(*loja_, {"insert into Clie01 (CodClie, Nome, Cpf) values ('000050', 'Beto', '999')",
                    "set generator GEN_CLIE01 to 9999"});
  MarcarTodas();
  EXPECT_FALSE(ReceberCadastros({.Data = kHoje, .Clie01 = true, .Clie01Promo = true}));
  EXPECT_EQ(Valor(*loja_, "select list(CodClie || '=' || Nome) from (select CodClie, Nome from Clie01 order by "
                          "CodClie)"),
            "000050=Beto,000060=Caio");
  EXPECT_EQ(Valor(*loja_, "select Nome from Clie01_Promo"), "Natal");
  EXPECT_TRUE(janela_->LogContem("Cliente 000050 (Ana) não recebido: o cliente da loja com o código 000050 precisa "
                                 "de um código novo e GEN_CLIE01 passou do limite de 9999"));
  EXPECT_EQ(janela_->logs.back(), "Recebimento de cadastros com falhas: ImportarClie01 (1 erro)");
  EXPECT_EQ(janela_->lblMsgUser, "");
}

TEST_F(ReceberCadastrosTeste, SelecaoQueFalhaDeixaOsPassosSeguiremMasORecebimentoNaoSeConclui) {
  Executar(*escritorio_, {"drop table PlanoConta", "insert into Area01 (CodArea, \"LOCAL\") values ('A1', 'Sul')"});
  MarcarTodas();
  EXPECT_FALSE(ReceberCadastros({.Data = kHoje, .PlanoConta = true, .Area01 = true}));
  EXPECT_EQ(Valor(*loja_, "select \"LOCAL\" from Area01"), "Sul");
  EXPECT_NE(janela_->memo2.find("PlanoConta"), std::string::npos);
  EXPECT_EQ(janela_->logs.back(), "Recebimento de cadastros com falhas: ImportarPlanoConta (1 erro)");
  EXPECT_EQ(janela_->lblMsgUser, "");
  ConferirRepouso();
}

}  // namespace
}  // namespace quib

namespace quib {
namespace {

TEST_F(ReceberCadastrosTeste, ProdutosDePontaAPontaEUmaExcecaoQueEscapa) {
  Executar(*escritorio_, {"insert into Forn01 (CodForn, Nome) values ('F1', 'Malharia')",
                          "insert into Grup01 (Grupo, Titulo) values ('G1', 'Camisas')",
                          "insert into Prod01 (CodProd, Descr, CodForn, Grupo) values ('P''02', 'Camisa', 'F1', 'G1')",
                          "insert into Qtda01 (CodProd, Numero, Loja1) values ('P''02', 'M', 4)",
                          "insert into Devi01 (CodProd, CodClie, Defeito) values ('P''02', 'M', '789')",
                          "insert into Prod01_LojaPreco (CodProd, Loja, Venda) values ('P''02', '01', 10)"});
  Executar(*loja_, {"insert into Loja01 (CodLoja) values ('01')"});
  DmLoja().Loja01_RetornaLista();
  MarcarTodas();
  ASSERT_TRUE(ReceberCadastros({.Data = kHoje, .Prod01 = true, .Clie01Promo = true}));
  EXPECT_EQ(Valor(*loja_, "select Nome from Forn01"), "Malharia");
  EXPECT_EQ(Valor(*loja_, "select Titulo from Grup01"), "Camisas");
  EXPECT_EQ(Valor(*loja_, "select p.Descr, q.Loja1, d.Defeito, cast(l.Venda as integer) from Prod01 p join Qtda01 q "
                          "on q.CodProd = p.CodProd join Devi01 d on d.CodProd = p.CodProd join Prod01_LojaPreco l on "
                          "l.CodProd = p.CodProd"),
            "Camisa|4|789|10");
  EXPECT_EQ(janela_->lblMsgUser, "Importação de cadastro foi concluída");
  ConferirRepouso();

  // A store code that is not a number cannot name a stock column: the error leaves the receive
  // after the boxes are back at rest; what the earlier steps committed stays.
  Executar(*loja_, {"insert into Loja01 (CodLoja) values ('X1')"});
  DmLoja().Loja01_RetornaLista();
  Executar(*escritorio_, {"update Forn01 set Nome = 'Malharia Sul'"});
  MarcarTodas();
  janela_->progresso.clear();
  EXPECT_THROW(ReceberCadastros({.Data = kHoje, .Prod01 = true}), ErroConversao);
  EXPECT_EQ(Valor(*loja_, "select Nome from Forn01"), "Malharia Sul");
  EXPECT_EQ(janela_->lblMsgUser, "");
  ConferirRepouso();
}

}  // namespace
}  // namespace quib
