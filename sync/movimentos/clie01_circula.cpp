#include "sync/movimentos/clie01_circula.h"

#include <memory>
#include <set>

#include "db/utilitarios.h"
#include "sync/movimentos/chaves_sincronizacao.h"
#include "sync/movimentos/convencoes_transferencia.h"
#include "sync/movimentos/marcar_chaves.h"
#include "sync/movimentos/selecoes_movimento.h"
#include "sync/movimentos/transferencia_linhas.h"

namespace quib {

namespace {

const ListaNomes kGrupo = {"Loja", "Vendedor", "Data"};
const ListaNomes kColunas = {"Loja", "Data", "Vendedor", "VendedorPresenca", "QtClientes", "Obs", "Cod_Usr"};

// Rows of one batch: one array execution of each statement, one commit, one ledger mark per side.
constexpr size_t kLinhasPorLote = 250;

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

// Batches in source order. A group seen again starts a new batch: its delete must remove the
// row the earlier one wrote, as when every row went on its own.
std::vector<TLoteLinhas> Dividir(Query& origem) {
  std::vector<TLoteLinhas> lotes;
  std::set<std::string> grupos;
  for (origem.First(); !origem.Eof(); origem.Next()) {
    std::string chave = ChaveSincClie01Circula(true, origem.FieldByName("Loja").AsString(),
                                               origem.FieldByName("Vendedor").AsString(),
                                               origem.FieldByName("Data").AsDateTime());
    if (lotes.empty() || lotes.back().size() == kLinhasPorLote || grupos.count(chave)) {
      lotes.emplace_back();
      grupos.clear();
    }
    lotes.back().push_back(origem.RecNo());
    grupos.insert(std::move(chave));
  }
  return lotes;
}

// Ledger keys of the rows, in both ledgers.
bool Registrar(TExecucaoTipo& e, Query& origem, const TLoteLinhas& linhas) {
  return RegistrarNosLedgers(e, [&](Query& ledger, bool ladoLoja) {
    const ListaTextos chaves = ValoresDasLinhas(origem, linhas, [ladoLoja](Dataset& o) {
      return ChaveSincClie01Circula(ladoLoja, o.FieldByName("Loja").AsString(), o.FieldByName("Vendedor").AsString(),
                                    o.FieldByName("Data").AsDateTime());
    });
    return MarcarSincronizadosChaves(e.destino, ledger, tsClie01Circula, chaves);
  }, linhas.size());
}

// The source's current row as a unit, named by its group.
TUnidadeEnvio Unidade(Dataset& origem) {
  const std::string loja = Aparar(origem.FieldByName("Loja").AsString());
  const std::string vendedor = Aparar(origem.FieldByName("Vendedor").AsString());
  const TDateTime data = origem.FieldByName("Data").AsDateTime();
  return {"Clie01_Circula", loja + ";" + vendedor + ";" + FormatarData(data), DataSemHora(data),
          "Circulação de cliente " + loja + "/" + vendedor + "/" + FormatarData(data), true};
}

// Both arrays in one go; a refusal leaves the transaction to be rolled back. Not reported here:
// the rows then go one by one and the one refused is reported with its own values.
TResultadoTentativa TentarLote(ComandosCirculacao& c, int linhas) {
  try {
    c.apagar->Execute(linhas);
    c.inserir->Execute(linhas);
    return TResultadoTentativa::Executada;
  } catch (const std::exception&) {
    return TResultadoTentativa::Recusada;
  }
}

// The statements are prepared with the first batch, not for an empty selection.
TTransferenciaLinhas Circulacao(TExecucaoTipo& e, std::unique_ptr<ComandosCirculacao>& c) {
  auto comandos = [&e, &c]() -> ComandosCirculacao& {
    if (!c) c = std::make_unique<ComandosCirculacao>(e);
    return *c;
  };
  return {.titulo = e.label,
          .unidade = Unidade,
          .array = TEscritaArray{.preparar = [comandos](int linhas) { comandos().Dimensionar(linhas); },
                                 .vincular =
                                     [comandos](Dataset& o, int linha) {
                                       comandos().Vincular(o, linha);
                                       return true;
                                     },
                                 .tentar = [comandos](int linhas) { return TentarLote(comandos(), linhas); },
                                 .executar =
                                     [comandos] {
                                       return ExecutarQuery(*comandos().apagar, 0) &&
                                              ExecutarQuery(*comandos().inserir, 0);
                                     }},
          .lotes = Dividir,
          .registrar = [&e](Query& o, const TLoteLinhas& linhas) { return Registrar(e, o, linhas); }};
}

}  // namespace

bool SincronizarClie01Circula(TExecucaoTipo& e) {
  std::unique_ptr<ComandosCirculacao> comandos;
  return TransferirSelecao(e, *e.conjunto.QryOrigem1, SqlSelectClie01Circula(e.destino, e.filtrarPorData, e.data),
                           Circulacao(e, comandos));
}

}  // namespace quib
