// The product step: products in one transaction, then per code batch the grid, barcodes and
// prices, then the audit rows of the last five days.
#include "sync/cadastros/prod01.h"

#include <algorithm>

#include "db/modulos.h"
#include "plataforma/janela.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {

namespace {

const std::string kTituloProd01 = "Produto";
const std::string kTituloAuditoria = "Ad. Produto";
const TExibicao kExibicao = TExibicao::Cada(22);

const TColunas& ColunasAdGeralTexto() {
  static const TColunas colunas = TColunas()
                                      .Texto({"End_Mac", "Versao"})
                                      .DataHora({"Data"})
                                      .Texto({"Operacao", "Nome_Tabela", "Nome_ChaveAndValue", "Nome_Campo",
                                              "Valor_Anterior", "Valor_Novo"})
                                      .Inteiro({"Cod_Usr"});
  return colunas;
}

// Binds the open source row by row and executes every `bloco` rows, so the parameter rows held
// at once stay bounded; all blocks are in the caller's transaction. `aoVincular` sees each row;
// `recusadas` gets the source rows (from 0) that the store refused.
template <typename AoVincular>
bool GravarEmBlocos(Dataset& origem, Query& destino, const TColunas& colunas, TDestinoAtualizacao pDestino,
                    const std::string& titulo, int bloco, AoVincular aoVincular, std::vector<int>& recusadas) {
  const int total = origem.RecordCount();
  destino.SetArraySize(std::min(total, bloco));
  TVinculoLote vinculo(origem, destino, colunas);
  int linha = 1, noBloco = 0;
  for (origem.First(); !origem.Eof(); origem.Next(), ++linha) {
    if (kExibicao.Mostrar(linha, total)) MostrarPosicao(pDestino, titulo, linha, total);
    vinculo.Vincular(noBloco++);
    aoVincular(origem);
    if (noBloco == bloco || linha == total) {
      const TResultadoLote r = ExecutarSaltandoRecusadas(destino, noBloco);
      for (int i : r.recusadas) recusadas.push_back(linha - noBloco + i);
      destino.SetArraySize(std::min(total - linha, bloco));  // all rows null again
      if (!r.concluido) return false;
      noBloco = 0;
    }
  }
  destino.SetArraySize(1);
  return true;
}

// The codes written, in order, in batches of kCodigosPorLote.
std::vector<ListaTextos> LotesDeCodigos(const ListaTextos& codigos, const std::vector<int>& recusadas) {
  std::vector<ListaTextos> lotes;
  size_t r = 0;
  for (size_t i = 0; i < codigos.size(); ++i) {
    if (r < recusadas.size() && recusadas[r] == static_cast<int>(i)) {
      ++r;
      continue;  // the product is not in the store: nothing of it to receive
    }
    if (lotes.empty() || lotes.back().size() == kCodigosPorLote) lotes.emplace_back();
    lotes.back().push_back(codigos[i]);
  }
  return lotes;
}

// Grid and barcodes of every batch, then the prices of every batch; the first failure stops.
// Each batch shows how many of the pass's products the batches before it covered.
bool ImportarLotes(TDestinoAtualizacao pDestino, bool pSoDeHoje, TDateTime pData, bool pQtda01,
                   bool pDev01ApagarCodBarras, const std::vector<ListaTextos>& lotes) {
  const std::string titulo = TextoAcaoProgresso(pDestino, true) + kTituloProd01 + " [...]";
  TPosicaoLote posicao;
  for (const auto& lote : lotes) posicao.total += static_cast<int>(lote.size());
  for (const bool precos : {false, true}) {
    posicao.antes = 0;
    for (const auto& lote : lotes) {
      MostrarFaseDoLote(titulo, posicao);
      const bool ok = precos ? ImportarProd01LojaPreco(pDestino, pSoDeHoje, true, pData, lote, titulo, posicao)
                             : ImportarGradeProd01(pDestino, pSoDeHoje, true, pData, pQtda01, pDev01ApagarCodBarras,
                                                   lote, titulo, posicao);
      if (!ok) return false;
      posicao.antes += static_cast<int>(lote.size());
    }
  }
  return true;
}

// Store codes that cannot name a stock column are said once per receive.
void AvisarLojasSemColuna() {
  for (const auto& loja : LojasCadastradas) {
    int n = 0;
    if (TextoEhInteiro(loja, n) && (n < 1 || n > 60))
      JanelaAtual().AddLog("Estoque da loja " + loja + " ignorado: o código está fora de 1 a 60", false);
  }
}

// The office's product audit rows of the last five days replace the store's, in the step's
// transaction: delete and insert go together.
bool ImportarAdGeralTexto(TDestinoAtualizacao pDestino, Query& origem, TTransacaoDoPasso& passo) {
  if (AbrirSelecao(origem, SqlSelectAdGeralTexto(pDestino, true, "", Hoje() - 5), true) !=
      TResultadoSelecao::ComLinhas)
    return true;
  auto apagar = passo.NovaQuery();
  if (!ExecutarSQL(*apagar,
                   "delete\r\nfrom ad_geral_texto agt\r\nwhere (1=1)\r\n  and ( upper(agt.Nome_Tabela) in ('PROD01', "
                   "'PROD01_LOJAPRECO', 'PROD01_PROMO', 'PROD01_PROMODESC') )"))
    return passo.Concluir(false);
  Query& destino = passo.Destino();
  destino.SetSQL(TextoInsertLote("Ad_Geral_Texto", ColunasAdGeralTexto()));
  std::vector<int> recusadas;
  if (!passo.Concluir(GravarEmBlocos(origem, destino, ColunasAdGeralTexto(), pDestino, kTituloAuditoria,
                                     origem.RecordCount(), [](Dataset&) {}, recusadas)))
    return false;
  origem.Close();
  OcultarContador();
  RegistrarImportado(kTituloAuditoria);
  return true;
}

}  // namespace

void MostrarFaseDoLote(const std::string& pTitulo, const TPosicaoLote& pPosicao) {
  if (pPosicao.total > 0)
    JanelaAtual().InicializarBarrasdePrograsso(true, pTitulo, pPosicao.antes, pPosicao.total);
  else
    JanelaAtual().InicializarBarrasdePrograsso(true, pTitulo, -1, 100);
}

bool ImportarProd01(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pProd01, TDateTime pData, bool pQtda01,
                    bool pDev01ApagarCodBarras) {
  if (!pProd01) return true;
  auto origem = CriarQuery(DmEscritorio().FDConnection1);
  TTransacaoDoPasso passo(DmLoja().FDConnection1);
  MostrarAbrir(pDestino, kTituloProd01);

  if (AbrirSelecao(*origem, SqlSelectProd01(pDestino, pSoDeHoje, "", pData), true) ==
      TResultadoSelecao::ComLinhas) {
    ListaTextos codigos;
    std::vector<int> recusadas;
    Query& destino = passo.Destino();
    destino.SetSQL(TextoUpsertLote("Prod01", ColunasProd01(), "CodProd"));
    const int campoCodigo = origem->FieldByName("CodProd").Index();
    const bool gravou = GravarEmBlocos(
        *origem, destino, ColunasProd01(), pDestino, kTituloProd01, kCodigosPorLote,
        [&](Dataset& linha) { codigos.push_back(linha.Fields(campoCodigo).AsString()); }, recusadas);
    if (!passo.Concluir(gravou)) return false;
    destino.Close();
    AvisarLojasSemColuna();
    if (!ImportarLotes(pDestino, pSoDeHoje, pData, pQtda01, pDev01ApagarCodBarras, LotesDeCodigos(codigos, recusadas)))
      return false;
    origem->Close();
    OcultarContador();
    RegistrarImportado(kTituloProd01);
  }
  return ImportarAdGeralTexto(pDestino, *origem, passo);
}

}  // namespace quib
