// One code batch of the own store's prices: the office's rows upserted, the rest deleted.
#include <algorithm>
#include <memory>
#include <set>

#include "db/loja_atual.h"
#include "db/modulos.h"
#include "plataforma/abortar.h"
#include "plataforma/janela.h"
#include "sync/cadastros/prod01.h"

namespace quib {

namespace {

const char* kUpsert =
    "update or insert into Prod01_LojaPreco (CodProd,Loja,Venda,Promocao,PromocaoIni,PromocaoFim,Data_Cad,Cod_Usr) "
    "\r\nvalues (:CodProd,:Loja,:Venda,:Promocao,:PromocaoIni,:PromocaoFim,:Data_Cad,:Cod_Usr )\r\nMatching "
    "(CodProd, Loja)";

const TColunas& Colunas() {
  static const TColunas colunas = TColunas()
                                      .Texto({"CodProd", "Loja"})
                                      .Flutuante({"Venda", "Promocao"})
                                      .DataHora({"PromocaoIni", "PromocaoFim", "Data_Cad"})
                                      .Inteiro({"Cod_Usr"});
  return colunas;
}

// A row that cannot be copied ends the whole receive without a further message.
[[noreturn]] void AbortarPelaLinha(Dataset& origem, const std::exception& e) {
  std::string codigo;
  try {
    codigo = CampoComoTexto(origem, "CodProd");
  } catch (const std::exception&) {
  }
  JanelaAtual().SetMemo2("Erro: não importado \"Preço por loja\" para o produto de código " + codigo);
  JanelaAtual().AddLog(e.what(), true);
  throw Abortar();
}

}  // namespace

bool ImportarProd01LojaPreco(TDestinoAtualizacao, bool, bool, TDateTime, const ListaTextos& pCodigos,
                             const std::string& pTitulo, const TPosicaoLote& pPosicao) {
  auto origem = CriarQuery(DmEscritorio().FDConnection1);
  TTransacaoDoPasso passo(DmLoja().FDConnection1);
  const std::string t = pTitulo + " Preco por loja";
  // Codes compare without case, as the office may write them otherwise.
  std::set<std::string> naoEncontrados;
  for (const auto& codigo : pCodigos) naoEncontrados.insert(Maiusculas(codigo));
  MostrarFaseDoLote(t + " [ ABRIR ]", pPosicao);

  const TResultadoSelecao selecao = AbrirSelecao(*origem, SqlSelectProd01LojaPreco(pCodigos), true);
  if (selecao == TResultadoSelecao::Falhou) return passo.Concluir(false);  // not an empty office: keep all
  if (selecao == TResultadoSelecao::ComLinhas) {
    Query& destino = passo.Destino();
    destino.SetSQL(kUpsert);
    const int total = origem->RecordCount();
    destino.SetArraySize(total);
    const TExibicao exibicao = TExibicao::RegraK();  // a repaint per row would cost more than the row
    std::unique_ptr<TVinculoLote> vinculo;
    int linha = 1;
    for (origem->First(); !origem->Eof(); origem->Next(), ++linha) {
      // At most one own-store price per product: the row stays within the batch's products.
      if (exibicao.Mostrar(linha, total)) MostrarFaseDoLote(t, {std::min(pPosicao.antes + linha - 1, pPosicao.total), pPosicao.total});
      try {
        naoEncontrados.erase(Maiusculas(CampoComoTexto(*origem, "CodProd")));
        if (!vinculo) vinculo = std::make_unique<TVinculoLote>(*origem, destino, Colunas());
        vinculo->Vincular(linha - 1);
      } catch (const Abortar&) {
        throw;
      } catch (const std::exception& e) {
        AbortarPelaLinha(*origem, e);
      }
    }
    const bool ok = ExecutarSaltandoRecusadas(destino, total).concluido;
    destino.SetArraySize(1);
    if (!ok) return passo.Concluir(false);
  }

  if (!naoEncontrados.empty()) {
    ListaTextos codigos;
    for (const auto& codigo : pCodigos)
      if (naoEncontrados.count(Maiusculas(codigo))) codigos.push_back(codigo);
    auto apagar = passo.NovaQuery();
    if (!ExecutarSQL(*apagar, "delete  \r\nfrom Prod01_LojaPreco Plp\r\nwhere (Plp.CodProd in (" + CodigosSQL(codigos) +
                                  ")) " + "\r\n" + "  and (Plp.Loja=" + TextoSQLAspas(CodigoLoja()) + ")"))
      return passo.Concluir(false);
  }
  return passo.Concluir(true);
}

}  // namespace quib
