// The statements of the customer transfer and of the customer mapping, as they are sent.
#include <gtest/gtest.h>

#include <algorithm>

#include "clientes_teste.h"
#include "sync/cadastros/clie01.h"
#include "sync/movimentos/mapear_cliente.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Lista;

// Each case pairs a built statement with the text it must equal. The store customer is matched by
// Cpf when it has any non-blank character, otherwise by Cgc, otherwise by code. Leading and
// trailing blanks are kept, and single quotes are doubled: " 1'1" becomes ' 1''1'.
TEST(ClientesTextos, Transferencia) {
  const std::string corresp = "Select c.CodClie, c.Cpf, c.Cgc from Clie01 c where (1=1) \r\n";
  struct Caso {
    std::string obtido, esperado;
  };
  const Caso casos[] = {
      {TextoCorrespondenciaClie01("111", "22", "000009"), corresp + " and (c.Cpf='111')"},
      {TextoCorrespondenciaClie01(" 1'1", "", "000009"), corresp + " and (c.Cpf=' 1''1')"},
      {TextoCorrespondenciaClie01("  ", "2/2 ", "000009"), corresp + " and (c.Cgc='2/2 ')"},
      {TextoCorrespondenciaClie01("", " ", "O'9"), corresp + " and (c.CodClie='O''9')"},
      {TextoCodigoClienteExiste("000050"), "select CodClie from clie01 where (CodClie='000050') "},
      {TextoMudarCodigoClie01("000050", "010021"), "update clie01 set CodClie='010021' where (CodClie='000050') "},
      {TextoSelectCountClie01("select 1 from rdb$database"),
       "select count(*) as QtReg from (select 1 from rdb$database)"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.obtido, c.esperado);
}

TEST(ClientesTextos, Mapeamento) {
  // The date in the history filter follows this fixed clock. With the clock on 10.03.2024 at noon,
  // the filter reads 10.01.2024.
  DefinirRelogio([] { return CodificarData(2024, 3, 10) + 0.5; });
  const std::string historico =
      "select End_Mac, Versao, Data, Cod_Usr, Operacao, Nome_Tabela, Nome_ChaveAndValue, Nome_Campo, Valor_Anterior, "
      "Valor_Novo\r\nfrom ad_geral_texto ag\r\nwhere (ag.Nome_tabela='CLIE01')\r\n";
  // The key is quoted twice, so each quote is doubled twice. 00'5 becomes CODCLIE='00''5' inside
  // the history, and that whole value becomes 'CODCLIE=''00''''5''' in the SQL.
  const std::string resto = "\r\n  and (ag.Nome_ChaveAndValue='CODCLIE=''00''''5''')  and (ag.data>='10.01.2024')";
  struct Caso {
    std::string obtido, esperado;
  };
  // The destination search binds :Documento to Cpf unless the Cpf is blank-only, and otherwise to
  // Cgc. With both blank, the clause is 1<>1 and no row can match. Passing true to
  // TextoHistoricoClie01 adds a filter that leaves out operations 'I'.
  const Caso casos[] = {
      {TextoClienteOrigem("00'5"),
       "select c.Cgc, c.Cpf,\r\n       (select count(v.Vendedor) from vend01 v where (v.Situacao='A') and "
       "(v.cpfvend=c.cpf)) as Vendedor\r\nfrom Clie01 c where (c.CodClie='00''5')"},
      {TextoBuscaClienteDestino(" 111", "2"), "select c.CodClie from Clie01 c\r\nwhere (c.Cpf=:Documento)"},
      {DocumentoDaBusca(" 111", "2"), " 111"},
      {TextoBuscaClienteDestino(" ", "2'2 "), "select c.CodClie from Clie01 c\r\nwhere (c.Cgc=:Documento)"},
      {DocumentoDaBusca(" ", "2'2 "), "2'2 "},
      {TextoBuscaClienteDestino("", "  "), "select c.CodClie from Clie01 c\r\nwhere (1<>1)"},
      {TextoHistoricoClie01("00'5", false), historico + resto},
      {TextoHistoricoClie01("00'5", true), historico + "  and (ag.Operacao<>'I')" + resto},
  };
  for (const auto& c : casos) EXPECT_EQ(c.obtido, c.esperado);
  // An empty function clears the fixed clock before the next test runs.
  DefinirRelogio({});

  // A one-row in-memory table with the ad_geral_texto columns stands in for a history row read
  // from the other database.
  MemTable linha;
  for (const char* campo : {"End_Mac", "Versao", "Operacao", "Nome_Tabela", "Nome_ChaveAndValue", "Nome_Campo",
                            "Valor_Anterior", "Valor_Novo"})
    linha.AddField(campo, fb::FieldKind::String, 100);
  linha.AddField("Data", fb::FieldKind::DateTime);
  linha.AddField("Cod_Usr", fb::FieldKind::Integer);
  AbrirTabelaVirtual(linha, true);
  linha.Append();
  linha.FieldByName("End_Mac").SetString("AA:BB");
  linha.FieldByName("Versao").SetString("26.02.001");
  // 0.75 of a day is written as 18:00:00 in the statement.
  linha.FieldByName("Data").SetDateTime(CodificarData(2024, 3, 1) + 0.75);
  linha.FieldByName("Cod_Usr").SetInteger(7);
  linha.FieldByName("Operacao").SetString("A");
  linha.FieldByName("Nome_Tabela").SetString("CLIE01");
  linha.FieldByName("Nome_ChaveAndValue").SetString("CODCLIE='000005'");
  // Nome_Campo is set to an empty text and Valor_Novo is never set. Both come out as null in the
  // statement.
  linha.FieldByName("Nome_Campo").SetString("");
  linha.FieldByName("Valor_Anterior").SetString("d'Ávila");
  linha.Post();
  // The key is rewritten to the new code 000041, and every other column keeps its value. Matching
  // over all ten columns means that writing the same history row again finds it instead of adding
  // a copy.
  EXPECT_EQ(TextoGravarHistoricoClie01(linha, "000041"),
            "update or insert into ad_geral_texto (End_Mac, Versao, Data, Cod_Usr, Operacao, Nome_Tabela, "
            "Nome_ChaveAndValue, Nome_Campo, Valor_Anterior, Valor_Novo)\r\n                              values "
            "('AA:BB', '26.02.001', '01.03.2024 18:00:00', 7, 'A', 'CLIE01', 'CODCLIE=''000041''', null, "
            "'d''Ávila', null)\r\n                            matching (end_mac, versao, data, cod_usr, operacao, "
            "nome_tabela, nome_chaveandvalue, nome_campo, valor_anterior, valor_novo)");
}

// An empty subclass gives the test below the store and office databases of ClientesBanco.
class ClientesTextosBanco : public teste::ClientesBanco {};

// The customer's upsert: the resolved code, then the 188 columns of the row in their order.
TEST_F(ClientesTextosBanco, GravacaoDoCliente) {
  // The apostrophe checks that the name is doubled to 'O''Brien' in the values.
  Cliente(*loja, "000009", "O'Brien", "'111'");
  Executar(*loja, "update Clie01 set Obs8VIRNO='fim', Salario=1234.5 where CodClie='000009'");
  auto q = CriarQuery(*loja);
  ASSERT_TRUE(AbrirSQL(*q, "select c.* from Clie01 c", true));
  // The resolved code 000300 takes the place of the row's own 000009 as the first value.
  const std::string sql = TextoGravarClie01(*q, "000300");
  EXPECT_EQ(sql.rfind(" update or insert into Clie01 (CodClie,NOME,CGC,INSCR,ENDE,BAIRRO,", 0), 0u) << sql;
  EXPECT_NE(sql.find(",OBS1VIRNO,OBS2VIRNO,OBS3VIRNO,OBS4VIRNO,OBS5VIRNO,OBS6VIRNO,OBS7VIRNO,OBS8VIRNO) \r\n values "
                     "('000300','O''Brien',null,"),
            std::string::npos)
      << sql;
  // A numeric column goes unquoted, with a decimal point.
  EXPECT_NE(sql.find(",1234.5,"), std::string::npos);
  const std::string fim = ",'fim' )\r\n Matching (CodClie)";
  EXPECT_EQ(sql.substr(sql.size() - fim.size()), fim);
  // The column list runs up to the ") \r\n" before values. 188 commas means 189 names: CodClie
  // followed by 188 more.
  const auto lista = sql.substr(0, sql.find(") \r\n"));
  EXPECT_EQ(std::count(lista.begin(), lista.end(), ','), 188);
}

}  // namespace
}  // namespace quib
