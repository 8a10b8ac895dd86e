// One code batch of the stock grid, then its barcodes.
#include <set>
#include <utility>

#include "db/modulos.h"
#include "sync/cadastros/prod01.h"

namespace quib {

namespace {

const char* kUpsertDevi01 =
    "Update OR Insert Into Devi01 \r\n       (CodProd, CodClie, Defeito, Entrega)\r\nValues (:CodProd, :CodClie, "
    ":Defeito, :Entrega)\r\nMatching (Defeito)";

// The grid: the position, then one stock column per store of the list.
TTabelaCadastro CadastroQtda01() {
  TTabelaCadastro t{.tabela = "Qtda01", .chaves = "CodProd,Numero", .exibicao = TExibicao::Nenhuma()};
  t.colunas.Texto({"CodProd", "Numero", "CodBarra"});
  for (int n : LojasDaGrade(LojasCadastradas)) t.colunas.Flutuante({"Loja" + std::to_string(n)});
  return t;
}

// The store's barcodes of the batch's grid positions go before the office's are written: one
// prepared delete run over every position.
bool ApagarCodigosDasPosicoes(TTransacaoDoPasso& passo, const std::set<std::pair<std::string, std::string>>& posicoes) {
  if (posicoes.empty()) return true;
  auto apagar = passo.NovaQuery();
  apagar->SetSQL("delete from Devi01\r\nWhere (CodProd = :CodProd) And (CodClie = :CodClie)");
  const int n = static_cast<int>(posicoes.size());
  apagar->SetArraySize(n);
  int i = 0;
  for (const auto& [codProd, codClie] : posicoes) {
    apagar->ParamByName("CodProd").SetString(i, codProd);
    apagar->ParamByName("CodClie").SetString(i++, codClie);
  }
  return ExecutarQuery(*apagar, n);
}

}  // namespace

bool ImportarGradeProd01(TDestinoAtualizacao pDestino, bool, bool, TDateTime, bool, bool pDev01ApagarCodBarras,
                         const ListaTextos& pCodigos, const std::string& pTitulo, const TPosicaoLote& pPosicao) {
  auto origem = CriarQuery(DmEscritorio().FDConnection1);
  TTransacaoDoPasso passo(DmLoja().FDConnection1);
  const std::string t = pTitulo + " Grade ";
  MostrarFaseDoLote(t + " [ ABRIR ]", pPosicao);

  if (AbrirSelecao(*origem, SqlSelectQtda01(pCodigos), true) == TResultadoSelecao::ComLinhas) {
    MostrarFaseDoLote(t + "[Estoque]", pPosicao);  // the same for every row: shown once
    if (!passo.Concluir(GravarEmLote(CadastroQtda01(), pDestino, *origem, passo.Destino()))) return false;
    origem->Close();
    passo.Destino().Close();
  }

  if (AbrirSelecao(*origem, SqlSelectDevi01(pCodigos), true) != TResultadoSelecao::ComLinhas) return true;
  Query& destino = passo.Destino();
  destino.SetSQL(kUpsertDevi01);
  const int total = origem->RecordCount();
  destino.SetArraySize(total);
  MostrarFaseDoLote(t + "[Codigo de Barras]", pPosicao);
  const TColunas colunas = TColunas().Texto({"CodProd", "CodClie", "Defeito"});
  TVinculoLote vinculo(*origem, destino, colunas);  // Entrega stays null
  std::set<std::pair<std::string, std::string>> posicoes;  // in the batch, each deleted once
  int linha = 0;
  for (origem->First(); !origem->Eof(); origem->Next()) {
    if (pDev01ApagarCodBarras) posicoes.emplace(CampoComoTexto(*origem, "CodProd"), CampoComoTexto(*origem, "CodClie"));
    vinculo.Vincular(linha++);
  }
  if (pDev01ApagarCodBarras && !ApagarCodigosDasPosicoes(passo, posicoes)) return passo.Concluir(false);
  const bool ok = ExecutarSaltandoRecusadas(destino, total).concluido;
  destino.SetArraySize(1);
  return passo.Concluir(ok);
}

}  // namespace quib
