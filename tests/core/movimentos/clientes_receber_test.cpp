// Customers received from the office: the selection, matching by document or code,
// renumbering of the store's customers and the rows that name them, and failures half-way.
#include <algorithm>

#include "clientes_teste.h"
#include "sync/cadastros/clie01.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using teste::Lista;

Lista Ordenada(Lista l) {
  std::sort(l.begin(), l.end());
  return l;
}

class ClientesReceber : public teste::ClientesBanco {
 protected:
  void SetUp() override {
    ClientesBanco::SetUp();
    DmMaster().vClie01_V = true;
  }
  bool Receber() {
    std::string codigo;
    return ImportarClie01(daEscritorioParaLoja, codigo);
  }
  void Esvaziar() {
    for (Connection* c : {loja.get(), escritorio.get()})
      for (const char* t : {"Clie01", "Vend01", "Rece01", "Pedi01", "Historico_Pedi01", "Ad_Geral_Texto"})
        Executar(*c, std::string("delete from ") + t);
    janela->logs.clear();
    janela->progresso.clear();
  }
  // Every row of the store that names a customer, as "table:code".
  Lista Referencias() {
    Lista r;
    for (const auto& l : Linhas(*loja, "select Pedido, CodClie from Rece01"))
      r.push_back("Rece01:" + l);
    for (const auto& l : Linhas(*loja, "select Pedido, Tipo, CodForn from Pedi01"))
      r.push_back("Pedi01:" + l);
    for (const auto& l : Linhas(*loja, "select Pedido, CodClie from Historico_Pedi01"))
      r.push_back("Historico_Pedi01:" + l);
    for (const auto& l : Linhas(*loja, "select Nome_Tabela, Nome_ChaveAndValue from Ad_Geral_Texto"))
      r.push_back("Ad_Geral_Texto:" + l);
    return Ordenada(r);
  }
  // The office's customer 000050 (a salesman's CPF) is the store's 000077; the store's 000050
  // is someone else, and rows name both.
  void CenarioDeRenumeracao() {
    Vendedor(*escritorio, "V1", "111");
    Cliente(*escritorio, "000050", "Ana do escritorio", "'111'");
    Executar(*escritorio, "update Clie01 set Fone1='99', Obs8VIRNO='obs' where CodClie='000050'");
    Cliente(*loja, "000077", "Ana da loja", "'111'");
    Executar(*loja, "update Clie01 set Fax='apagar' where CodClie='000077'");
    Cliente(*loja, "000050", "Beto", "'999'");
    for (const auto& sql : {
             "insert into Rece01 (Pedido, Parcela, CodClie) values ('R50', '001', '000050')",
             "insert into Rece01 (Pedido, Parcela, CodClie) values ('R77', '001', '000077')",
             "insert into Pedi01 (Pedido, Tipo, CodForn) values ('P50V', '1', '000050')",
             "insert into Pedi01 (Pedido, Tipo, CodForn) values ('P50C', '2', '000050')",  // a supplier
             "insert into Pedi01 (Pedido, Tipo, TpVenda, CodForn) values ('P77B', 'B', 'X', '000077')",
             "insert into Pedi01 (Pedido, Tipo, CodForn) values ('P77D', '5', '000077')",
             "insert into Historico_Pedi01 (Pedido, Tipo, CodClie) values ('H50', '1', '000050')",
             "insert into Historico_Pedi01 (Pedido, Tipo, CodClie) values ('H77', 'Y', '000077')",
             "insert into Ad_Geral_Texto (Nome_Tabela, Nome_ChaveAndValue) values ('CLIE01', 'CODCLIE=''000050''')",
             "insert into Ad_Geral_Texto (Nome_Tabela, Nome_ChaveAndValue) values ('CLIE01', 'CODCLIE=''000077''')",
             "insert into Ad_Geral_Texto (Nome_Tabela, Nome_ChaveAndValue) values ('PROD01', 'CODCLIE=''000050''')",
         })
      Executar(*loja, sql);
    Generator(*loja, 20);
  }
};

// The store's customer takes the office's code; the one that held it moves to a new code, with
// the store code in front when LJ_CODCLI is set; every row follows its customer.
TEST_F(ClientesReceber, RenumeraOClienteDaLojaEAsLinhasQueONomeiam) {
  struct Caso {
    bool comLoja;
    std::string novo;
  };
  for (const Caso& c : {Caso{true, "010021"}, Caso{false, "000021"}}) {
    SCOPED_TRACE(c.novo);
    Esvaziar();
    DefinirCodigoLoja("01");
    DefinirCodigoClienteComLoja(c.comLoja);
    CenarioDeRenumeracao();

    std::string codigo;
    ASSERT_TRUE(ImportarClie01(daEscritorioParaLoja, codigo));
    EXPECT_EQ(codigo, "000050");
    EXPECT_EQ(Ordenada(Clientes(*loja)), Ordenada({"000050|Ana do escritorio|111|<null>", c.novo + "|Beto|999|<null>"}));
    // Every column comes from the office, nulls included.
    EXPECT_EQ(Linhas(*loja, "select Fone1, Obs8VIRNO, Fax from Clie01 where CodClie='000050'"),
              Lista{"99|obs|<null>"});
    const std::string n = c.novo;
    EXPECT_EQ(Referencias(), Ordenada({"Rece01:R50|" + n, "Rece01:R77|000050", "Pedi01:P50C|2|000050",
                                    "Pedi01:P50V|1|" + n, "Pedi01:P77B|B|000050", "Pedi01:P77D|5|000050",
                                    "Historico_Pedi01:H50|" + n, "Historico_Pedi01:H77|000050",
                                    "Ad_Geral_Texto:CLIE01|CODCLIE='000050'", "Ad_Geral_Texto:CLIE01|CODCLIE='" + n + "'",
                                    "Ad_Geral_Texto:PROD01|CODCLIE='000050'"}));
    EXPECT_EQ(janela->logs, Lista{"Importado Cadastro de cliente"});
    ASSERT_GE(janela->progresso.size(), 3u);
    EXPECT_EQ(janela->progresso[0].titulo, "Importando count.Cadastro de cliente [ ABRIR ]");
    EXPECT_EQ(janela->progresso[1].titulo, "Importando Cadastro de cliente [ ABRIR ]");
    EXPECT_EQ(janela->progresso[2].titulo, "Importando Cadastro de cliente");
    EXPECT_EQ(janela->progresso[2].maximo, 1);
    EXPECT_FALSE(DmMaster().vClie01_Ocupado);

    // A second receive finds everything in place.
    const Lista antes = Clientes(*loja), refs = Referencias();
    ASSERT_TRUE(Receber());
    EXPECT_EQ(Clientes(*loja), antes);
    EXPECT_EQ(Referencias(), refs);
  }
}

// Which office customers a receive takes, and how each finds its store customer.
TEST_F(ClientesReceber, SelecaoECorrespondencia) {
  Vendedor(*escritorio, "V1", "111");
  Vendedor(*escritorio, "V2", "222", "I");  // inactive salesmen's customers come too
  Cliente(*escritorio, "000001", "Consumidor", "null");
  Cliente(*escritorio, "000010", "Vendedor 1", "'111'");
  Cliente(*escritorio, "000011", "Vendedor 2", "'222'", "null", "'09.03.2024'");
  Cliente(*escritorio, "000012", "Comum", "'333'");          // no salesman: stays out
  Cliente(*escritorio, "000013", "Sem documento", "null");   // likewise
  Cliente(*loja, "000001", "Generico antigo", "null");       // no documents: matched by code
  Cliente(*loja, "000011", "Outro", "null", "'CGC-11'");     // the code is taken: moves away
  Cliente(*loja, "000099", "V2 na loja", "'222'");
  Cliente(*loja, "000012", "Comum da loja", "'333'");        // left alone

  ASSERT_TRUE(Receber());
  EXPECT_EQ(Clientes(*loja), (Lista{"000001|Consumidor|<null>|<null>", "000002|Outro|<null>|CGC-11",
                                    "000010|Vendedor 1|111|<null>", "000011|Vendedor 2|222|<null>",
                                    "000012|Comum da loja|333|<null>"}));
}

TEST_F(ClientesReceber, SoOsRecentesComADataDoDia) {
  Vendedor(*escritorio, "V1", "111");
  Vendedor(*escritorio, "V2", "222");
  Cliente(*escritorio, "000001", "Consumidor", "null", "null", "'01.01.2020'");
  Cliente(*escritorio, "000010", "Antigo", "'111'", "null", "'09.03.2024'");
  Cliente(*escritorio, "000011", "Novo", "'222'", "null", "'10.03.2024'");
  DmMaster().vImportarSoDeHoje = true;
  DmMaster().vData = CodificarData(2024, 3, 10);
  ASSERT_TRUE(Receber());
  EXPECT_EQ(Clientes(*loja), Lista{"000011|Novo|222|<null>"});

  // A code asked for lifts the date filter.
  std::string codigo = "000099";
  ASSERT_TRUE(ImportarClie01(daEscritorioParaLoja, codigo));
  EXPECT_EQ(Clientes(*loja).size(), 3u);
}

// Documents are compared as written: only an empty one (blanks only) counts as absent, and
// several store customers with one CPF resolve to the same one every run.
TEST_F(ClientesReceber, DocumentosComBrancosEVariosComOMesmoCpf) {
  Vendedor(*escritorio, "V1", " 111");
  Vendedor(*escritorio, "V2", "555");
  Vendedor(*escritorio, "V3", " ");
  Cliente(*escritorio, "000010", "Com branco", "' 111'");
  Cliente(*escritorio, "000020", "Repetido", "'555'");
  Cliente(*escritorio, "000030", "Cpf em branco", "' '", "'CG-30'");
  Cliente(*loja, "000040", "Sem cpf", "''");  // a blank Cpf must not match this one
  Cliente(*loja, "000041", "Branco", "' 111'");
  Cliente(*loja, "000060", "Dup alto", "'555'");
  Cliente(*loja, "000055", "Dup baixo", "'555'");
  Cliente(*loja, "000070", "Cgc", "null", "'CG-30'");
  Generator(*loja, 100);

  ASSERT_TRUE(Receber());
  EXPECT_EQ(Clientes(*loja), (Lista{"000010|Com branco| 111|<null>", "000020|Repetido|555|<null>",
                                    "000030|Cpf em branco| |CG-30", "000040|Sem cpf||<null>",
                                    "000060|Dup alto|555|<null>"}));
  ASSERT_TRUE(Receber());
  EXPECT_EQ(Clientes(*loja).size(), 5u);
  EXPECT_EQ(Linhas(*loja, "select CodClie from Clie01 where Cpf='555' order by CodClie"),
            (Lista{"000020", "000060"}));
}

TEST_F(ClientesReceber, SelecaoVaziaNaoRegistraNada) {
  Cliente(*escritorio, "000012", "Comum", "'333'");
  ASSERT_TRUE(Receber());
  EXPECT_TRUE(janela->logs.empty());
  EXPECT_TRUE(Clientes(*loja).empty());

  DmMaster().vClie01_V = false;  // not chosen, no code: nothing at all
  janela->progresso.clear();
  ASSERT_TRUE(Receber());
  EXPECT_TRUE(janela->progresso.empty());
}

// A customer that fails takes its renumbering back with it; the customers before it stay, and
// the flag is free for the next transfer.
TEST_F(ClientesReceber, FalhaDesfazSoOClienteDaVez) {
  Vendedor(*escritorio, "V1", "111");
  Vendedor(*escritorio, "V2", "222");
  Cliente(*escritorio, "000010", "Primeiro", "'111'", "null", "'01.03.2024'");
  Cliente(*escritorio, "000050", "Recusado", "'222'", "null", "'02.03.2024'");
  Cliente(*loja, "000077", "Na loja", "'222'");
  Cliente(*loja, "000050", "Terceiro", "'999'");
  Executar(*loja, "insert into Rece01 (Pedido, Parcela, CodClie) values ('R50', '001', '000050')");
  RecusarCliente(*loja, "Recusado");
  const Lista refs = Linhas(*loja, "select CodClie from Rece01");

  EXPECT_TRUE(Receber());  // the refused customer is named and passed over
  EXPECT_EQ(Clientes(*loja), (Lista{"000010|Primeiro|111|<null>", "000050|Terceiro|999|<null>",
                                    "000077|Na loja|222|<null>"}));
  EXPECT_EQ(Linhas(*loja, "select CodClie from Rece01"), refs);
  int recusas = 0;
  for (const auto& l : janela->logs)
    recusas += l.rfind("Linha recusada: tabela Clie01, chave CodClie='000050'", 0) == 0 &&
               l.find("cliente recusado") != std::string::npos;
  EXPECT_EQ(recusas, 1) << ::testing::PrintToString(janela->logs);
  EXPECT_FALSE(DmMaster().vClie01_Ocupado);
}

// With LJ_CODCLI a new store code is the store code and 4 digits: past GEN_CLIE01 9999 it would
// not fit CodClie. The customer that needs it is refused by name, with the limit, and nothing is
// cut; the other customers of the receive still arrive.
TEST_F(ClientesReceber, CodigoNovoAlemDo9999RecusaOClienteComOLimite) {
  struct Caso {
    long long gerador;
    Lista clientes;
    bool recusado;
  };
  const Caso casos[] = {
      {9998, {"000050|Ana|111|<null>", "000060|Caio|333|<null>", "019999|Beto|999|<null>"}, false},
      {9999, {"000050|Beto|999|<null>", "000060|Caio|333|<null>"}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.gerador);
    Esvaziar();
    DefinirCodigoLoja("01");
    DefinirCodigoClienteComLoja(true);
    Vendedor(*escritorio, "V1", "111");
    Vendedor(*escritorio, "V3", "333");
    Cliente(*escritorio, "000050", "Ana", "'111'");
    Cliente(*escritorio, "000060", "Caio", "'333'", "null", "'02.03.2024'");
    Cliente(*loja, "000050", "Beto", "'999'");
    Generator(*loja, c.gerador);
    const int errosAntes = ErrosSQLReportados();

    EXPECT_TRUE(Receber());  // the run's customers go on past one refused
    EXPECT_EQ(Clientes(*loja), c.clientes);
    EXPECT_EQ(ErrosSQLReportados() - errosAntes, c.recusado ? 1 : 0);
    EXPECT_EQ(janela->LogContem("Cliente 000050 (Ana) não recebido: o cliente da loja com o código 000050 precisa de "
                                "um código novo e GEN_CLIE01 passou do limite de 9999 (loja 01 + 4 dígitos nos 6 "
                                "caracteres de CodClie; o código novo seria 0110000)"),
              c.recusado);
    EXPECT_TRUE(janela->LogContem("Importado Cadastro de cliente"));
    EXPECT_FALSE(DmMaster().vClie01_Ocupado);
  }

  // A single customer asked for (the mapping of a movement) is not passed over: the call fails.
  std::string codigo = "000050";
  EXPECT_FALSE(ImportarClie01(daEscritorioParaLoja, codigo));
  EXPECT_EQ(Clientes(*loja), casos[1].clientes);
}

// A flag held on entry belongs to a transfer further up the same thread: waiting would never end.
TEST_F(ClientesReceber, FlagOcupadoNaEntradaRecusaNaHora) {
  Vendedor(*escritorio, "V1", "111");
  Cliente(*escritorio, "000010", "Ana", "'111'");
  DmMaster().vClie01_Ocupado = true;
  std::string codigo = "000010";
  EXPECT_FALSE(ImportarClie01(daEscritorioParaLoja, codigo));
  EXPECT_TRUE(DmMaster().vClie01_Ocupado);  // still the holder's
  EXPECT_EQ(janela->logs, Lista{"Cadastro de cliente em uso por outra transferência: cliente 000010 não transferido"});
  EXPECT_TRUE(Clientes(*loja).empty());
  DmMaster().vClie01_Ocupado = false;
}

// An exception thrown inside a customer's write leaves through the clean-up: the customer is
// rolled back and the flag is cleared.
TEST_F(ClientesReceber, ExcecaoLimpaOFlagEDesfazOCliente) {
  Vendedor(*escritorio, "V1", "111");
  Cliente(*escritorio, "000050", "Ana", "'111'");
  Cliente(*loja, "000050", "Beto", "'999'");
  // A column the office lacks makes the copy of the row throw, after the renumbering ran.
  ComModulosDesconectados([&] { Executar(*escritorio, "alter table Clie01 drop Obs8VIRNO"); });
  EXPECT_ANY_THROW(Receber());
  EXPECT_FALSE(DmMaster().vClie01_Ocupado);
  EXPECT_EQ(Clientes(*loja), Lista{"000050|Beto|999|<null>"});
}

}  // namespace
}  // namespace quib
