/*
 * Test helpers that seed order-related tables through literal SQL on top of the financial fixture.
 * Each static helper inserts one row into one table, always for store '02' on 05.03.2024, so rows
 * written by separate calls line up on store and date. Text arguments are quoted with
 * TextoSQLAspas, while a few are spliced in raw so callers can pass null or other SQL literals.
 * Chaves and the table readers return rows that tests compare in assertions.
 */
#pragma once
// Orders in the store (and office) database for the order transfers: rows of Pedi01, Movi01,
// Nota01, Historico_Pedi01, Rece01, Paga01 and Qtda01 written by literal SQL.
#include "financeiro_teste.h"

namespace quib::teste {

class PedidosBanco : public FinanceiroBanco {
 protected:
  // An order of store 02 on the run's date; extra columns and values are appended as given.
  static void Pedido(Connection& c, const std::string& pedido, const std::string& tipo,
                     const std::string& colunas = "", const std::string& valores = "") {
    // colunas and valores are appended raw, so each must start with its own comma, e.g. ",
    // CODCLIE" with ", '000001'". The doubled quote in 'd''agua' stores the text d'agua.
    Executar(c, "insert into Pedi01 (PEDIDO, TIPO, DATA, LOJA, VENDEDOR, BRUTO, CODFORN, OPERADOR, OBS" + colunas +
                    ") values (" + TextoSQLAspas(pedido) + ", " + TextoSQLAspas(tipo) +
                    ", '05.03.2024', '02', '000101', 150.5, '000001', 7, 'd''agua'" + valores + ")");
  }
  static void Item(Connection& c, const std::string& pedido, int nro, const std::string& tipo = "1",
                   const std::string& origem = "null", const std::string& codprod = "PROD1") {
    // QTDADE takes the item number, so item 3 has quantity 3. origem is not quoted: pass "null" or
    // a quoted literal.
    Executar(c, "insert into Movi01 (PEDIDO, NROITEM, LOJA, DTA_PED, CODPROD, NUMERO, TIPO, PRECO, QTDADE, "
                "PEDIDOORIGEM, VL_BC) values (" +
                    TextoSQLAspas(pedido) + ", " + std::to_string(nro) + ", '02', '05.03.2024', " +
                    TextoSQLAspas(codprod) + ", '001', " + TextoSQLAspas(tipo) + ", 10.25, " + std::to_string(nro) +
                    ", " + origem + ", 12.34)");
  }
  // A grid row with stock 5 in store 2.
  static void Grade(Connection& c, const std::string& codprod) {
    Executar(c, "insert into Qtda01 (CodProd, Numero, Loja2) values (" + TextoSQLAspas(codprod) + ", '001', 5)");
  }
  static void Receber(Connection& c, const std::string& pedido, const std::string& parcela) {
    Executar(c, "insert into Rece01 (Pedido, Parcela, Loja, CodClie, Data, Vl_Devi) values (" +
                    TextoSQLAspas(pedido) + ", " + TextoSQLAspas(parcela) + ", '02', '000001', '05.03.2024', 75)");
  }
  static void Pagar(Connection& c, const std::string& pedido, const std::string& parcela) {
    Executar(c, "insert into Paga01 (Pedido, Parcela, Loja, DATA, VL_DEVI) values (" + TextoSQLAspas(pedido) + ", " +
                    TextoSQLAspas(parcela) + ", '02', '05.03.2024', 40)");
  }
  static void Historico(Connection& c, const std::string& pedido) {
    // A deleted-order history row: removed by user 3 on the day after the order, with a fixed
    // reason.
    Executar(c, "insert into Historico_Pedi01 (Pedido, Vendedor, Bruto, Data, Loja, Tipo, Usuario_Exclusao, "
                "Data_Exclusao, Hora_Exclusao, Motivo, CodClie) values (" +
                    TextoSQLAspas(pedido) + ", '000101', 10, '05.03.2024', '02', 'Z', 3, '06.03.2024', '10:00:00', "
                    "'apagado', '000001')");
  }
  static void Nota(Connection& c, const std::string& pedido, const std::string& numero, const std::string& modelo,
                   const std::string& xml, const std::string& xmlDest, const std::string& motivo = "null") {
    // motivo goes in unquoted (default SQL null), whereas xml and xmlDest are always quoted.
    Executar(c, "insert into Nota01 (Pedido, Numero, Modelo, DATA, MOTIVO, Xml, XmlDest, XmlStatus) values (" +
                    TextoSQLAspas(pedido) + ", " + TextoSQLAspas(numero) + ", " + TextoSQLAspas(modelo) +
                    ", '05.03.2024', " + motivo + ", " + TextoSQLAspas(xml) + ", " + TextoSQLAspas(xmlDest) +
                    ", null)");
  }
  Lista Chaves(Connection& c, const std::string& tabela) {
    // Ordered by the key so the comparison does not depend on the order rows were inserted.
    return Linhas(c, "select ChaveAndValue from Ac_SincronizacaoDeDados where Tabela=" + TextoSQLAspas(tabela) +
                         " order by 1");
  }
  static Lista Pedi01(Connection& c) { return Tabela(c, "Pedi01", "Pedido"); }
  // Rows come ordered by order, then item number.
  static Lista Movi01(Connection& c) { return Tabela(c, "Movi01", "Pedido, NroItem"); }
};

}  // namespace quib::teste
