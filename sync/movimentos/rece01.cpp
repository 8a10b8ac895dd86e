/*
 * Transfers Rece01 receivables from the source query to the target as array upserts. One column
 * table drives two statements, each built once: the full one and one without the Tef columns for
 * employees' receivables. Receber fills a TTransferenciaLinhas with the steps that prepare, bind,
 * execute and record a batch. TransferirLinhas then drives those steps over the open source rows,
 * and the keys go to the ledgers through MarcarSincronizadosRece01. SincronizarRece01 selects by
 * date or by batches of an order list, and SincronizarRece01Funcionarios selects employees'
 * receivables.
 */
#include "sync/movimentos/rece01.h"

#include <algorithm>

#include "db/erros_tratados.h"
#include "db/utilitarios.h"
#include "plataforma/janela.h"
#include "sync/movimentos/convencoes_transferencia.h"
#include "sync/movimentos/mapear_cliente.h"
#include "sync/movimentos/marcar_sincronizado.h"
#include "sync/movimentos/selecoes_movimento.h"
#include "sync/movimentos/transferencia_linhas.h"

namespace quib {

namespace {

// Cliente marks CodClie, which goes through the customer mapping instead of a typed array copy.
enum class TipoColuna { Texto, DataHora, Real, Inteiro, Cliente };

struct ColunaRece01 {
  const char* nome;
  TipoColuna tipo;
  bool tef;  // not in the employees' set
};

constexpr TipoColuna T = TipoColuna::Texto, D = TipoColuna::DataHora, R = TipoColuna::Real,
                     I = TipoColuna::Inteiro;

// The order here is the order of the upsert's column list, and a column's type picks the array
// copier that fills it from the source field of the same name.
const ColunaRece01 kColunas[] = {
    {"Pedido", T, false},       {"Parcela", T, false},     {"Loja", T, false},
    {"CodClie", TipoColuna::Cliente, false},               {"TipoDoc", T, false},
    {"Data", D, false},         {"Dta_Venci", D, false},   {"Dta_Pagto", D, false},
    {"Vl_Devi", R, false},      {"Vl_Desc", R, false},     {"Vl_Acresc", R, false},
    {"Vl_Pago", R, false},      {"Banco", T, false},       {"Documento", T, false},
    {"Pagou", T, false},        {"Cpf", T, false},         {"Obs", T, false},
    {"Venci_Real", D, false},   {"Devi_Real", R, false},   {"AmRefe", T, false},
    {"Receita", T, false},      {"Devolvido", D, false},   {"Spc", D, false},
    {"ContaBancP", T, false},   {"DataAnt", D, false},     {"PedNovo", T, false},
    {"Doc2", T, false},         {"Data10", D, false},      {"Data20", D, false},
    {"Data30", D, false},       {"Retorno10", T, false},   {"Retorno20", T, false},
    {"Retorno30", T, false},    {"TefNomeAdquirente", T, true}, {"TefNomeBandeiraCartao", T, true},
    {"TefNumeroControle", T, true},                        {"Inclusao_Spc", D, false},
    {"Exclusao_Spc", D, false}, {"Pedido_Lote", T, false}, {"Usuario_Incl", I, false},
    {"Usuario_Bx", I, false},
};

// A column set: its statement and its columns by type (CodClie apart: it is mapped).
struct ConjuntoColunas {
  std::string sql;
  ListaNomes textos, datas, reais, inteiros;
};

// With comTef false the three Tef columns are left out of both the upsert and the typed lists;
// CodClie stays in the upsert but is in no typed list.
ConjuntoColunas Montar(bool comTef) {
  ConjuntoColunas c;
  ListaNomes todas;
  for (const auto& col : kColunas) {
    if (col.tef && !comTef) continue;
    todas.push_back(col.nome);
    switch (col.tipo) {
      case TipoColuna::Texto: c.textos.push_back(col.nome); break;
      case TipoColuna::DataHora: c.datas.push_back(col.nome); break;
      case TipoColuna::Real: c.reais.push_back(col.nome); break;
      case TipoColuna::Inteiro: c.inteiros.push_back(col.nome); break;
      case TipoColuna::Cliente: break;
    }
  }
  // The upsert is keyed on Pedido and Parcela.
  c.sql = TextoUpsertParametros("Rece01", todas, "Pedido,Parcela");
  return c;
}

const ConjuntoColunas& Completo() {
  // Built on first use and reused by every later call.
  static const ConjuntoColunas c = Montar(true);
  return c;
}

const ConjuntoColunas& DeFuncionarios() {
  static const ConjuntoColunas c = Montar(false);
  return c;
}

void Preparar(Query& destino, const ConjuntoColunas& colunas, int n) {
  destino.Close();
  destino.SetSQL(colunas.sql);
  // The array size is the batch's row count, and CodClie's parameter type is set to string after
  // the SQL is set, because Vincular fills it by hand.
  destino.SetArraySize(n);
  destino.ParamByName("CodClie").DataType = fb::FieldKind::String;
}

// The source's current row at array position linha; false when its customer cannot be mapped.
bool Vincular(TExecucaoTipo& e, Dataset& origem, const ConjuntoColunas& colunas, int linha) {
  Query& destino = *e.conjunto.QryDestino;
  std::string cliente = origem.FieldByName("CodClie").AsString();
  // The mapping may rewrite cliente; a receivable whose customer cannot be mapped is not bound,
  // and the array copies below are skipped.
  if (!MapearClienteMovimento(e, cliente)) return false;
  // Only a code that is not blank after trimming is bound; otherwise that position of the CodClie
  // parameter is not set here.
  if (!Aparar(cliente).empty()) destino.ParamByName("CodClie").SetString(linha, cliente);
  ArrayDMLStrings(origem, destino, linha, colunas.textos);
  ArrayDMLDateTimes(origem, destino, linha, colunas.datas);
  ArrayDMLFloats(origem, destino, linha, colunas.reais);
  ArrayDMLIntegers(origem, destino, linha, colunas.inteiros);
  return true;
}

std::string Chave(Dataset& origem) {
  // The ledger key is "Pedido;Parcela" built from the fields as read, without the trimming that
  // Unidade applies.
  return origem.FieldByName("Pedido").AsString() + ";" + origem.FieldByName("Parcela").AsString();
}

bool Registrar(const TExecucaoTipo& e, const ListaTextos& chaves) {
  // An empty key list answers true without touching a ledger; otherwise the closure marks the keys
  // on each ledger side that RegistrarNosLedgers passes.
  return chaves.empty() || RegistrarNosLedgers(e, [&](Query& ledger, bool ladoLoja) {
           return MarcarSincronizadosRece01(e.destino, ledger, ladoLoja, chaves);
         }, chaves.size());
}

TUnidadeEnvio Unidade(Dataset& origem) {
  const std::string pedido = Aparar(origem.FieldByName("Pedido").AsString());
  const std::string parcela = Aparar(origem.FieldByName("Parcela").AsString());
  // Order 123 with installment 2 gives the key "123;2" and the label "Conta a receber 123/2",
  // dated by Data without its time.
  return {"Rece01", pedido + ";" + parcela, DataSemHora(origem.FieldByName("Data").AsDateTime()),
          "Conta a receber " + pedido + "/" + parcela, true};
}

// The source's rows as one batch: bound, executed once, committed, recorded in both ledgers.
// A batch the target refuses goes again row by row. porData: a selection by date, where the
// receivables of a refused order wait with it (a list names orders that went).
TTransferenciaLinhas Receber(TExecucaoTipo& e, const ConjuntoColunas& colunas, bool comProgresso, bool porData) {
  Query& destino = *e.conjunto.QryDestino;
  TTransferenciaLinhas t{
      .progresso = comProgresso,
      .unidade = Unidade,
      .array = TEscritaArray{.preparar = [&destino, &colunas](int linhas) { Preparar(destino, colunas, linhas); },
                             .vincular = [&e, &colunas](Dataset& o, int linha) { return Vincular(e, o, colunas, linha); },
                             .tentar = [&destino](int linhas) { return TentarExecutar(destino, linhas); },
                             .executar = [&destino] { return ExecutarQuery(destino, 1); }},
      .registrar = [&e](Query& o, const TLoteLinhas& linhas) { return Registrar(e, ValoresDasLinhas(o, linhas, Chave)); },
  };
  // Only by-date selections wait on their order; with an order list the orders have already gone.
  if (porData) t.espera = [&e](Dataset& o) { return EsperaPeloPedido(e, o); };
  return t;
}

std::string Selecao(const TExecucaoTipo& e, const ListaTextos& pedidos) {
  // The employees-only option is read from the window at each call, so changing the box affects
  // the next selection.
  return SqlSelectRece01(e.destino, e.filtrarPorData, e.tipo, pedidos, e.data,
                         JanelaAtual().controles.cbSicronizarRece01_ApenasDeFuncionarios.checked);
}

}  // namespace

bool SincronizarRece01(TExecucaoTipo& e, const ListaTextos& pedidos) {
  Query& origem = *e.conjunto.QryOrigem2;
  MostrarInicioTabela(e, "");
  // With no list there is one by-date selection of the run's receivables; a transfer that answers
  // false ends the call with false.
  if (pedidos.empty()) {
    if (AbrirSQL(origem, Selecao(e, pedidos), true) && !TransferirLinhas(e, origem, Receber(e, Completo(), false, true)))
      return false;
  } else {
    // For example, 2,500 orders give batches of 1,000, 1,000 and 500 orders, each selected and
    // transferred on its own.
    for (size_t inicio = 0; inicio < pedidos.size(); inicio += kPedidosPorLoteRece01) {
      const ListaTextos lote(pedidos.begin() + inicio,
                             pedidos.begin() + std::min(pedidos.size(), inicio + kPedidosPorLoteRece01));
      // A failed batch answers false at once, leaving the later batches unsent; an empty batch
      // only moves on to the next one.
      switch (AbrirSelecao(origem, Selecao(e, lote), true)) {
        case TResultadoSelecao::Falhou:
          return false;
        case TResultadoSelecao::Vazia:
          break;
        case TResultadoSelecao::ComLinhas:
          if (!TransferirLinhas(e, origem, Receber(e, Completo(), false, false))) return false;
          break;
      }
    }
  }
  // Both queries are closed only after every batch has gone.
  e.conjunto.QryDestino->Close();
  origem.Close();
  return true;
}

bool SincronizarRece01Funcionarios(TExecucaoTipo& e) {
  Query& origem = *e.conjunto.QryOrigem2;
  MostrarInicioTabela(e, "");
  // Employees' receivables use the set without Tef columns, show progress, and wait on their order
  // as any by-date selection does.
  switch (AbrirSelecao(origem, SqlSelectRece01Funcionarios(e.destino, e.filtrarPorData, e.data), true)) {
    case TResultadoSelecao::Falhou: return true;  // logged and counted in the run; the next tables still go
    case TResultadoSelecao::Vazia: return true;
    case TResultadoSelecao::ComLinhas: break;
  }
  if (!TransferirLinhas(e, origem, Receber(e, DeFuncionarios(), true, true))) return false;
  EncerrarTabela(e, origem);
  return true;
}

}  // namespace quib
