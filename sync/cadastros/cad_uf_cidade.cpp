// States and cities: chosen by the receive options, not by the only-recent flag.
#include "sync/cadastros/cadastros_gerais.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {

namespace {

// How a state or a city is tied to the rows that refer to it.
struct TLigacao {
  // A reference to the base query text; for LigacaoUf and LigacaoCidade it is the SqlOrigem member
  // itself, not a copy.
  const std::string& base;
  // loja is a whole condition on loja01. cliente and fornecedor start with "and" because they
  // extend the client and supplier selects' own conditions.
  const char *loja, *cliente, *fornecedor;
};

// With UfCidade set, every row passes. Otherwise the condition starts false, (1<>1, and each
// chosen source adds an "or exists" on rows that refer to the state or city. With only Clie01 it
// reads " (1<>1 or exists(select ...))", and with no source nothing passes.
std::string Filtro(const TOpcoesUfCidade& o, const TFiltro& f, const TLigacao& l) {
  if (o.UfCidade) return "(1=1)";
  std::string sql = " (1<>1";
  if (o.Loja01) sql += std::string(" or exists(select l.* from loja01 l where ") + l.loja + ")";
  if (o.Clie01) sql += " or exists(" + SqlSelectClie01(f.direcao, f.soDeHoje, l.cliente, "", f.data) + ")";
  if (o.Forn01) sql += " or exists(" + SqlSelectForn01(f.direcao, f.soDeHoje, l.fornecedor, f.data) + ")";
  return sql + ")";
}

std::string Selecao(const TOpcoesUfCidade& o, const TFiltro& f, const TLigacao& l) {
  return l.base + "\r\n" + "where " + Filtro(o, f, l) + "\r\n";
}

TLigacao LigacaoUf() {
  return {SqlOrigem.Cad_Uf, "l.Cod_Uf=cu.uf_cod_ibge", "and (c.Cod_Uf=cu.uf_cod_ibge)",
          "and (f.Cod_Uf=cu.uf_cod_ibge)"};
}
TLigacao LigacaoCidade() {
  return {SqlOrigem.Cad_Cidade, "l.cod_cida=cc.municipio_cod_ibge", "and (c.cod_cida=cc.municipio_cod_ibge)",
          "and (f.cod_cida=cc.municipio_cod_ibge)"};
}

TTabelaCadastro Lugar(std::string titulo, std::string tabela, TColunas colunas, std::string chaves) {
  return {.titulo = std::move(titulo),
          .tabela = std::move(tabela),
          .colunas = std::move(colunas),
          .chaves = std::move(chaves),
          .exibicao = TExibicao::RegraK(),
          .regime = TRegime::AutoCommit};
}

}  // namespace

std::string SqlSelectCadUf(const TOpcoesUfCidade& pOpcoes, const TFiltro& f) {
  return Selecao(pOpcoes, f, LigacaoUf());
}

std::string SqlSelectCadCidade(const TOpcoesUfCidade& pOpcoes, const TFiltro& f) {
  return Selecao(pOpcoes, f, LigacaoCidade());
}

bool ImportarCadUfCidade(TDestinoAtualizacao pDestino, bool pSoDeHoje, const TOpcoesUfCidade& pOpcoes,
                         Query& pQryEscritorio, Query& pQryLoja, TDateTime pData) {
  // With no option chosen, nothing is read or written, and that counts as success.
  if (!pOpcoes.Alguma()) return true;
  const TFiltro f{pDestino, pSoDeHoje, pData};
  TTabelaCadastro uf = Lugar("Cad. UF", "Cad_Uf", TColunas().Texto({"Uf_Cod_Ibge", "Nome_Estado", "Uf"}),
                             "UF_COD_IBGE");
  // The source captures pOpcoes by reference, so uf and cidade must not be kept past this call.
  uf.origem = [&pOpcoes](const TFiltro& f) { return SqlSelectCadUf(pOpcoes, f); };
  TTabelaCadastro cidade =
      Lugar("Cad. Cidade", "Cad_Cidade", TColunas().Texto({"Municipio_Cod_Ibge", "Uf_Cod_Ibge", "Nome_Municipio"}),
            "MUNICIPIO_COD_IBGE,UF_COD_IBGE");
  cidade.origem = [&pOpcoes](const TFiltro& f) { return SqlSelectCadCidade(pOpcoes, f); };
  // States go first, and && stops there, so cities are imported only when the states succeeded.
  return ImportarCadastro(uf, f, pQryEscritorio, pQryLoja) && ImportarCadastro(cidade, f, pQryEscritorio, pQryLoja);
}

}  // namespace quib
