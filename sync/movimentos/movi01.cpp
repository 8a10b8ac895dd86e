#include "sync/movimentos/movi01.h"

#include "db/erros_tratados.h"
#include "db/modulos.h"
#include "plataforma/janela.h"
#include "sync/movimentos/convencoes_transferencia.h"
#include "sync/movimentos/selecoes_movimento.h"

namespace quib {

namespace {

constexpr const char* kGradeAusente = "violation of FOREIGN KEY constraint \"FK_MOVI01_3\" on table \"MOVI01\"";

// The item's grid row with zero stock in every store's column.
bool CriarGrade(TExecucaoTipo& e, Dataset& item) {
  TComandoSql comando;
  comando.CampoDoRegistro("CodProd", item);
  comando.CampoDoRegistro("Numero", item);
  for (const auto& coluna : ColunasDeEstoqueDasLojas()) comando.AdicionarCampo(coluna, "0");
  return comando.UpdateOrInsert(*e.conjunto.QryDestino, "Qtda01", "CodProd,Numero");
}

}  // namespace

ListaTextos ColunasDeEstoqueDasLojas() {
  if (LojasCadastradas.empty()) DmLoja().Loja01_RetornaLista();
  ListaTextos colunas;
  for (const auto& codigo : LojasCadastradas) {
    int n = 0;
    if (!TextoEhInteiro(codigo, n) || n < 1 || n > 60) {
      JanelaAtual().AddLog("Loja " + codigo + " sem coluna de estoque em Qtda01 (Loja1 a Loja60)", false);
      continue;
    }
    const std::string coluna = "Loja" + std::to_string(n);
    if (TextoNaLista(colunas, coluna)) {
      JanelaAtual().AddLog("Loja " + codigo + " repete a coluna de estoque " + coluna, false);
      continue;
    }
    colunas.push_back(coluna);
  }
  return colunas;
}

bool InserirMovi01(TExecucaoTipo& e, Dataset& item, bool tentarDeNovo) {
  TComandoSql comando;
  for (const auto& coluna : kColunasMovi01) comando.CampoDoRegistro(coluna, item);
  if (comando.Insert(*e.conjunto.QryDestino, "Movi01")) return true;
  if (!tentarDeNovo || UltimoErroSQL.find(kGradeAusente) == std::string::npos) return false;
  if (!CriarGrade(e, item) || !InserirMovi01(e, item, false)) return false;
  // The refusal stays in the log, but the item is at the target: it is no failure of the run.
  ErroSQLTratado("Grade criada no escritório para " + Aparar(item.FieldByName("CodProd").AsString()) + "/" +
                 Aparar(item.FieldByName("Numero").AsString()) + "; item reenviado");
  return true;
}

bool SincronizarMovi01(TExecucaoTipo& e, TComandosPedido& c, const std::string& pedido) {
  const std::string umPedido = Aparar(pedido);
  if (umPedido.empty()) {
    JanelaAtual().AddLog("Movi01 sem numero de pedido", false);
    return false;
  }
  const std::string titulo = e.label + "[Movi01=" + umPedido + "]";
  MostrarInicioTabela(e, titulo);
  Query& origem = *e.conjunto.QryOrigem2;
  switch (AbrirSelecao(origem, SqlSelectMovi01(umPedido), true)) {
    case TResultadoSelecao::Falhou: return false;
    case TResultadoSelecao::Vazia: return true;  // the target keeps its items
    case TResultadoSelecao::ComLinhas: break;
  }
  c.apagarMovi01->ParamByName("Pedido").AsString(pedido);
  if (!ExecutarQuery(*c.apagarMovi01, 0)) return false;

  Query& inserir = *c.inserirMovi01;
  const int n = origem.RecordCount();
  inserir.SetArraySize(n);
  int linha = 0;
  for (origem.First(); !origem.Eof(); origem.Next(), ++linha) {
    MostrarProgressoLinha(e, titulo, origem);
    ArrayDMLCampos(origem, inserir, linha, kColunasMovi01);
  }
  switch (TentarExecutar(inserir, n)) {
    case TResultadoTentativa::Executada: return true;
    case TResultadoTentativa::Interrompida: return false;  // reported
    case TResultadoTentativa::Recusada: break;
  }
  // The array went whole or not at all: item by item, so the refused item is the one reported,
  // and only a missing grid row is created (an upsert of an existing one would zero its stock).
  for (origem.First(); !origem.Eof(); origem.Next())
    if (!InserirMovi01(e, origem, true)) return false;
  return true;
}

}  // namespace quib
