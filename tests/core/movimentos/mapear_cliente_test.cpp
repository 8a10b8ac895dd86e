// The customer of a movement row under the target's code: which kinds are mapped, the generic
// customer, the run's map, the transfer and history copy behind a look-up, and failures.
#include "clientes_teste.h"
#include "sync/movimentos/mapear_cliente.h"
#include "sync/movimentos/tipos_movimento.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using teste::Lista;

class MapearCliente : public teste::ClientesBanco {
 protected:
  // One look-up inside a kind's working set, as a transfer makes it.
  bool Mapear(TDestinoAtualizacao destino, TTipoMovimento tipo, std::string& codigo) {
    auto conjunto = PrepararSincronizacao(destino);
    TExecucaoTipo e{destino, true, tipo, CodificarData(2024, 3, 10), DescricaoMovimento(tipo), *conjunto};
    return MapearClienteMovimento(e, codigo);
  }
  std::string Enviar(const std::string& codigoLoja, TTipoMovimento tipo = tmVenda) {
    std::string codigo = codigoLoja;
    return Mapear(daLojaParaEcritorio, tipo, codigo) ? codigo : "<falhou>";
  }
  std::string Receber(const std::string& codigoEscritorio, TTipoMovimento tipo = tmContasAReceber) {
    std::string codigo = codigoEscritorio;
    return Mapear(daEscritorioParaLoja, tipo, codigo) ? codigo : "<falhou>";
  }
  Lista Mapa() {
    Lista r;
    MemTable& m = *DmMaster().cdsClie01LojaToEscritorio;
    for (m.First(); !m.Eof(); m.Next())
      r.push_back(m.FieldByName("CodClieLoja").AsString() + ">" + m.FieldByName("CodClieEscritorio").AsString());
    return r;
  }
  void NovaExecucao() { AbrirTabelaVirtual(*DmMaster().cdsClie01LojaToEscritorio, true); }
  void Historico(Connection& c, const std::string& data, const std::string& operacao, const std::string& codigo,
                 const std::string& tabela = "CLIE01") {
    Executar(c, "insert into Ad_Geral_Texto (End_Mac, Versao, Data, Cod_Usr, Operacao, Nome_Tabela, "
                "Nome_ChaveAndValue, Nome_Campo, Valor_Anterior, Valor_Novo) values ('MAC', '26.02.001', '" +
                    data + "', 7, '" + operacao + "', '" + tabela + "', 'CODCLIE=''" + codigo + "''', '" +
                    (operacao == "I" ? "" : "NOME") + "', 'antes', 'depois')");
  }
  Lista HistoricoEscritorio() {
    return Linhas(*escritorio, "select Data, Operacao, Nome_ChaveAndValue, Nome_Campo from Ad_Geral_Texto "
                               "order by Nome_ChaveAndValue, Data, Operacao");
  }
};

// Sales, customer returns and receivables get the office's code; every other kind keeps its own
// and sends nothing.
TEST_F(MapearCliente, SoVendasDevolucoesEContasAReceberSaoMapeados) {
  Cliente(*loja, "000005", "Da loja", "'222'");
  Cliente(*escritorio, "000300", "Do escritorio", "'222'");
  for (int t = 0; t < kQuantidadeTiposMovimento; ++t) {
    const auto tipo = static_cast<TTipoMovimento>(t);
    const bool mapeado = tipo == tmVenda || tipo == tmDevolucaoDeCliente || tipo == tmContasAReceber;
    if (mapeado) continue;
    SCOPED_TRACE(t);
    EXPECT_EQ(Enviar("000005", tipo), "000005");
  }
  EXPECT_EQ(Clientes(*escritorio), Lista{"000300|Do escritorio|222|<null>"});
  EXPECT_TRUE(Mapa().empty());
  for (auto tipo : {tmVenda, tmDevolucaoDeCliente, tmContasAReceber}) {
    SCOPED_TRACE(tipo);
    NovaExecucao();
    EXPECT_EQ(Enviar("000005", tipo), "000300");
    EXPECT_EQ(Mapa(), Lista{"000005>000300"});
  }
  EXPECT_EQ(Clientes(*escritorio), Lista{"000300|Da loja|222|<null>"});
}

// Without documents, or unknown at the source, the row goes with the generic customer and
// nothing is sent.
TEST_F(MapearCliente, SemDocumentoVaiComoGenerico) {
  Cliente(*loja, "000005", "Sem nada", "null");
  Cliente(*loja, "000006", "Brancos", "'   '", "' '");
  for (const char* codigo : {"000005", "000006", "000404"}) EXPECT_EQ(Enviar(codigo), "000001") << codigo;
  EXPECT_TRUE(Clientes(*escritorio).empty());
  EXPECT_TRUE(Mapa().empty());
  EXPECT_TRUE(janela->logs.empty());
}

// A receive keeps the office's code for an active salesman's customer (bringing it in first) and
// gives every other customer the generic code.
TEST_F(MapearCliente, RecebimentoSoParaVendedoresAtivos) {
  Vendedor(*escritorio, "V1", "333", "I");
  Vendedor(*escritorio, "V2", "444");
  Cliente(*escritorio, "000300", "Ex-vendedor", "'333'");
  Cliente(*escritorio, "000400", "Vendedor", "'444'");
  Cliente(*escritorio, "000500", "Comum", "'555'");
  Cliente(*loja, "000077", "Vendedor na loja", "'444'");
  EXPECT_EQ(Receber("000300"), "000001");
  EXPECT_EQ(Receber("000500"), "000001");
  EXPECT_TRUE(Mapa().empty());
  EXPECT_EQ(Receber("000400"), "000400");
  // The whole receive selection came in, the store's customer renumbered to the office's code.
  EXPECT_EQ(Clientes(*loja), (Lista{"000300|Ex-vendedor|333|<null>", "000400|Vendedor|444|<null>"}));
  EXPECT_EQ(Mapa(), Lista{"000077>000400"});
  EXPECT_EQ(Receber("000400", tmVenda), "000400");  // from the map
}

// A new customer is created at the office and transferred once (the search after its transfer
// only adds the pair); the next row of the run finds the pair and transfers nothing.
TEST_F(MapearCliente, ClienteNovoEOMapaDaExecucao) {
  Cliente(*loja, "000005", "Novo", "'222'");
  Generator(*escritorio, 40);
  EXPECT_EQ(Enviar("000005"), "000041");
  EXPECT_EQ(Importados(), 1);
  EXPECT_EQ(Mapa(), Lista{"000005>000041"});
  EXPECT_EQ(Enviar("000005", tmDevolucaoDeCliente), "000041");
  EXPECT_EQ(Importados(), 1);
  EXPECT_EQ(Clientes(*escritorio), Lista{"000041|Novo|222|<null>"});
}

// History of the last 60 days goes along: all of it for a new customer, only the changes for one
// the office had; a repeat adds nothing; a movement row that rolls back leaves it in place.
TEST_F(MapearCliente, HistoricoDoCliente) {
  Cliente(*loja, "000005", "Novo", "'222'");
  Cliente(*loja, "000006", "Conhecido", "'333'");
  Cliente(*escritorio, "000500", "Conhecido", "'333'");
  Generator(*escritorio, 40);
  for (const char* codigo : {"000005", "000006"}) {
    Historico(*loja, "28.02.2024 10:00:00", "I", codigo);
    Historico(*loja, "01.03.2024 11:00:00", "A", codigo);
    Historico(*loja, "09.01.2024 23:59:00", "A", codigo);  // 61 days before the clock's today
  }
  Historico(*loja, "01.03.2024 11:00:00", "A", "000005", "PROD01");

  auto conjunto = PrepararSincronizacao(daLojaParaEcritorio);
  TExecucaoTipo e{daLojaParaEcritorio, true, tmVenda, CodificarData(2024, 3, 10), "Venda", *conjunto};
  std::string novo = "000005", conhecido = "000006";
  ASSERT_TRUE(MapearClienteMovimento(e, novo));
  ASSERT_TRUE(MapearClienteMovimento(e, conhecido));
  conjunto->Transacao->Rollback();  // the movement rows fail
  conjunto.reset();
  const Lista esperado = {"28.02.2024 10:00:00|I|CODCLIE='000041'|<null>",
                          "01.03.2024 11:00:00|A|CODCLIE='000041'|NOME",
                          "01.03.2024 11:00:00|A|CODCLIE='000500'|NOME"};
  EXPECT_EQ(HistoricoEscritorio(), esperado);

  NovaExecucao();
  EXPECT_EQ(Enviar("000005"), "000041");
  EXPECT_EQ(Enviar("000006"), "000500");
  EXPECT_EQ(HistoricoEscritorio(), esperado);
}

// The target still lacks the customer after its transfer (here a trigger at the office rewrites
// the CPF): the look-up gives up after one transfer instead of going round for ever.
TEST_F(MapearCliente, ClienteQueNaoApareceDepoisDaTransferenciaEncerra) {
  ComModulosDesconectados([&] {
    Executar(*escritorio, "create trigger T_CPF for Clie01 before insert or update as begin "
                          "new.Cpf = 'X' || new.Cpf; end");
  });
  Cliente(*loja, "000005", "Novo", "'222'");
  EXPECT_EQ(Enviar("000005"), "<falhou>");
  EXPECT_EQ(Clientes(*escritorio).size(), 1u);
  EXPECT_EQ(janela->logs.back(), "Cliente 000005 não encontrado no destino depois de transferido");
  EXPECT_TRUE(Mapa().empty());
}

// A pair found at the office stays in the map only when the transfer behind it succeeded.
TEST_F(MapearCliente, TransferenciaQueFalhaTiraOParDoMapa) {
  Cliente(*loja, "000005", "Recusado", "'222'");
  Cliente(*escritorio, "000300", "Antigo", "'222'");
  RecusarCliente(*escritorio, "Recusado");
  EXPECT_EQ(Enviar("000005"), "<falhou>");
  EXPECT_TRUE(Mapa().empty());
  EXPECT_TRUE(janela->LogContem("cliente recusado"));

  ComModulosDesconectados([&] { Executar(*escritorio, "drop trigger T_CLIENTE"); });
  EXPECT_EQ(Enviar("000005"), "000300");
  EXPECT_EQ(Clientes(*escritorio), Lista{"000300|Recusado|222|<null>"});
}

// A customer transfer already running further up this thread (the customer groups' copy during
// a send tick): the look-up answers false at once.
TEST_F(MapearCliente, TransferenciaDeClientesJaEmCurso) {
  Cliente(*loja, "000005", "Novo", "'222'");
  DmMaster().vClie01_Ocupado = true;
  EXPECT_EQ(Enviar("000005"), "<falhou>");
  EXPECT_TRUE(janela->LogContem("Cadastro de cliente em uso por outra transferência: cliente 000005"));
  EXPECT_TRUE(Clientes(*escritorio).empty());
  DmMaster().vClie01_Ocupado = false;
}

// A read that fails is no "not found": neither the generic customer nor a transfer follows.
TEST_F(MapearCliente, LeituraQueFalhaRecusaALinha) {
  ComModulosDesconectados([&] {
    Executar(*loja, "drop index IDX_CLIE01_CGC");
    Executar(*loja, "alter table Clie01 drop Cgc");
    Executar(*loja, "alter table Clie01 add Cgc varchar(18) character set UTF8");
  });
  Cliente(*loja, "000005", "Letra", "null", "'2\xCE\xA9'");  // a letter the office cannot hold
  struct Caso {
    std::string codigo, sqlQueFalhou;
  };
  const Caso casos[] = {
      {"0\xCE\xA9", "select c.Cgc, c.Cpf,"},            // the source customer
      {"000005", "select c.CodClie from Clie01 c\r\n"},  // the office search
  };
  for (const auto& c : casos) {
    janela->memo2.clear();
    EXPECT_EQ(Enviar(c.codigo), "<falhou>");
    EXPECT_EQ(janela->memo2.rfind(c.sqlQueFalhou, 0), 0u) << janela->memo2;
  }
  EXPECT_TRUE(Clientes(*escritorio).empty());
  EXPECT_TRUE(Mapa().empty());
}

}  // namespace
}  // namespace quib
