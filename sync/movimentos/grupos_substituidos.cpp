#include "sync/movimentos/grupos_substituidos.h"

#include <cstdint>
#include <vector>

#include "sync/movimentos/chaves_sincronizacao.h"
#include "sync/movimentos/convencoes_transferencia.h"
#include "sync/movimentos/linhas_grupo.h"
#include "sync/movimentos/selecoes_movimento.h"

namespace quib {

namespace {

// A group's ledger key on the store side and on the office side, and its rows at the source.
struct GrupoEnviado {
  std::string ladoLoja, ladoEscritorio;
  int64_t linhas;
};

struct FormaGrupos {
  std::string (*selecao)(TDestinoAtualizacao, bool, TDateTime);
  const char* cabecaGrupos;  // the distinct groups of the selection, before their row count
  std::string (*apagar)(Dataset& grupo);
  std::string (*chave)(bool ladoLoja, Dataset& grupo);
  unsigned ledger;
  const char* tabela;
  const char* chavesUpsert;
  std::vector<const char*> colunas;
};

const FormaGrupos kMovContas{
    SqlSelectMovContas,
    "select distinct Pedido, ",
    [](Dataset& g) {
      return "delete \r\nfrom Mov_Contas mc \r\nwhere (mc.Pedido =" + TextoSQLAspas(g.FieldByName("Pedido").AsString()) +
             ")";
    },
    [](bool ladoLoja, Dataset& g) { return ChaveSincMovContas(ladoLoja, g.FieldByName("Pedido").AsString()); },
    tsMovContas,
    "Mov_Contas",
    "Pedido,Parcela",
    {"Pedido", "Parcela", "Loja", "CONTA", "DATA", "TIPODOC", "HISTORICO", "TIPO", "VALOR", "PLANO_CONTA",
     "CONCILIADO", "DATA_CONCILIADO", "CHEQUE", "COD_USR"}};

const FormaGrupos kCheq01{
    SqlSelectCheq01,
    "select distinct loja, vendedor, data, ",
    [](Dataset& g) {
      return "delete \r\nfrom Cheq01 c \r\nwhere (c.Loja=" + TextoSQLAspas(g.FieldByName("Loja").AsString()) + ")" +
             "\r\n" + "  and (c.Vendedor=" + TextoSQLAspas(g.FieldByName("Vendedor").AsString()) + ")" + "\r\n" +
             "  and (c.Data=" + DataSQLAspas(g.FieldByName("Data").AsDateTime()) + ")";
    },
    [](bool ladoLoja, Dataset& g) {
      return ChaveSincCheq01(ladoLoja, g.FieldByName("Loja").AsString(), g.FieldByName("Vendedor").AsString(),
                             g.FieldByName("Data").AsDateTime());
    },
    tsCheq01,
    "Cheq01",
    "data, loja, Vendedor, Tipo",
    {"PEDIDO", "CODCLIE", "LOJA", "VENDEDOR", "DONOCHEQ", "BANCO", "DOCUMENTO", "DATA", "DTA_VOLTOU", "DTA_PAGTO",
     "BRUTO", "VL_DEVI", "VL_PAGO", "PAGOU", "TIPO", "OBS"}};

bool Escrever(const FormaGrupos& f, Query& destino, Dataset& origem) {
  TComandoSql comando;
  for (const char* coluna : f.colunas) comando.CampoDoRegistro(coluna, origem);
  return comando.UpdateOrInsert(destino, f.tabela, f.chavesUpsert);
}

// The distinct groups of the selection with the rows each has at the source now: counted before
// the rows are read, so a row added meanwhile leaves the recorded count short and the group goes
// again at the next send.
std::string SqlGrupos(const FormaGrupos& f, const std::string& selecao) {
  return f.cabecaGrupos + ExpressaoLinhasGrupo(f.ledger, "s") + " as Linhas from (\r\n" + selecao + ") s";
}

// Each group's count first, then its key: a group whose key did not make it stays pending.
bool RegistrarGrupos(TExecucaoTipo& e, const FormaGrupos& f, const std::vector<GrupoEnviado>& grupos) {
  const bool contagens = RegistrarNosLedgers(e, [&](Query& ledger, bool ladoLoja) {
    std::vector<LinhasDeGrupo> itens;
    for (const auto& g : grupos) itens.emplace_back(ladoLoja ? g.ladoLoja : g.ladoEscritorio, g.linhas);
    return MarcarLinhasGrupos(e.destino, ledger, f.ledger, itens);
  });
  if (!contagens) return false;
  for (const auto& g : grupos)
    if (!RegistrarChaveNosLedgers(e, f.ledger, [&](bool loja) { return loja ? g.ladoLoja : g.ladoEscritorio; }))
      return false;
  return true;
}

// The deletes and the rows commit together, so a stop never leaves the target without a group;
// every group written is recorded with its row count, so none is selected and rewritten again
// until rows are added to it or taken from it.
bool SubstituirGrupos(TExecucaoTipo& e, const FormaGrupos& f) {
  Query& origem = *e.conjunto.QryOrigem1;
  Query& destino = *e.conjunto.QryDestino;
  const std::string selecao = f.selecao(e.destino, e.filtrarPorData, e.data);
  std::vector<GrupoEnviado> grupos;
  if (AbrirSQL(origem, SqlGrupos(f, selecao), true)) {
    for (origem.First(); !origem.Eof(); origem.Next()) {
      if (!ExecutarSQL(destino, f.apagar(origem))) {
        DesfazerEscrita(e);
        return false;
      }
      grupos.push_back({f.chave(true, origem), f.chave(false, origem), origem.FieldByName("Linhas").AsLargeInt()});
    }
  }
  MostrarInicioTabela(e, e.label);
  if (!AbrirSQL(origem, selecao, true)) {
    DesfazerEscrita(e);  // no rows to put back: the groups stay as they were
    return true;
  }
  for (origem.First(); !origem.Eof(); origem.Next()) {
    MostrarProgressoLinha(e, e.label, origem);
    if (!Escrever(f, destino, origem)) {
      DesfazerEscrita(e);
      return false;
    }
  }
  ConfirmarEscrita(e);
  if (!RegistrarGrupos(e, f, grupos)) return false;
  EncerrarTabela(e, origem);
  return true;
}

}  // namespace

bool SincronizarMovContas(TExecucaoTipo& e) { return SubstituirGrupos(e, kMovContas); }

bool SincronizarCheq01(TExecucaoTipo& e) { return SubstituirGrupos(e, kCheq01); }

}  // namespace quib
