/*
 * Builds the four reference-table descriptors once each, as function statics, through one helper.
 * The helper fills only the title, table, selection builder, columns and key. Each public import
 * function hands its descriptor, and a filter built from the date and flag, to ImportarCadastro
 * with the caller's office and store queries. Nothing runs unless the product option is set. The
 * photo descriptor alone adds a slice size in bytes.
 */
#include "sync/cadastros/prod01_referencias.h"

#include "sync/cadastros/sql_origem.h"

namespace quib {

namespace {

// Photo bytes held at a time, source rows and parameter rows together.
constexpr size_t kBytesDeFotoPorFatia = 8 * 1024 * 1024;

// The shape the four share: every row shown, auto-commit, the selection filtered by an addition.
TTabelaCadastro Referencia(std::string titulo, std::string tabela, std::function<std::string(const TFiltro&)> origem,
                           TColunas colunas, std::string chave) {
  // Fields not named here keep the defaults of TTabelaCadastro.
  return {
      .titulo = std::move(titulo),
      .tabela = std::move(tabela),
      .origem = std::move(origem),
      .colunas = std::move(colunas),
      .chaves = std::move(chave),
  };
}

bool Importar(const TTabelaCadastro& t, TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pProd01, TDateTime pData,
              Query& pQryEscritorio, Query& pQryLoja) {
  // A cleared product option makes the step a success that reads nothing.
  if (!pProd01) return true;
  // The filter is built in the order direction, flag, date, which is how the builders read
  // f.direcao, f.soDeHoje and f.data.
  return ImportarCadastro(t, {pDestino, pSoDeHoje, pData}, pQryEscritorio, pQryLoja);
}

}  // namespace

const TTabelaCadastro& CadastroProd01Cor() {
  static const TTabelaCadastro cor = Referencia(
      "Cor(es) dos produto(s)", "Prod01_Cor",
      [](const TFiltro& f) {
        // With the flag, the exists test keeps only colours that a recent product uses, matched on
        // Cod_Cor.
        return SelecaoFiltrada(SqlOrigem.Prod01_Cor, f.soDeHoje,
                               ExisteProdutoRecente(f.direcao, "and (p.Cod_Cor=pc.Cod_Cor)", f.data),
                               "order by pc.Cod_Cor");
      },
      TColunas().Inteiro({"Cod_Cor"}).Texto({"Nome_Cor", "Descr_Abrev", "Pedido_Lote"}), "Cod_Cor");
  return cor;
}

const TTabelaCadastro& CadastroProd01Foto() {
  // Built inside a lambda so that the slice size can be set on the descriptor before it becomes
  // the const static.
  static const TTabelaCadastro foto = [] {
    TTabelaCadastro t = Referencia(
        "Foto(s) dos produto(s)", "Prod01_Foto",
        [](const TFiltro& f) {
          // With the flag, a photo arrives when its own date is on or after the reference date or
          // its product is recent. Both branches sit in one parenthesised "or", so the leading
          // "and" applies to them together.
          return SelecaoFiltrada(SqlOrigem.Prod01_Foto, f.soDeHoje,
                                 " and ( \r\n        (pf.data>=" + DataSQLAspas(f.data) + ") " + "\r\n" +
                                     "      or exists(" +
                                     SqlSelectProd01Codigos(f.direcao, true, "and (p.CodProd=pf.CodProd)", f.data) +
                                     ")" + "\r\n" + "     )" + "\r\n",
                                 "order by pf.CodProd");
        },
        TColunas().Texto({"CodProd"}).Blob({"FOTO"}).DataHora({"DATA"}), "CodProd");
    // This is 8,388,608 bytes per slice. The colour, brand and article descriptors set no slice
    // size.
    t.fatiaEmBytes = kBytesDeFotoPorFatia;
    return t;
  }();
  return foto;
}

const TTabelaCadastro& CadastroProd01Marca() {
  static const TTabelaCadastro marca = Referencia(
      "Marca de produto", "Prod01_Marca",
      [](const TFiltro& f) {
        return SelecaoFiltrada(SqlOrigem.Prod01_Marca, f.soDeHoje,
                               ExisteProdutoRecente(f.direcao, "and (p.Cod_Marca=pm.Cod_Marca)", f.data),
                               "order by pm.Cod_Marca");
      },
      TColunas().Inteiro({"Cod_Marca"}).Texto({"CodForn", "Descr"}), "Cod_Marca");
  return marca;
}

const TTabelaCadastro& CadastroProd01Artigo() {
  static const TTabelaCadastro artigo = Referencia(
      "Artigo de produto", "Prod01_Artigo",
      [](const TFiltro& f) {
        return SelecaoFiltrada(SqlOrigem.Prod01_Artigo, f.soDeHoje,
                               ExisteProdutoRecente(f.direcao, "and (p.cod_artigo=pa.cod_artigo)", f.data),
                               "order by pa.cod_artigo");
      },
      TColunas().Inteiro({"Cod_Artigo"}).Texto({"Descr", "Descr_Abrev", "Pedido_Lote"}), "Cod_Artigo");
  return artigo;
}

bool ImportarProd01Cor(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pProd01, TDateTime pData,
                       Query& pQryEscritorio, Query& pQryLoja) {
  // Each wrapper only picks its descriptor; the option check and the filter are built in Importar.
  return Importar(CadastroProd01Cor(), pDestino, pSoDeHoje, pProd01, pData, pQryEscritorio, pQryLoja);
}

bool ImportarProd01Foto(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pProd01, TDateTime pData,
                        Query& pQryEscritorio, Query& pQryLoja) {
  return Importar(CadastroProd01Foto(), pDestino, pSoDeHoje, pProd01, pData, pQryEscritorio, pQryLoja);
}

bool ImportarProd01Marca(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pProd01, TDateTime pData,
                         Query& pQryEscritorio, Query& pQryLoja) {
  return Importar(CadastroProd01Marca(), pDestino, pSoDeHoje, pProd01, pData, pQryEscritorio, pQryLoja);
}

bool ImportarProd01Artigo(TDestinoAtualizacao pDestino, bool pSoDeHoje, bool pProd01, TDateTime pData,
                          Query& pQryEscritorio, Query& pQryLoja) {
  return Importar(CadastroProd01Artigo(), pDestino, pSoDeHoje, pProd01, pData, pQryEscritorio, pQryLoja);
}

}  // namespace quib
