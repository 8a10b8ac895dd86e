// One code batch of the stock grid, then its barcodes.
#include <set>
#include <utility>

#include "db/modulos.h"
#include "plataforma/janela.h"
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

}  // namespace

bool ImportarGradeProd01(TDestinoAtualizacao pDestino, bool, bool, TDateTime, bool, bool pDev01ApagarCodBarras,
                         const ListaTextos& pCodigos, const std::string& pTitulo) {
  auto origem = CriarQuery(DmEscritorio().FDConnection1);
  TTransacaoDoPasso passo(DmLoja().FDConnection1);
  Janela& janela = JanelaAtual();
  const std::string t = pTitulo + " Grade ";
  janela.InicializarBarrasdePrograsso(true, t + " [ ABRIR ]", -1, 100);

  if (AbrirSelecao(*origem, SqlSelectQtda01(pCodigos), true) == TResultadoSelecao::ComLinhas) {
    janela.DefinirTituloProgresso(t + "[Estoque]");  // the same text for every row: set once
    if (!passo.Concluir(GravarEmLote(CadastroQtda01(), pDestino, *origem, passo.Destino()))) return false;
    origem->Close();
    passo.Destino().Close();
  }

  if (AbrirSelecao(*origem, SqlSelectDevi01(pCodigos), true) != TResultadoSelecao::ComLinhas) return true;
  Query& destino = passo.Destino();
  destino.SetSQL(kUpsertDevi01);
  const int total = origem->RecordCount();
  destino.SetArraySize(total);
  janela.DefinirTituloProgresso(t + "[Codigo de Barras]");
  const TColunas colunas = TColunas().Texto({"CodProd", "CodClie", "Defeito"});
  TVinculoLote vinculo(*origem, destino, colunas);  // Entrega stays null
  auto apagar = passo.NovaQuery();
  std::set<std::pair<std::string, std::string>> posicoesLimpas;
  int linha = 0;
  for (origem->First(); !origem->Eof(); origem->Next()) {
    if (pDev01ApagarCodBarras) {
      std::string codProd = CampoComoTexto(*origem, "CodProd"), codClie = CampoComoTexto(*origem, "CodClie");
      if (posicoesLimpas.emplace(codProd, codClie).second &&
          !ExecutarSQL(*apagar, "delete from Devi01\r\nWhere (CodProd = " + TextoSQLAspas(codProd) +
                                    ") And (CodClie = " + TextoSQLAspas(codClie) + ")"))
        return passo.Concluir(false);
    }
    vinculo.Vincular(linha++);
  }
  const bool ok = ExecutarQuery(destino, total);
  destino.SetArraySize(1);
  return passo.Concluir(ok);
}

}  // namespace quib
