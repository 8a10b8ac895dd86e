// "quib01 receber": the list of tables, the flags, the default date from the store server, and
// the exit codes.
#include "sync/cadastros/comando_receber.h"

#include <gtest/gtest.h>

#include "cadastros_teste.h"
#include "dois_bancos_teste.h"
#include "db/loja_atual.h"

namespace quib {
namespace {

using teste::cadastros::Contar;
using teste::cadastros::Executar;
using teste::cadastros::Valor;

class ComandoReceberTeste : public teste::cadastros::DoisBancosTeste {
 protected:
  ComandoReceberTeste() : DoisBancosTeste("comando-receber", teste::cadastros::Relogio::DoSistema) {}
  void SetUp() override {
    DoisBancosTeste::SetUp();
    DefinirCodigoLoja("01");
    Executar(*escritorio_, {"insert into Area01 (CodArea, \"LOCAL\") values ('A1', 'Sul')",
                            "insert into Tipo_Doc (Codigo) values ('DP')"});
  }
  bool Recebeu() const { return janela_->LogContem("Preparar para importar"); }
  static int Receber(const std::vector<std::string>& args) {
    OpcoesReceber opcoes;
    const std::string erro = LerOpcoesReceber(args, opcoes);
    EXPECT_EQ(erro, "");
    return erro.empty() ? ComandoReceber(opcoes) : 2;
  }
};

// Bad usage is told before anything starts (tests/app checks the exit status); here, which item
// is wrong and that nothing was read as an option.
TEST_F(ComandoReceberTeste, OpcoesErradasDizemQual) {
  const struct {
    std::vector<std::string> args;
    std::string motivo;
  } casos[] = {
      {{"--cadastros", "Area01,Xyz"}, "cadastro desconhecido: Xyz"},
      {{"--cadastros", "Area01,,TipoDoc"}, "item vazio na lista de cadastros: Area01,,TipoDoc"},
      {{"--cadastros", "Area01,"}, "item vazio na lista de cadastros: Area01,"},
      {{"--cadastros"}, "falta o valor de --cadastros"},
      {{"--data", "30.02.2024"}, "data inválida: 30.02.2024"},
      {{"--data"}, "falta o valor de --data"},
      {{"--todos"}, "opção desconhecida: --todos"},
  };
  for (const auto& c : casos) {
    OpcoesReceber opcoes;
    EXPECT_EQ(LerOpcoesReceber(c.args, opcoes), c.motivo);
  }
  EXPECT_FALSE(Recebeu());
  EXPECT_EQ(Contar(*loja_, "Area01"), 0);
}

TEST_F(ComandoReceberTeste, ListaSemCaixaDataEFiltro) {
  EXPECT_EQ(Receber({"--cadastros", " area01 ,TIPODOC", "--data", "05.03.2024", "--todos-os-registros"}), 0);
  EXPECT_EQ(Valor(*loja_, "select \"LOCAL\" from Area01"), "Sul");
  EXPECT_EQ(Contar(*loja_, "Tipo_Doc"), 1);
  EXPECT_EQ(DmMaster().vData, CodificarData(2024, 3, 5));
  EXPECT_FALSE(DmMaster().vImportarSoDeHoje);
  EXPECT_EQ(janela_->lblMsgUser, "Importação de cadastro foi concluída");

  // Without a date, the store server's; only recent rows unless asked otherwise.
  ASSERT_TRUE(HoraDoServidor(DmLoja().FDConnection1));
  const TDateTime hojeNoServidor = DataSemHora(DataHoraServidor);
  EXPECT_EQ(Receber({"--cadastros", "Area01"}), 0);
  EXPECT_EQ(DmMaster().vData, hojeNoServidor);
  EXPECT_TRUE(DmMaster().vImportarSoDeHoje);
}

TEST_F(ComandoReceberTeste, SemListaAsCaixasIniciaisDaPagina) {
  Executar(*escritorio_, {"insert into Prod01 (CodProd, Descr, Data_Cad) values ('P1', 'Novo', current_date)",
                          "insert into Prod01 (CodProd, Descr, Data_Cad) values ('P2', 'Antigo', '01.01.2020')"});
  EXPECT_EQ(Receber({}), 0);
  EXPECT_EQ(Valor(*loja_, "select list(CodProd) from Prod01"), "P1");  // only the recent one
  EXPECT_EQ(Contar(*loja_, "Area01"), 0);
  EXPECT_TRUE(DmMaster().vClie01Promo_V);
  EXPECT_TRUE(janela_->LogContem("Importado Produto"));
}

TEST_F(ComandoReceberTeste, FalhaSemLojaOuComErroDoBancoDa1) {
  DefinirCodigoLoja("");
  EXPECT_EQ(Receber({"--cadastros", "Area01"}), 1);
  EXPECT_FALSE(Recebeu());
  DefinirCodigoLoja("01");

  // The office cannot be read: nothing received, and the run says so.
  Executar(*escritorio_, {"drop table Area01"});
  EXPECT_EQ(Receber({"--cadastros", "Area01", "--data", "05.03.2024"}), 1);
  EXPECT_EQ(janela_->lblMsgUser, "");

  // The store's clock cannot be read.
  DmLoja().FDConnection1.Close();
  DmLoja().FDConnection1.Database = "/nao/existe.fdb";
  EXPECT_EQ(Receber({"--cadastros", "TipoDoc"}), 1);
}

// One area the store refuses (its Local longer than the store's column) is named and passed
// over: the other areas and the payment conditions still arrive; the run says it was not clean.
TEST_F(ComandoReceberTeste, AreaRecusadaNaoSeguraAsCondicoes) {
  Executar(*escritorio_, {"alter table Area01 alter \"LOCAL\" type varchar(80)"});
  Executar(*escritorio_, {"insert into Area01 (CodArea, \"LOCAL\") values ('A2', '" + std::string(70, 'x') + "')",
                          "insert into Area01 (CodArea, \"LOCAL\") values ('A3', 'Norte')",
                          "insert into Cond01 (CodArea, Condicao, Descr) values ('A1', '30', 'Trinta dias')",
                          "insert into Cond01 (CodArea, Condicao, Descr) values ('A3', '60', 'Sessenta dias')"});
  EXPECT_EQ(Receber({"--cadastros", "Area01,Cond01", "--data", "05.03.2024"}), 1);
  EXPECT_EQ(Valor(*loja_, "select list(CodArea) from (select CodArea from Area01 order by CodArea)"), "A1,A3");
  EXPECT_EQ(Valor(*loja_, "select list(Descr) from (select Descr from Cond01 order by Condicao)"),
            "Trinta dias,Sessenta dias");
  std::vector<std::string> recusadas;
  for (const auto& l : janela_->logs)
    if (l.rfind("Linha recusada", 0) == 0) recusadas.push_back(l);
  ASSERT_EQ(recusadas.size(), 1u);
  const std::string inicio =
      "Linha recusada: tabela Area01, chave CodArea='A2'; o texto da coluna \"LOCAL\" tem 70 caracteres e a "
      "coluna comporta 60: ";
  EXPECT_EQ(recusadas[0].substr(0, inicio.size()), inicio);
  EXPECT_NE(recusadas[0].find("string right truncation"), std::string::npos);
  EXPECT_TRUE(janela_->LogContem("Importado Condições de Pagto"));
  EXPECT_EQ(janela_->logs.back(), "Recebimento de cadastros com falhas: ImportarArea01 (1 erro)");
  EXPECT_EQ(janela_->lblMsgUser, "");
}

// A receive of customers alone brings the generic customer and the customers who are salesmen
// (by CPF), only those registered since the date unless every row is asked for; other customers
// stay at the office.
TEST_F(ComandoReceberTeste, SoClientesGravaOsClientesSelecionados) {
  Executar(*escritorio_,
           {"insert into Vend01 (Vendedor, NomeVend, CpfVend) values ('V1', 'Ana', '111')",
            "insert into Vend01 (Vendedor, NomeVend, CpfVend) values ('V2', 'Rui', '444')",
            "insert into Clie01 (CodClie, Nome, Data_Cad) values ('000001', 'Consumidor', '01.01.2020')",
            "insert into Clie01 (CodClie, Nome, Cpf, Data_Cad) values ('000060', 'Ana Vendedora', '111', '01.01.2020')",
            "insert into Clie01 (CodClie, Nome, Cpf, Data_Cad) values ('000050', 'Outro', '222', '06.03.2024')",
            "insert into Clie01 (CodClie, Nome, Cpf, Data_Cad) values ('000080', 'Rui Vendedor', '444', '06.03.2024')"});

  EXPECT_EQ(Receber({"--cadastros", "Clie01", "--data", "05.03.2024"}), 0);
  EXPECT_EQ(Valor(*loja_, "select list(CodClie || '=' || Nome) from (select CodClie, Nome from Clie01 order by CodClie)"),
            "000080=Rui Vendedor");
  EXPECT_TRUE(janela_->LogContem("Importado Cadastro de cliente"));

  EXPECT_EQ(Receber({"--cadastros", "Clie01", "--data", "05.03.2024", "--todos-os-registros"}), 0);
  EXPECT_EQ(Valor(*loja_, "select list(CodClie || '=' || Nome) from (select CodClie, Nome from Clie01 order by CodClie)"),
            "000001=Consumidor,000060=Ana Vendedora,000080=Rui Vendedor");
  EXPECT_EQ(Contar(*loja_, "Prod01"), 0);  // nothing but customers was asked for
}

}  // namespace
}  // namespace quib
