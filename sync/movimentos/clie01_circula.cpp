#include "sync/movimentos/clie01_circula.h"

#include <memory>
#include <set>

#include "db/utilitarios.h"
#include "sync/movimentos/chaves_sincronizacao.h"
#include "sync/movimentos/convencoes_transferencia.h"
#include "sync/movimentos/marcar_chaves.h"
#include "sync/movimentos/selecoes_movimento.h"
#include "sync/movimentos/unidade_envio.h"

namespace quib {

namespace {

const ListaNomes kGrupo = {"Loja", "Vendedor", "Data"};
const ListaNomes kColunas = {"Loja", "Data", "Vendedor", "VendedorPresenca", "QtClientes", "Obs", "Cod_Usr"};

// Rows of one batch: one array execution of each statement, one commit, one ledger mark per side.
constexpr int kLinhasPorLote = 250;

// The group delete and the insert, prepared once for the run on the target's transaction.
struct ComandosCirculacao {
  explicit ComandosCirculacao(TExecucaoTipo& e)
      : apagar(CriarQuery(e.conjunto.destino, e.conjunto.Transacao.get())),
        inserir(CriarQuery(e.conjunto.destino, e.conjunto.Transacao.get())) {
    apagar->SetSQL("delete \r\nfrom Clie01_Circula cc \r\nwhere (cc.Loja=:Loja)\r\n  and (cc.Vendedor=:Vendedor)\r\n"
                   "  and (cc.Data=:Data)");
    TComandoSql comando;
    comando.AdicionarParametros(kColunas);
    inserir->SetSQL(comando.TextoInsert("Clie01_Circula"));
  }
  void Dimensionar(int linhas) {
    apagar->SetArraySize(linhas);
    inserir->SetArraySize(linhas);
  }
  // The source's current row into row `linha` of both statements.
  void Vincular(Dataset& origem, int linha) {
    ArrayDMLCampos(origem, *apagar, linha, kGrupo);
    ArrayDMLCampos(origem, *inserir, linha, kColunas);
  }
  std::unique_ptr<Query> apagar, inserir;
};

// A batch: `linhas` source rows from `inicio` (0-based), with their ledger keys of each side.
struct Lote {
  int inicio = 0, linhas = 0;
  ListaTextos chavesLoja, chavesEscritorio;
};

// Batches in source order. A group seen again starts a new batch: its delete must remove the
// row the earlier one wrote, as when every row went on its own.
std::vector<Lote> Dividir(Query& origem) {
  std::vector<Lote> lotes;
  std::set<std::string> grupos;
  for (origem.First(); !origem.Eof(); origem.Next()) {
    const std::string loja = origem.FieldByName("Loja").AsString();
    const std::string vendedor = origem.FieldByName("Vendedor").AsString();
    const TDateTime data = origem.FieldByName("Data").AsDateTime();
    std::string chave = ChaveSincClie01Circula(true, loja, vendedor, data);
    if (lotes.empty() || lotes.back().linhas == kLinhasPorLote || grupos.count(chave)) {
      lotes.push_back({origem.RecNo() - 1, 0, {}, {}});
      grupos.clear();
    }
    Lote& lote = lotes.back();
    ++lote.linhas;
    lote.chavesEscritorio.push_back(ChaveSincClie01Circula(false, loja, vendedor, data));
    lote.chavesLoja.push_back(chave);
    grupos.insert(std::move(chave));
  }
  return lotes;
}

// Ledger keys of rows [de, ate) of the batch, in both ledgers.
bool Registrar(TExecucaoTipo& e, const Lote& lote, int de, int ate) {
  return RegistrarNosLedgers(e, [&](Query& ledger, bool ladoLoja) {
    const ListaTextos& todas = ladoLoja ? lote.chavesLoja : lote.chavesEscritorio;
    return MarcarSincronizadosChaves(e.destino, ledger, tsClie01Circula,
                                     ListaTextos(todas.begin() + de, todas.begin() + ate));
  });
}

// The source's current row as a unit, named by its group.
TUnidadeEnvio Unidade(Dataset& origem) {
  const std::string loja = Aparar(origem.FieldByName("Loja").AsString());
  const std::string vendedor = Aparar(origem.FieldByName("Vendedor").AsString());
  const TDateTime data = origem.FieldByName("Data").AsDateTime();
  return {"Clie01_Circula", loja + ";" + vendedor + ";" + FormatarData(data), DataSemHora(data),
          "Circulação de cliente " + loja + "/" + vendedor + "/" + FormatarData(data), true};
}

// Both arrays in one go; false leaves the transaction to be rolled back. Not reported here: the
// rows then go one by one and the one refused is reported with its own values.
bool TentarLote(ComandosCirculacao& c, int linhas) {
  try {
    c.apagar->Execute(linhas);
    c.inserir->Execute(linhas);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// After a refused batch: each row a unit that may wait alone, committed and recorded on its own.
bool EnviarUmAUm(TExecucaoTipo& e, ComandosCirculacao& c, Query& origem, const Lote& lote) {
  c.Dimensionar(1);
  for (int i = 0; i < lote.linhas; ++i) {
    origem.SetRecNo(lote.inicio + i + 1);
    const TEnvioUnidade r = EnviarUnidade(e, Unidade(origem), [&] {
      c.Vincular(origem, 0);
      if (!ExecutarQuery(*c.apagar, 0) || !ExecutarQuery(*c.inserir, 0)) {
        DesfazerEscrita(e);
        return FalhaDaEscrita(e);
      }
      ConfirmarEscrita(e);
      return Registrar(e, lote, i, i + 1) ? TEnvioUnidade::Enviada : TEnvioUnidade::Parar;
    });
    if (r == TEnvioUnidade::Parar) return false;
  }
  return true;
}

bool EnviarLote(TExecucaoTipo& e, ComandosCirculacao& c, Query& origem, const Lote& lote) {
  c.Dimensionar(lote.linhas);
  origem.SetRecNo(lote.inicio + 1);
  for (int i = 0; i < lote.linhas; ++i, origem.Next()) {
    MostrarProgressoLinha(e, e.label, origem);
    c.Vincular(origem, i);
  }
  if (!TentarLote(c, lote.linhas)) {
    DesfazerEscrita(e);
    return EnviarUmAUm(e, c, origem, lote);
  }
  ConfirmarEscrita(e);
  if (!Registrar(e, lote, 0, lote.linhas)) return false;
  if (e.destino == daLojaParaEcritorio)
    for (int i = 0; i < lote.linhas; ++i) {
      origem.SetRecNo(lote.inicio + i + 1);
      UnidadeEnviada(Unidade(origem));
    }
  return true;
}

}  // namespace

bool SincronizarClie01Circula(TExecucaoTipo& e) {
  Query& origem = *e.conjunto.QryOrigem1;
  MostrarInicioTabela(e, e.label);
  if (!AbrirSQL(origem, SqlSelectClie01Circula(e.destino, e.filtrarPorData, e.data), true)) return true;
  ComandosCirculacao comandos(e);
  for (const Lote& lote : Dividir(origem))
    if (!EnviarLote(e, comandos, origem, lote)) return false;
  EncerrarTabela(e, origem);
  return true;
}

}  // namespace quib
