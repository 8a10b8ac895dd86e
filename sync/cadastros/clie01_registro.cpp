// One customer written at the target: matched by document or code, renumbered on a receive,
// then every column overwritten.
#include <vector>

#include "db/utilitarios.h"
#include "sync/cadastros/clie01.h"
#include "sync/cadastros/importacao_tabela.h"

namespace quib {

namespace {

// Built once, on the first call, by the lambda below. CodClie is not in the list, because
// TextoGravarClie01 adds it with the target code.
const std::vector<std::string>& ColunasClie01() {
  static const std::vector<std::string> colunas = [] {
    std::vector<std::string> c = {
      "NOME", "CGC", "INSCR", "ENDE", "BAIRRO", "COD_CIDA", "COD_UF", "CIDA", "UF", "CEP", "FANTASIA", "SIGLA",
      "CPF", "REPRES", "FONER", "FAX", "CODAREA", "PRE_ULTIMA", "NASC", "SEXO", "CIVIL", "TELEAVAL", "AVAL",
      "DATA_CAD", "BANCOCLI", "CONTACLI", "GERENTE", "FONE_GER", "FONE_RESP", "RESPCLI", "CPFCLI",
      "FONE_R_CLI", "CAIXAP", "CODACES", "VENDEDOR", "PE", "MANEQUIM", "NOMETRAB", "TEMPOTRAB", "CARGOTRAB",
      "SALARIO", "ENDETRAB", "BAIRROTRAB", "CIDATRAB", "UFTRAB", "CEPTRAB", "TELETRAB", "NOMEAVAL", "HOBBY",
      "INDENTAVAL", "LIBERADO", "DATALIBER", "LIMITE", "DESCVENDA", "FRETEPORCONTA", "ENDEAVAL", "BAIRROAVAL",
      "CIDADEAVAL", "FONEAVAL", "CEPAVAL", "APELIDO", "OBSPARENTE", "OBSTRABAL", "RESIDENCIA", "RAMAL",
      "TEMPOT", "DESDE", "NOMEFISICO", "CODGCLI", "DOCCLIE", "GANCHO", "IDENT", "ABERTURA", "COMPRADOR",
      "SALDO", "CEPP", "EMAIL", "RESPON", "RESPON2", "FONE_RESP2", "CONTATO", "CONTATO2", "CONTATO3", "NOME2",
      "NOME3", "NOMEP", "ENDP", "REGIAO", "TELE", "TELE2", "TELE3", "TELEP", "UF2", "UF3", "CIDA2", "CIDA3",
      "BAIRRO2", "BAIRRO3", "ENDE2", "ENDE3", "FIRMA1", "FIRMA2", "FIRMA3", "COMPRA1", "COMPRA2", "COMPRA3",
      "COMPRA4", "COMPRA5", "PARENTE1", "PARENTE2", "PARENTE3", "PARENTE4", "PARENTE5", "DPAR1", "DPAR2",
      "DPAR3", "DPAR4", "DPAR5", "PAR1", "PAR2", "SERASA1", "SERASA2", "CPF2", "CPF3", "IDENT2", "IDENT3",
      "SEXO3", "SEXO2", "NASC3", "NASC2", "CIVIL3", "CIVIL2", "FIRMA4", "FIRMA5", "FIRMA6", "FONE1", "FONE2",
      "FONE3", "FONE4", "FONE5", "FONE6", "TMARK1", "TMARK2",
    };
    // The numbered series are appended after the named columns, in this order: VALOR, then ULTIMA
    // alone, then the ULTIMA, DATA and OBS series.
    for (const auto& serie : {Serie("VALOR", 1, 9), std::vector<std::string>{"ULTIMA"}, Serie("ULTIMA", 1, 9),
                              Serie("DATA", 1, 9), Serie("OBS", 1, 9)})
      c.insert(c.end(), serie.begin(), serie.end());
    // Each name of the OBS series from 1 to 8 gets VIRNO appended.
    for (const auto& obs : Serie("OBS", 1, 8)) c.push_back(obs + "VIRNO");
    return c;
  }();
  return colunas;
}

// "Cliente 000050 (Ana) não recebido" for the log.
std::string ClienteNao(TDestinoAtualizacao pDestino, Dataset& pOrigem) {
  return "Cliente " + pOrigem.FieldByName("CodClie").AsString() + " (" + Aparar(pOrigem.FieldByName("Nome").AsString()) +
         ") não " + (pDestino == daEscritorioParaLoja ? "recebido" : "enviado");
}

// A fresh code for a customer of the target; when none fits CodClie, the source customer is
// refused with the reason.
TEscrita CodigoNovo(TDestinoAtualizacao pDestino, Dataset& pOrigem, Query& destino, const std::string& motivo,
                    std::string& pCodigo) {
  // On AlemDoLimite, pCodigo holds the code that would not fit, and it is named in the log line. A
  // send passes an empty motivo, so the line gives only the limit text.
  switch (NovoCodigoCliente(pDestino, destino, pCodigo)) {
    case TCodigoNovo::Obtido: return TEscrita::Gravada;
    case TCodigoNovo::Falhou: return TEscrita::Falhou;
    case TCodigoNovo::AlemDoLimite: break;
  }
  ReportarLinhaRecusada(ClienteNao(pDestino, pOrigem) + ": " + motivo + TextoLimiteCodigoCliente(pDestino, pCodigo));
  return TEscrita::Recusada;
}

// A receive moves a store customer that holds the office's code out of its way.
TEscrita LiberarCodigo(Dataset& pOrigem, Query& destino, const std::string& pCodigo) {
  // If no target customer holds the code, there is nothing to move.
  switch (CodigoClienteExiste(destino, pCodigo)) {
    case TResultadoSelecao::Falhou: return TEscrita::Falhou;
    case TResultadoSelecao::Vazia: return TEscrita::Gravada;
    case TResultadoSelecao::ComLinhas: break;
  }
  std::string novo;
  // The code is always drawn in the receive's format, since only a receive frees a code.
  const TEscrita e = CodigoNovo(daEscritorioParaLoja, pOrigem, destino,
                                "o cliente da loja com o código " + pCodigo + " precisa de um código novo e ", novo);
  return e == TEscrita::Gravada ? MudarCodigoCliente(destino, pCodigo, novo) : e;
}

}  // namespace

// The codes are compared as text, so zero-padded codes of one length sort by number. For example,
// with found codes 000120 and 000050 and a source code of 000077, the result is 000050; if 000120
// were the source code, it would be returned at once. With no rows, the result is empty.
std::string EscolherClienteCorrespondente(Dataset& pEncontrados, const std::string& pCodOrigem) {
  std::string escolhido;
  for (pEncontrados.First(); !pEncontrados.Eof(); pEncontrados.Next()) {
    const std::string codigo = pEncontrados.FieldByName("CodClie").AsString();
    if (codigo == pCodOrigem) return codigo;
    if (escolhido.empty() || codigo < escolhido) escolhido = codigo;
  }
  return escolhido;
}

std::string TextoCorrespondenciaClie01(const std::string& pCpf, const std::string& pCgc, const std::string& pCodClie) {
  // (1=1) lets each branch below append its condition with "and". Only one condition is ever used:
  // Cpf, else Cgc, else the code.
  std::string sql = "Select c.CodClie, c.Cpf, c.Cgc from Clie01 c where (1=1) \r\n";
  // Blanks only decide whether a document is there; the search uses it as written.
  if (!Aparar(pCpf).empty())
    sql += " and (c.Cpf=" + TextoSQLAspas(pCpf) + ")";
  else if (!Aparar(pCgc).empty())
    sql += " and (c.Cgc=" + TextoSQLAspas(pCgc) + ")";
  else
    sql += " and (c.CodClie=" + TextoSQLAspas(pCodClie) + ")";
  return sql;
}

TEscrita ImportarClie01Registro(TDestinoAtualizacao pDestino, Dataset& pOrigem, Query& pDestinoQry,
                                std::string& pCodClie) {
  const std::string origem = pOrigem.FieldByName("CodClie").AsString();
  const std::string sql = TextoCorrespondenciaClie01(pOrigem.FieldByName("Cpf").AsString(),
                                                     pOrigem.FieldByName("Cgc").AsString(), origem);
  const TResultadoSelecao busca = AbrirSelecao(pDestinoQry, sql, false);
  if (busca == TResultadoSelecao::Falhou) return TEscrita::Falhou;  // not "not found": that would duplicate
  const std::string encontrado =
      busca == TResultadoSelecao::ComLinhas ? EscolherClienteCorrespondente(pDestinoQry, origem) : std::string();
  // Closed because the same query then runs the code checks and the writes.
  pDestinoQry.Close();

  std::string codigo;
  TEscrita e = TEscrita::Gravada;
  // On a send, a matched office customer keeps its code. An unmatched one takes a fresh code from
  // the office's generator.
  if (pDestino == daLojaParaEcritorio) {
    if (!encontrado.empty())
      codigo = encontrado;
    else
      e = CodigoNovo(pDestino, pOrigem, pDestinoQry, "", codigo);
  } else {
    // On a receive, the store takes the office's code. The store customer that wrongly holds it
    // moves first, and only then does the match move to it, so the rename cannot collide with
    // another row. For example, office customer 000050 matches store customer 000077 by Cpf, while
    // another store customer has 000050: that one takes a fresh code, then 000077 and its rows
    // become 000050.
    if (encontrado != origem) {
      e = LiberarCodigo(pOrigem, pDestinoQry, origem);
      if (e == TEscrita::Gravada && !encontrado.empty()) e = MudarCodigoCliente(pDestinoQry, encontrado, origem);
    }
    codigo = origem;
  }
  // On a refusal or failure nothing is written and pCodClie keeps its value; undoing any
  // renumbering already done is for the caller's rollback.
  if (e != TEscrita::Gravada) return e;
  pCodClie = codigo;

  return EscreverSQL(pDestinoQry, TextoGravarClie01(pOrigem, codigo));
}

std::string TextoGravarClie01(Dataset& pOrigem, const std::string& pCodClie) {
  // A builder of its own: a movement may be halfway through its statement when it maps a customer.
  TComandoSql comando;
  // The statement is keyed on CodClie, so an existing customer is overwritten whole and a missing
  // one is inserted.
  comando.AdicionarCampo("CodClie", TextoSQLAspas(pCodClie));
  for (const auto& coluna : ColunasClie01()) comando.CampoDoRegistro(coluna, pOrigem);
  return comando.TextoUpdateOrInsert("Clie01", "CodClie");
}

}  // namespace quib
