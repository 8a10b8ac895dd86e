#include "sync/movimentos/grupos_substituidos.h"

#include <cstdint>
#include <map>
#include <vector>

#include "db/utilitarios.h"
#include "sync/movimentos/chaves_sincronizacao.h"
#include "sync/movimentos/convencoes_transferencia.h"
#include "sync/movimentos/linhas_grupo.h"
#include "sync/movimentos/selecoes_movimento.h"
#include "sync/movimentos/unidade_envio.h"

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
  const char* nome;  // how the log names a group: "Movimento de conta P1"
  bool feminino;
  std::string (*nomeDoGrupo)(Dataset& grupo);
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
     "CONCILIADO", "DATA_CONCILIADO", "CHEQUE", "COD_USR"},
    "Movimento de conta",
    false,
    [](Dataset& g) { return Aparar(g.FieldByName("Pedido").AsString()); }};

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
     "BRUTO", "VL_DEVI", "VL_PAGO", "PAGOU", "TIPO", "OBS"},
    "Fechamento de caixa",
    false,
    [](Dataset& g) {
      return Aparar(g.FieldByName("Loja").AsString()) + "/" + Aparar(g.FieldByName("Vendedor").AsString()) + "/" +
             FormatarData(g.FieldByName("Data").AsDateTime());
    }};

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
  }, 0);  // the groups' counts: no rows of their own
  if (!contagens) return false;
  for (const auto& g : grupos)
    if (!RegistrarChaveNosLedgers(e, f.ledger, [&](bool loja) { return loja ? g.ladoLoja : g.ladoEscritorio; }))
      return false;
  return true;
}

// A group of the selection: its store-side ledger key and its rows (record numbers).
struct Grupo {
  std::string chave;
  std::vector<int> linhas;
};

// The groups of the source's rows, in the order they first appear.
std::vector<Grupo> Agrupar(const FormaGrupos& f, Query& origem) {
  std::vector<Grupo> grupos;
  std::map<std::string, size_t> indice;
  for (origem.First(); !origem.Eof(); origem.Next()) {
    const std::string chave = f.chave(true, origem);
    const auto [it, novo] = indice.emplace(chave, grupos.size());
    if (novo) grupos.push_back({chave, {}});
    grupos[it->second].linhas.push_back(origem.RecNo());
  }
  return grupos;
}

// The row count of each group by its store-side key, read before the rows.
std::map<std::string, int64_t> ContarGrupos(const FormaGrupos& f, Query& origem, const std::string& selecao) {
  std::map<std::string, int64_t> contagens;
  if (AbrirSQL(origem, SqlGrupos(f, selecao), true))
    for (origem.First(); !origem.Eof(); origem.Next())
      contagens[f.chave(true, origem)] = origem.FieldByName("Linhas").AsLargeInt();
  return contagens;
}

// One group replaced at the target: its delete and its rows commit together, so a failure never
// leaves the target without the group; then it is recorded with its row count.
TEnvioUnidade SubstituirGrupo(TExecucaoTipo& e, const FormaGrupos& f, Query& origem, const Grupo& g,
                              int64_t contagem) {
  Query& destino = *e.conjunto.QryDestino;
  origem.SetRecNo(g.linhas.front());
  const GrupoEnviado enviado{g.chave, f.chave(false, origem), contagem};
  bool escrito = ExecutarSQL(destino, f.apagar(origem));
  for (size_t i = 0; escrito && i < g.linhas.size(); ++i) {
    origem.SetRecNo(g.linhas[i]);
    MostrarProgressoLinha(e, e.label, origem);
    escrito = Escrever(f, destino, origem);
  }
  if (!escrito) {
    DesfazerEscrita(e);
    return FalhaDaEscrita(e);
  }
  ConfirmarEscrita(e);
  return RegistrarGrupos(e, f, {enviado}) ? TEnvioUnidade::Enviada : TEnvioUnidade::Parar;
}

// Each group of the selection is a unit that may wait alone; every group written is recorded
// with its row count, so none is selected and rewritten again until rows are added to it or
// taken from it.
bool SubstituirGrupos(TExecucaoTipo& e, const FormaGrupos& f) {
  Query& origem = *e.conjunto.QryOrigem1;
  const std::string selecao = f.selecao(e.destino, e.filtrarPorData, e.data);
  const std::map<std::string, int64_t> contagens = ContarGrupos(f, origem, selecao);
  MostrarInicioTabela(e, e.label);
  switch (AbrirSelecao(origem, selecao, true)) {
    case TResultadoSelecao::Falhou: return true;  // logged and counted in the run; the next tables still go
    case TResultadoSelecao::Vazia: return true;
    case TResultadoSelecao::ComLinhas: break;
  }
  for (const Grupo& g : Agrupar(f, origem)) {
    origem.SetRecNo(g.linhas.front());
    const TUnidadeEnvio unidade{f.tabela, g.chave, DataSemHora(origem.FieldByName("Data").AsDateTime()),
                                std::string(f.nome) + " " + f.nomeDoGrupo(origem), f.feminino};
    const auto contagem = contagens.find(g.chave);
    const int64_t linhas = contagem != contagens.end() ? contagem->second : static_cast<int64_t>(g.linhas.size());
    if (EnviarUnidade(e, unidade, [&] { return SubstituirGrupo(e, f, origem, g, linhas); }) == TEnvioUnidade::Parar)
      return false;
  }
  EncerrarTabela(e, origem);
  return true;
}

}  // namespace

bool SincronizarMovContas(TExecucaoTipo& e) { return SubstituirGrupos(e, kMovContas); }

bool SincronizarCheq01(TExecucaoTipo& e) { return SubstituirGrupos(e, kCheq01); }

}  // namespace quib
