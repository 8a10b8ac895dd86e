// Customers sent to the office: new ones get the office's next code, known ones are overwritten
// under the office's code; and how new codes are drawn on either side.
#include "clientes_teste.h"
#include "sync/cadastros/clie01.h"
#include "sync/movimentos/conjunto_sincronizacao.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using teste::Lista;

class ClientesEnviar : public teste::ClientesBanco {
 protected:
  // Customers need not be chosen: a code runs the transfer.
  bool Enviar(const std::string& codigoLoja, std::string& codigoEscritorio) {
    codigoEscritorio = codigoLoja;
    return ImportarClie01(daLojaParaEcritorio, codigoEscritorio);
  }
};

TEST_F(ClientesEnviar, ClienteNovoGanhaOProximoCodigoDoEscritorio) {
  Cliente(*loja, "000005", "Novo", "'222'");
  Cliente(*loja, "000006", "Outro", "'333'");
  Generator(*escritorio, 40);
  Generator(*loja, 7);
  std::string codigo;
  ASSERT_TRUE(Enviar("000005", codigo));
  EXPECT_EQ(codigo, "000041");
  EXPECT_EQ(Clientes(*escritorio), Lista{"000041|Novo|222|<null>"});
  EXPECT_EQ(Clientes(*loja)[0], "000005|Novo|222|<null>");  // the store keeps its code
  EXPECT_EQ(janela->logs, Lista{"Importado Cadastro de cliente"});
  EXPECT_EQ(janela->progresso[0].titulo, "Importando count.Cadastro de cliente [ ABRIR ]");
  EXPECT_EQ(janela->progresso[1].titulo, "Exportando Cadastro de cliente [ ABRIR ]");

  // Sent again: found by its CPF, still one office customer.
  ASSERT_TRUE(Enviar("000005", codigo));
  EXPECT_EQ(codigo, "000041");
  EXPECT_EQ(Clientes(*escritorio), Lista{"000041|Novo|222|<null>"});
  EXPECT_EQ(Linhas(*escritorio, "select gen_id(GEN_CLIE01, 0) from rdb$database"), Lista{"41"});
}

// By Cpf, else by Cgc: the office customer is overwritten and keeps its code.
TEST_F(ClientesEnviar, ClienteConhecidoEhSobrescritoComOCodigoDoEscritorio) {
  struct Caso {
    std::string cpf, cgc;
  };
  for (const Caso& c : {Caso{"'222'", "null"}, Caso{"null", "'12.345/0001'"}, Caso{"'  '", "'12.345/0001'"}}) {
    SCOPED_TRACE(c.cpf + " " + c.cgc);
    Executar(*loja, "delete from Clie01");
    Executar(*escritorio, "delete from Clie01");
    Cliente(*loja, "000005", "Nome da loja", c.cpf, c.cgc);
    Executar(*loja, "update Clie01 set Email='a@b' where CodClie='000005'");
    Cliente(*escritorio, "000300", "Nome do escritorio", c.cpf, c.cgc);
    Executar(*escritorio, "update Clie01 set Fax='velho' where CodClie='000300'");
    Cliente(*escritorio, "000005", "Outra pessoa", "'999'");
    std::string codigo;
    ASSERT_TRUE(Enviar("000005", codigo));
    EXPECT_EQ(codigo, "000300");
    EXPECT_EQ(Linhas(*escritorio, "select CodClie, Nome, Email, Fax from Clie01 order by CodClie"),
              (Lista{"000005|Outra pessoa|<null>|<null>", "000300|Nome da loja|a@b|<null>"}));
  }
}

// A send without a code takes every customer with a document, and the generic one.
TEST_F(ClientesEnviar, SemCodigoLevaOsDocumentadosEOGenerico) {
  DmMaster().vClie01_V = true;
  Cliente(*loja, "000001", "Consumidor", "null");
  Cliente(*loja, "000002", "Sem documento", "null");
  Cliente(*loja, "000003", "Com cgc", "null", "'1'");
  Cliente(*escritorio, "000001", "Consumidor do escritorio", "null");
  Generator(*escritorio, 9);
  std::string codigo;
  ASSERT_TRUE(Enviar("", codigo));
  EXPECT_EQ(Clientes(*escritorio), (Lista{"000001|Consumidor|<null>|<null>", "000010|Com cgc|<null>|1"}));
}

// A code that the generator hands out but someone already holds is passed over, on either side.
TEST_F(ClientesEnviar, CodigoOcupadoEhPulado) {
  Cliente(*loja, "000005", "Novo", "'222'");
  Generator(*escritorio, 40);
  Cliente(*escritorio, "000041", "Escrito a mao", "'777'");
  Cliente(*escritorio, "000042", "Outro a mao", "null");
  std::string codigo;
  ASSERT_TRUE(Enviar("000005", codigo));
  EXPECT_EQ(codigo, "000043");
  EXPECT_EQ(Clientes(*escritorio).size(), 3u);
}

// Direction x LJ_CODCLI x generator value: zeros are only ever added.
TEST_F(ClientesEnviar, NovoCodigoCliente) {
  DefinirCodigoLoja("01");
  struct Caso {
    TDestinoAtualizacao destino;
    bool comLoja;
    long long valor;
    std::string esperado;
  };
  const Caso casos[] = {
      {daLojaParaEcritorio, false, 5, "000005"},      {daLojaParaEcritorio, false, 12345, "012345"},
      {daLojaParaEcritorio, false, 1234567, "1234567"}, {daLojaParaEcritorio, true, 5, "000005"},
      {daLojaParaEcritorio, true, 12345, "012345"},   {daLojaParaEcritorio, true, 1234567, "1234567"},
      {daEscritorioParaLoja, false, 5, "000005"},     {daEscritorioParaLoja, false, 12345, "012345"},
      {daEscritorioParaLoja, false, 1234567, "1234567"}, {daEscritorioParaLoja, true, 5, "010005"},
      {daEscritorioParaLoja, true, 12345, "0112345"}, {daEscritorioParaLoja, true, 1234567, "011234567"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.destino) + " " + std::to_string(c.comLoja) + " " + std::to_string(c.valor));
    DefinirCodigoClienteComLoja(c.comLoja);
    Generator(*loja, c.valor - 1);
    auto q = CriarQuery(DmLoja().FDConnection1);
    std::string codigo;
    // A code longer than CodClie is not drawn: it only says how far the generator went.
    EXPECT_EQ(NovoCodigoCliente(c.destino, *q, codigo),
              c.esperado.size() > kTamanhoCodClie ? TCodigoNovo::AlemDoLimite : TCodigoNovo::Obtido);
    EXPECT_EQ(codigo, c.esperado);
  }
  EXPECT_TRUE(janela->memo2.empty()) << janela->memo2;

  // Taken without end: the bound gives up with a log line.
  DefinirCodigoClienteComLoja(false);
  Generator(*loja, 1);
  Executar(*loja, "execute block as declare i integer = 2; begin while (i <= 101) do begin "
                  "insert into Clie01 (CodClie) values (lpad(:i, 6, '0')); i = i + 1; end end");
  auto q = CriarQuery(DmLoja().FDConnection1);
  std::string codigo;
  EXPECT_EQ(NovoCodigoCliente(daLojaParaEcritorio, *q, codigo), TCodigoNovo::Falhou);
  EXPECT_EQ(janela->logs.back(), "Nenhum código de cliente livre em GEN_CLIE01 após 100 tentativas");
}

// A failed read is not a free code, nor "not found".
TEST_F(ClientesEnviar, LeituraQueFalhaNaoViraAusencia) {
  auto q = CriarQuery(DmEscritorio().FDConnection1);
  EXPECT_EQ(CodigoClienteExiste(*q, "000\xCE\xA9"), TResultadoSelecao::Falhou);  // no such letter in WIN1252
  ComModulosDesconectados([&] { Executar(*escritorio, "drop generator GEN_CLIE01"); });
  std::string codigo;
  EXPECT_EQ(NovoCodigoCliente(daLojaParaEcritorio, *q, codigo), TCodigoNovo::Falhou);

  // The matching search fails at the office: nothing is written there, no code is drawn.
  ComModulosDesconectados([&] {
    Executar(*escritorio, "create generator GEN_CLIE01");
    Executar(*loja, "drop index IDX_CLIE01_CPF");
    Executar(*loja, "alter table Clie01 drop Cpf");
    Executar(*loja, "alter table Clie01 add Cpf varchar(14) character set UTF8");
  });
  Cliente(*loja, "000005", "Novo", "'2\xCE\xA9'");  // a letter the office cannot hold
  janela->logs.clear();
  EXPECT_FALSE(Enviar("000005", codigo));
  EXPECT_TRUE(Clientes(*escritorio).empty());
  EXPECT_EQ(Linhas(*escritorio, "select gen_id(GEN_CLIE01, 0) from rdb$database"), Lista{"0"});
  EXPECT_NE(janela->memo2.find("Select c.CodClie, c.Cpf, c.Cgc from Clie01 c"), std::string::npos) << janela->memo2;
  EXPECT_FALSE(janela->LogContem("Importado"));
  EXPECT_FALSE(DmMaster().vClie01_Ocupado);
}

}  // namespace
}  // namespace quib
