// "quib01 enviar" / "quib01 importar-movimentos" once their options are read: default date from
// the store server, and the exit codes.
#include "sync/movimentos/comando_movimentos.h"

#include "movimentos_teste.h"
#include "plataforma/aplicacao.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using Lista = std::vector<std::string>;

// Each listed number switches on that kind in tipos, and kinds that are not listed keep their
// default.
OpcoesMovimentos Opcoes(std::optional<TDateTime> data, bool filtrarPorData, std::initializer_list<int> tipos) {
  OpcoesMovimentos o;
  o.data = data;
  o.filtrarPorData = filtrarPorData;
  for (int t : tipos) o.tipos[t] = true;
  return o;
}

const TDateTime k05_03_2024 = CodificarData(2024, 3, 5);

class ComandoMovimentosBanco : public teste::MovimentosBanco {
 protected:
  // The date is inserted as a raw SQL expression, so callers pass a quoted literal or
  // current_date. Every row belongs to store '02'.
  void Circula(Connection& c, const std::string& data, const std::string& vendedor) {
    Executar(c, "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes) values ('02', " + data + ", '" +
                    vendedor + "', 1)");
  }
  Lista Vendedores(Connection& c) { return Linhas(c, "select Vendedor from Clie01_Circula order by Vendedor"); }
};

// Only the row dated 05.03.2024 matches the given date, so V00 of the day before stays at the
// store.
TEST_F(ComandoMovimentosBanco, EnviarComDataETipos) {
  Circula(*loja, "'05.03.2024'", "V01");
  Circula(*loja, "'04.03.2024'", "V00");
  EXPECT_EQ(ComandoMovimentos(daLojaParaEcritorio, Opcoes(k05_03_2024, true, {0, 13})), 0);
  EXPECT_EQ(Vendedores(*escritorio), Lista{"V01"});
  EXPECT_TRUE(janela->LogContem("Importado Movimento não programado"));
  EXPECT_TRUE(janela->LogContem("Importado Fundo de caixa"));
  // Without kinds nothing is sent, and the run still succeeds.
  EXPECT_EQ(ComandoMovimentos(daLojaParaEcritorio, Opcoes({}, false, {})), 0);
  EXPECT_EQ(Vendedores(*escritorio), Lista{"V01"});
}

// Without a date, filtering uses the store server's current_date and sends only HOJE. With
// filtering off, the row 400 days old is sent as well, and HOJE is not duplicated.
TEST_F(ComandoMovimentosBanco, DataPadraoEADoServidorDaLoja) {
  Circula(*loja, "current_date", "HOJE");
  Circula(*loja, "current_date - 400", "ANTIGO");
  EXPECT_EQ(ComandoMovimentos(daLojaParaEcritorio, Opcoes({}, true, {13})), 0);
  EXPECT_EQ(Vendedores(*escritorio), Lista{"HOJE"});
  EXPECT_EQ(ComandoMovimentos(daLojaParaEcritorio, Opcoes({}, false, {13})), 0);
  EXPECT_EQ(Vendedores(*escritorio), (Lista{"ANTIGO", "HOJE"}));
}

TEST_F(ComandoMovimentosBanco, ImportarMovimentosRecebeDoEscritorio) {
  Circula(*escritorio, "'05.03.2024'", "V07");
  EXPECT_EQ(ComandoMovimentos(daEscritorioParaLoja, Opcoes(k05_03_2024, true, {13})), 0);
  EXPECT_EQ(Vendedores(*loja), Lista{"V07"});
  // The label text is compared exactly, including the double space.
  EXPECT_EQ(janela->lblMsgUser, "Importando  de movimento foi concluída");
}

// A row the office refuses waits alone, and the log says which row and which column; the refusal
// still counts as a database error, so the command that ran it exits 1.
TEST_F(ComandoMovimentosBanco, LinhaRecusadaPeloEscritorioNomeadaNoLog) {
  // The store column is widened to 30 so that a 19-character value fits there. The office column
  // still holds 10, as the log below reports.
  Executar(*loja, "alter table Clie01_Circula alter VendedorPresenca type varchar(30)");
  Executar(*loja, "insert into Clie01_Circula (Loja, Data, Vendedor, VendedorPresenca, QtClientes) "
                  "values ('02', '05.03.2024', 'V09', 'PRESENTE-O-DIA-TODO', 1)");
  const int errosAntes = ErrosSQLReportados();
  // The refusal shows up as an increase in the count of reported SQL errors.
  EXPECT_EQ(ComandoMovimentos(daLojaParaEcritorio, Opcoes(k05_03_2024, true, {13})), 0);
  EXPECT_GT(ErrosSQLReportados(), errosAntes);
  // The row is named by store, salesman and date, joined with slashes.
  EXPECT_TRUE(janela->LogContem("Circulação de cliente 02/V09/05.03.2024 não enviada: "));
  EXPECT_TRUE(janela->LogContem("Linha recusada: tabela Clie01_Circula, chave Loja='02', Vendedor='V09', "
                                "Data='05.03.2024'; o texto da coluna VendedorPresenca tem 19 caracteres e a coluna "
                                "comporta 10"))
      << janela->logs.back();
  EXPECT_EQ(Vendedores(*escritorio), Lista{});
}

// A stop request ends the run before the next table transfer: nothing more is sent.
TEST_F(ComandoMovimentosBanco, ParadaSolicitadaParaAntesDaProximaTabela) {
  Circula(*loja, "'05.03.2024'", "V01");
  SolicitarEncerramento();
  EXPECT_EQ(ComandoMovimentos(daLojaParaEcritorio, Opcoes(k05_03_2024, true, {13})), 1);
  // The request is cleared right after the run, so that neither the checks below nor later tests
  // stop early.
  LimparSolicitacaoDeEncerramento();
  EXPECT_EQ(Vendedores(*escritorio), Lista{});
  EXPECT_TRUE(janela->LogContem("Parada solicitada: Movimento não programado não foi sincronizado"));
  // No table transfer got as far as logging an import.
  EXPECT_FALSE(janela->LogContem("Importado"));
}

TEST_F(ComandoMovimentosBanco, FalhaDoDriverOuLojaIndefinidaDao1) {
  Circula(*loja, "'05.03.2024'", "V01");
  // This row names Pedi01, so it satisfies the constraint added next. A write of any other Tabela
  // there then fails in the database, and the run exits 1.
  Executar(*escritorio, "insert into Ac_SincronizacaoDeDados (Tabela, ChaveAndValue, Operacao, ReEnviar) "
                        "values ('Pedi01', '02-X', 'E', 'N')");
  Executar(*escritorio, "alter table Ac_SincronizacaoDeDados add constraint CK_SO_PEDIDOS check (Tabela = 'Pedi01')");
  EXPECT_EQ(ComandoMovimentos(daLojaParaEcritorio, Opcoes(k05_03_2024, true, {13})), 1);

  DefinirCodigoLoja("");
  // The logs are cleared so that LogContem sees only the run without a store code.
  janela->logs.clear();
  EXPECT_EQ(ComandoMovimentos(daLojaParaEcritorio, Opcoes(k05_03_2024, true, {13})), 1);
  EXPECT_TRUE(janela->LogContem("Código da loja (LOJA) não definido"));
}

}  // namespace
}  // namespace quib
