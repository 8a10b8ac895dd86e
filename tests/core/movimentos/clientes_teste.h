#pragma once
// Customers on a store and an office database: small writers and readers for the customer
// transfer and the customer mapping tests.
#include <functional>
#include <string>
#include <vector>

#include "db/loja_atual.h"
#include "movimentos_teste.h"

namespace quib::teste {

using Lista = std::vector<std::string>;

class ClientesBanco : public MovimentosBanco {
 protected:
  void TearDown() override {
    DefinirCodigoClienteComLoja(false);
    MovimentosBanco::TearDown();
  }

  // cpf and cgc are SQL literals ("'111'" or "null").
  void Cliente(Connection& c, const std::string& codigo, const std::string& nome, const std::string& cpf,
               const std::string& cgc = "null", const std::string& dataCad = "'01.03.2024'") {
    Executar(c, "insert into Clie01 (CodClie, Nome, Cpf, Cgc, Data_Cad) values (" + TextoSQLAspas(codigo) + ", " +
                    TextoSQLAspas(nome) + ", " + cpf + ", " + cgc + ", " + dataCad + ")");
  }
  void Vendedor(Connection& c, const std::string& vendedor, const std::string& cpf, const std::string& situacao = "A") {
    Executar(c, "insert into Vend01 (Vendedor, CpfVend, Situacao) values (" + TextoSQLAspas(vendedor) + ", " +
                    TextoSQLAspas(cpf) + ", " + TextoSQLAspas(situacao) + ")");
  }
  void Generator(Connection& c, long long valor) {
    Executar(c, "set generator GEN_CLIE01 to " + std::to_string(valor));
  }
  // "CodClie|Nome|Cpf|Cgc" in code order.
  Lista Clientes(Connection& c) {
    return Linhas(c, "select CodClie, Nome, Cpf, Cgc from Clie01 order by CodClie");
  }
  // DDL goes in while the modules are not attached.
  void ComModulosDesconectados(const std::function<void()>& f) {
    DmLoja().FDConnection1.Close();
    DmEscritorio().FDConnection1.Close();
    f();
  }
  // A trigger that refuses to write customers named `nome` into Clie01 of `c`.
  void RecusarCliente(Connection& c, const std::string& nome) {
    ComModulosDesconectados([&] {
      Executar(c, "create exception E_CLIENTE 'cliente recusado'");
      Executar(c, "create trigger T_CLIENTE for Clie01 before insert or update as begin if (new.Nome = " +
                      TextoSQLAspas(nome) + ") then exception E_CLIENTE; end");
    });
  }
  int Importados() const {
    int n = 0;
    for (const auto& l : janela->logs)
      if (l == "Importado Cadastro de cliente") ++n;
    return n;
  }
};

}  // namespace quib::teste
