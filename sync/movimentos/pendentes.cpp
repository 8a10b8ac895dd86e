/*
 * Counts, per date, the rows still waiting to be sent or received for each movement table, into an
 * in-memory table with a Data column and one integer column per name in CamposPendentes.
 * SelecoesPendentes gathers the selections from the movement catalog; ContarPendentes wraps each
 * in a grouped count and adds the counts into that date's row, collecting dateless rows, and
 * orders without a store when sending, into the problems list. TotaisPendentes sums each column
 * over all dates, and SqlLiberarReenvio builds the updates that mark a day's orders and
 * receivables to be sent again.
 */
#include "sync/movimentos/pendentes.h"

#include <cmath>

#include "db/modulos.h"
#include "plataforma/ao_sair.h"
#include "plataforma/janela.h"
#include "sync/movimentos/catalogo_movimentos.h"
#include "plataforma/registro_execucoes.h"
#include "sync/movimentos/chaves_sincronizacao.h"
#include "sync/movimentos/pendentes_problemas.h"
#include "sync/movimentos/selecoes_movimento.h"
#include "sync/movimentos/tipos_movimento.h"

namespace quib {

namespace {

const std::vector<std::string>& CamposComuns() {
  // Column names shared by both directions; their order is the table's column order.
  static const std::vector<std::string> campos = {
      "Pedi01_TipoG", "Pedi01_Tipo1", "Pedi01_Tipo2", "Pedi01_Tipo3", "Pedi01_Tipo5", "Pedi01_Tipo6",
      "Rece01",       "Paga01",       "Movi01",       "Nota01",       "Vales",        "Cheq01"};
  return campos;
}

std::vector<std::string> ComFinais(std::initializer_list<const char*> finais) {
  std::vector<std::string> campos = CamposComuns();
  campos.insert(campos.end(), finais.begin(), finais.end());
  return campos;
}

// Adds the statement's count per date into its field. A failed statement has been shown and
// logged by the toolkit; an empty one adds nothing. Rows without Data go to the problems.
void Contar(Query& consulta, MemTable& tabela, const TSelecaoPendente& selecao, TProblemasPendentes& problemas) {
  // A failed open returns with nothing added and no problems reported.
  if (!AbrirSQL(consulta, SqlContagemPendente(selecao.sql), true)) return;
  bool semData = false;
  for (consulta.First(); !consulta.Eof(); consulta.Next()) {
    // Rows without a date are not counted here; they are reported once the query is closed.
    if (consulta.FieldByName("Data").IsNull()) {
      semData = true;
      continue;
    }
    // Receivables and vouchers carry a time of day: a date is one row whatever the hour.
    const TDateTime data = std::floor(consulta.FieldByName("Data").AsDateTime());
    const int64_t qt = consulta.FieldByName("Qt").AsLargeInt();
    // The date's row is edited when found, otherwise appended with that date.
    if (tabela.Locate("Data", {fb::Cell(data)})) {
      tabela.Edit();
    } else {
      tabela.Append();
      tabela.FieldByName("Data").SetDateTime(data);
    }
    fb::Field f = tabela.FieldByName(selecao.campo);
    // A null cell counts as 0: a count of 3 then one of 2 for the same date leave 5.
    f.SetInteger((f.IsNull() ? 0 : f.AsLargeInt()) + qt);
    tabela.Post();
  }
  consulta.Close();
  // Called after Close, as the problems list runs its own query on the same object.
  if (semData) problemas.SemData(consulta, selecao.tabela, selecao.ledger, selecao.sql);
}

}  // namespace

const std::vector<std::string>& CamposPendentes(TDestinoAtualizacao destino) {
  // Both built once; the same names sit in a different order, which sets each table's columns.
  static const std::vector<std::string> exportar = ComFinais({"Clie01Circula", "MovContas", "Historico_Paga01"});
  static const std::vector<std::string> importar = ComFinais({"MovContas", "Historico_Paga01", "Clie01Circula"});
  return destino == daLojaParaEcritorio ? exportar : importar;
}

MemTable& TabelaPendentes(TDestinoAtualizacao destino) {
  TDmMaster& master = DmMaster();
  MemTable& tabela = destino == daLojaParaEcritorio ? *master.cdsMovimentoExportar : *master.cdsMovimentoImportar;
  // Fields are added only when the table has none; later calls reuse its layout as it stands.
  if (tabela.FieldCount() == 0) {
    tabela.AddField("Data", fb::FieldKind::Date);
    for (const auto& campo : CamposPendentes(destino)) tabela.AddField(campo, fb::FieldKind::Integer);
    tabela.Open();
  }
  return tabela;
}

std::vector<TSelecaoPendente> SelecoesPendentes(TDestinoAtualizacao destino, const Controles& c, TDateTime hoje) {
  std::vector<TSelecaoPendente> s;
  for (const TTipoCatalogo& t : CatalogoMovimentos())
    if (t.pendentes) t.pendentes(t, destino, c, hoje, s);
  return s;
}

std::string SqlContagemPendente(const std::string& selecao) {
  // "select Data, Count(*) as Qt from (<selection>) Group by Data": one row per distinct Data
  // value.
  return "select Data, Count(*) as Qt from (" + selecao + ") Group by Data";
}

bool AtualizarPendentes(TDestinoAtualizacao destino) {
  Connection& loja = DmLoja().FDConnection1;
  Connection& escritorio = DmEscritorio().FDConnection1;
  const bool enviando = destino == daLojaParaEcritorio;
  loja.EnsureConnected();
  escritorio.EnsureConnected();
  // Kept like the transfers' working set: the target is reached before anything is counted.
  auto transacao = CriarTransacao(enviando ? escritorio : loja);
  // Opened on the office when sending, on the store when receiving, and kept while ContarPendentes
  // runs.
  IniciarTransacao(*transacao);
  return ContarPendentes(destino);
}

bool ContarPendentes(TDestinoAtualizacao destino) {
  Controles& c = JanelaAtual().controles;
  const bool enviando = destino == daLojaParaEcritorio;
  Connection& origem = enviando ? DmLoja().FDConnection1 : DmEscritorio().FDConnection1;
  MemTable& tabela = TabelaPendentes(destino);
  // On every way out the table ends on its latest date.
  AoSair aoSair([&tabela] {
    if (tabela.GetState() != fb::Dataset::State::Browse) tabela.Cancel();
    if (tabela.IsEmpty()) return;
    tabela.SortBy("Data");
    tabela.Last();
  });

  origem.EnsureConnected();
  auto consulta = CriarQuery(origem);

  AbrirTabelaVirtual(tabela, true);
  // Hidden first; shown again only when the export table has rows, whatever the direction counted.
  c.PnlExportDados_Dados.visible = false;

  TProblemasPendentes problemas;
  for (const auto& selecao : SelecoesPendentes(destino, c, Hoje())) Contar(*consulta, tabela, selecao, problemas);
  if (enviando) problemas.PedidosSemLoja(*consulta, destino);
  problemas.RegistrarNovos();
  DefinirProblemasPendentes(destino, problemas.Lista());

  if (!TabelaPendentes(daLojaParaEcritorio).IsEmpty()) c.PnlExportDados_Dados.visible = true;
  if (enviando) RegistrarPendentes(TotaisPendentes(destino));  // for the status, which reads no database
  return true;
}

std::map<std::string, long long> TotaisPendentes(TDestinoAtualizacao destino) {
  MemTable& tabela = TabelaPendentes(destino);
  std::map<std::string, long long> totais;
  // Every column starts at 0, so one with no rows still appears in the map.
  for (const auto& campo : CamposPendentes(destino)) totais[campo] = 0;
  for (tabela.First(); !tabela.Eof(); tabela.Next())
    for (const auto& campo : CamposPendentes(destino)) {
      fb::Field f = tabela.FieldByName(campo);
      if (!f.IsNull()) totais[campo] += f.AsLargeInt();
    }
  return totais;
}

std::vector<std::string> SqlLiberarReenvio(TDateTime data) {
  // seguinte is the next day's start, the range's open end.
  const TDateTime dia = std::floor(data);
  const std::string d = DataSQLAspas(dia);
  const std::string seguinte = DataSQLAspas(dia + 1);
  return {
      "update Ac_SincronizacaoDeDados d set ReEnviar='S' where (d.Operacao='E') and (d.Reenviar='N')\r\n"
      "  and (d.Tabela='Pedi01')\r\n"
      "  and (d.ChaveAndValue in (Select p0.Pedido from Pedi01 p0 where P0.Data=" + d + ") )",
      // Receivables are stamped with their time of day: the whole day is taken as a range on the
      // bare column, which its index serves (a cast of the column would read the whole table).
      "update Ac_SincronizacaoDeDados d set ReEnviar='S' where (d.Operacao='E') and (d.Reenviar='N')\r\n"
      "  and (d.Tabela='Rece01')\r\n"
      "  and (d.ChaveAndValue in (Select r0.Pedido||';'||r0.Parcela from Rece01 r0 where r0.Data>=" + d +
          " and r0.Data<" + seguinte + ") )",
  };
}

bool LiberarReenvio(TDateTime data) {
  auto query = CriarQuery(DmLoja().FDConnection1);
  // Stops at the first failing statement; a failure in the second returns false after the first
  // has run.
  for (const auto& sql : SqlLiberarReenvio(data))
    if (!ExecutarSQL(*query, sql)) return false;
  return true;
}

}  // namespace quib
