#pragma once
// A mixed store day on a store and an office database, with the office reached through a relay
// that a test cuts: sales of types 1 and B with items, receivables and an invoice with XML, a
// purchase with payables, a deleted payable, a receivable of its own, vouchers, deposits, cash
// closing, customer traffic; two customers new to the office and one it knows by CPF.
// A picture of either side compares every sent table row by row and column by column, with
// customer codes read as the customer's CPF (the office draws new codes from its own generator).
#include <algorithm>
#include <map>

#include "../movimentos/pedidos_teste.h"
#include "rele_cortavel.h"
#include "sync/movimentos/pedi01.h"

namespace quib::teste {

using Retrato = std::map<std::string, Lista>;

class DiaDaLojaBanco : public PedidosBanco {
 protected:
  void SetUp() override {
    PedidosBanco::SetUp();
    rele = std::make_unique<ReleCortavel>(HostDeTeste(), bancos.escritorio.porta);
    Connection& c = DmEscritorio().FDConnection1;
    c.Close();
    c.Server = rele->Servidor();
  }
  void TearDown() override {
    PedidosBanco::TearDown();
    LojasCadastradas.clear();
    rele.reset();
  }

  static void Cliente(Connection& c, const std::string& codigo, const std::string& nome, const std::string& cpf) {
    Executar(c, "insert into Clie01 (CodClie, Nome, Cpf, Data_Cad) values (" + TextoSQLAspas(codigo) + ", " +
                    TextoSQLAspas(nome) + ", " + cpf + ", '01.03.2024')");
  }
  static void ReceberDe(Connection& c, const std::string& pedido, const std::string& parcela,
                        const std::string& cliente) {
    Executar(c, "insert into Rece01 (Pedido, Parcela, Loja, CodClie, Data, Vl_Devi) values (" +
                    TextoSQLAspas(pedido) + ", " + TextoSQLAspas(parcela) + ", '02', " + TextoSQLAspas(cliente) +
                    ", '05.03.2024', 75)");
  }

  // The text of the invoice: accents, a quote and line breaks, as a store writes it.
  static std::string XmlDaNota() {
    std::string xml = "<?xml version=\"1.0\"?>\r\n<nfe><emit>Loja d'Água São João</emit>";
    for (int i = 0; i < 200; ++i) xml += "<det n=\"" + std::to_string(i) + "\">Calçado número " + std::to_string(i) + "</det>\r\n";
    return xml + "</nfe>";
  }

  void MontarDia() {
    Cliente(*loja, "000001", "Consumidor", "null");
    Cliente(*loja, "000010", "Novo Um", "'111'");
    Cliente(*loja, "000011", "Novo Dois", "'222'");
    Cliente(*loja, "000012", "Conhecido na loja", "'333'");
    Cliente(*escritorio, "000001", "Consumidor", "null");
    Cliente(*escritorio, "000300", "Conhecido no escritorio", "'333'");
    Executar(*escritorio, "set generator GEN_CLIE01 to 500");
    Grade(*loja, "PROD1");
    Grade(*escritorio, "PROD1");

    // Sale of type 1: three items, two instalments, an invoice with its XML.
    Pedido(*loja, "V1", "1");
    Executar(*loja, "update Pedi01 set CodForn='000010' where Pedido='V1'");
    for (int i = 1; i <= 3; ++i) Item(*loja, "V1", i);
    ReceberDe(*loja, "V1", "001", "000010");
    ReceberDe(*loja, "V1", "002", "000010");
    Nota(*loja, "V1", "N1", "55", XmlDaNota(), "<dest>Jo\xC3\xA3o</dest>");
    // Sale of type B to the customer the office knows by CPF.
    Pedido(*loja, "V2", "B", ", TPVENDA, DESC2", ", 'X', 0");
    Executar(*loja, "update Pedi01 set CodForn='000012' where Pedido='V2'");
    Item(*loja, "V2", 1, "B");
    Item(*loja, "V2", 2, "B", "'T5'");
    ReceberDe(*loja, "V2", "001", "000012");
    // Purchase with payables; a deleted payable of another order.
    Pedido(*loja, "C1", "2");
    Pagar(*loja, "C1", "001");
    Pagar(*loja, "C1", "002");
    Executar(*loja, "insert into Historico_Paga01 (Pedido, Parcela, Loja, Data, Vl_Devi) values "
                    "('PX', '001', '02', '05.03.2024', 12)");
    // A receivable of its own, to the second new customer.
    ReceberDe(*loja, "R1", "001", "000011");
    // Vouchers with their receivables.
    for (int v : {1, 2}) {
      Executar(*loja, "insert into Vales (Cod_Vale, Data, Loja, Vendedor, Valor) values (" + std::to_string(v) +
                          ", '05.03.2024', '02', 'V1', 5)");
      ReceberDe(*loja, "VALE00000" + std::to_string(v), "001", "000001");
    }
    // Deposits: the office holds an older version of group 1.
    for (const char* g : {"1|001", "1|002", "2|001"}) {
      const std::string s(g);
      Executar(*loja, "insert into Mov_Contas (Pedido, Parcela, Loja, DATA, VALOR) values ('" + s.substr(0, 1) +
                          "', '" + s.substr(2) + "', '02', '05.03.2024', 7)");
    }
    Executar(*escritorio, "insert into Mov_Contas (Pedido, Parcela, Loja, VALOR) values ('1', '009', '02', 1)");
    for (const char* v : {"V1", "V2"})
      Executar(*loja, std::string("insert into Cheq01 (LOJA, VENDEDOR, DATA, TIPO, BRUTO) values ('02', '") + v +
                          "', '05.03.2024', 'DI', 3)");
    for (const char* v : {"V1", "V2"})
      Executar(*loja, std::string("insert into Clie01_Circula (Loja, Data, Vendedor, VendedorPresenca, QtClientes, "
                                  "Cod_Usr) values ('02', '05.03.2024', '") + v + "', 'P', 4, 7)");
  }

  // Every kind, as the operator's send with every box ticked.
  bool EnviarDia() {
    TTiposMovimento todos{};
    for (auto& t : todos) t = true;
    return SincronizarMovimentos(daLojaParaEcritorio, true, todos, d);
  }

  using Tabelas = std::vector<std::pair<std::string, std::string>>;  // table, order

  // The sent tables, the customers and both ledgers (without their Ids).
  static Retrato Retratar(Connection& c) {
    Retrato r = RetratarTabelas(
        c, {{"Pedi01", "Pedido"}, {"Movi01", "Pedido, NroItem"}, {"Nota01", "Pedido, Numero"},
            {"Rece01", "Pedido, Parcela"}, {"Paga01", "Pedido, Parcela, Loja"}, {"Historico_Paga01", "Pedido, Parcela"},
            {"Vales", "Cod_Vale"}, {"Mov_Contas", "Pedido, Parcela"}, {"Cheq01", "Loja, Vendedor, Data"},
            {"Clie01_Circula", "Loja, Vendedor, Data"}, {"Clie01", "Cpf, Nome"}, {"Qtda01", "CodProd, Numero"}});
    // Blobs byte for byte: their lengths and hashes beside the texts.
    r["Nota01:blobs"] = Linhas(c, "select Pedido, Numero, octet_length(Xml), hash(Xml), octet_length(XmlDest), "
                                  "hash(XmlDest) from Nota01 order by Pedido, Numero");
    r["Ledger"] = Linhas(c, "select Tabela, ChaveAndValue, Operacao, ReEnviar from Ac_SincronizacaoDeDados "
                            "order by Tabela, ChaveAndValue, Operacao");
    return r;
  }

  // Every column of every row of the tables, customer codes read as the customer's CPF.
  static Retrato RetratarTabelas(Connection& c, const Tabelas& tabelas) {
    std::map<std::string, std::string> documento;  // customer code -> "cpf:<cpf>"
    for (const auto& l : Linhas(c, "select CodClie, coalesce(Cpf, '') from Clie01"))
      documento[l.substr(0, l.find('|'))] = l.substr(l.find('|') + 1).empty() ? l.substr(0, l.find('|'))
                                                                               : "cpf:" + l.substr(l.find('|') + 1);
    Retrato r;
    for (const auto& [tabela, ordem] : tabelas) {
      auto q = CriarQuery(c);
      q->SetSQL("select * from " + tabela + " order by " + ordem);
      q->Open();
      Lista& linhas = r[tabela];
      for (q->First(); !q->Eof(); q->Next()) {
        std::string linha;
        for (int i = 0; i < q->FieldCount(); ++i) {
          auto f = q->Fields(i);
          std::string valor = f.IsNull() ? "<null>" : f.AsString();
          if ((f.Name() == "CODCLIE" || f.Name() == "CODFORN") && documento.count(valor)) valor = documento[valor];
          linha += (i ? "|" : "") + f.Name() + "=" + valor;
        }
        linhas.push_back(linha);
      }
    }
    return r;
  }

  // No key twice in a ledger, no customer twice at the office.
  static Lista Duplicados(Connection& c) {
    Lista d = Linhas(c, "select Tabela, ChaveAndValue, count(*) from Ac_SincronizacaoDeDados "
                        "group by 1, 2 having count(*) > 1");
    for (const auto& l : Linhas(c, "select Cpf, count(*) from Clie01 where Cpf is not null group by 1 having count(*) > 1"))
      d.push_back("Clie01|" + l);
    return d;
  }

  // The store's picture as the office should hold it: the type-B sale rewritten, the office's
  // ledger keys prefixed with the store code, the invoice status as a text.
  static Retrato ComoNoEscritorio(Retrato r) {
    auto trocar = [](std::string& linha, const std::string& de, const std::string& para) {
      if (auto p = linha.find(de); p != std::string::npos) linha.replace(p, de.size(), para);
    };
    for (auto& l : r["Pedi01"])
      if (l.rfind("PEDIDO=V2|", 0) == 0) {
        trocar(l, "|TIPO=B|", "|TIPO=1|");
        trocar(l, "|OBSP2=<null>", "|OBSP2=" + TextoObsVendaTipoB());
      }
    for (auto& l : r["Movi01"])
      if (l.rfind("PEDIDO=V2|", 0) == 0) trocar(l, "|TIPO=B|", l.find("PEDIDOORIGEM=T5") != std::string::npos ? "|TIPO=5|" : "|TIPO=1|");
    for (auto& l : r["Nota01"]) trocar(l, "|XMLSTATUS=<null>", "|XMLSTATUS=");  // written as a text
    for (auto& l : r["Ledger"]) l.insert(l.find('|') + 1, "02-");
    std::sort(r["Ledger"].begin(), r["Ledger"].end());
    return r;
  }

  // The office equals the store for every sent table; each sent key once in each ledger.
  void ConferirEscritorioIgualALoja(const Lista& chaves = ChavesDoDia()) {
    auto esc = bancos.escritorio.Conectar();
    Retrato daLoja = ComoNoEscritorio(Retratar(*loja)), doEscritorio = Retratar(*esc);
    std::sort(doEscritorio["Ledger"].begin(), doEscritorio["Ledger"].end());  // in the same order as the store's
    for (const auto& [tabela, linhas] : daLoja) EXPECT_EQ(doEscritorio[tabela], linhas) << tabela;
    EXPECT_EQ(Linhas(*loja, "select Tabela || '|' || ChaveAndValue from Ac_SincronizacaoDeDados order by 1"),
              chaves);
    EXPECT_EQ(Duplicados(*loja), Lista{});
    EXPECT_EQ(Duplicados(*esc), Lista{});
  }

  // Every key of the day in the store's ledger.
  static Lista ChavesDoDia() {
    return {"Cheq01#Linhas|02;V1;05.03.2024#1", "Cheq01#Linhas|02;V2;05.03.2024#1", "Cheq01|02;V1;05.03.2024",
            "Cheq01|02;V2;05.03.2024", "Clie01_Circula|02;V1;05.03.2024", "Clie01_Circula|02;V2;05.03.2024",
            "Mov_Contas#Linhas|1#2", "Mov_Contas#Linhas|2#1", "Mov_Contas|1", "Mov_Contas|2", "Nota01|V1;N1",
            "Paga01|C1;001;02", "Paga01|C1;002;02", "Paga01|PX;001;02", "Pedi01|C1", "Pedi01|V1", "Pedi01|V2",
            "Rece01|R1;001", "Rece01|V1;001", "Rece01|V1;002", "Rece01|V2;001", "Rece01|VALE000001;001",
            "Rece01|VALE000002;001", "Vales|1", "Vales|2"};
  }

  // The line that a lost link leaves in the log (the client library's own text).
  std::string LinhaDoCorte() const {
    for (const auto& l : janela->logs)
      if (l.find("connection") != std::string::npos) return l;
    return "";
  }

  std::unique_ptr<ReleCortavel> rele;
};

}  // namespace quib::teste
