// Salesmen (their selection per case, row commits under the busy flag) and users with their
// rights in batches.
#include <gtest/gtest.h>

#include "cadastros_gerais_teste.h"

namespace quib {
namespace {

using namespace teste::cadastros;

// A text-only test: the clock is fixed and the start-up texts initialised before any selection is
// built.
TEST(Vend01Selecao, QuatroCasos) {
  DefinirRelogio([] { return CodificarData(2024, 3, 12) + 0.5; });
  InicializarSqlOrigem();
  const std::string base = "select v.*\r\nfrom Vend01 v\r\nwhere (1=1)";
  const std::string ordem = "\r\norder by v.Data_Cad, v.Vendedor";
  const std::string usuarios = " exists(select u.vendedor from usuario u where u.vendedor=v.vendedor)\r\n";
  // The customer text nested in the recent case is built with the flag on and a condition tying
  // customer to salesman.
  const std::string clientes = SqlSelectClie01(daEscritorioParaLoja, true, " and c.Vendedor=v.Vendedor", "", kD);
  // The condition's own leading space plus the one the builder adds gives two spaces before it.
  ASSERT_NE(clientes.find("  and c.Vendedor=v.Vendedor\r\n"), std::string::npos);
  // With salesmen asked and the flag on, the date test is joined by an exists on customers when
  // those were asked and by the users test when users were; with salesmen not asked only the users
  // test remains, and with the flag off the whole table is selected.
  struct Caso {
    bool soDeHoje, usuario, vend01, clie01;
    std::string esperado;
  } casos[] = {
      // users without salesmen: the salesmen that are users, whatever the flag
      {true, true, false, true, base + "\r\n  and " + usuarios + ordem},
      {false, true, false, false, base + "\r\n  and " + usuarios + ordem},
      // only recent: registered since D, or tied to a received customer or to a user
      {true, true, true, true,
       base + "\r\n and (v.Data_Cad>='10.03.2024'\r\n or  exists(" + clientes + ") or " + usuarios + ") " + ordem},
      {true, false, true, false, base + "\r\n and (v.Data_Cad>='10.03.2024'\r\n) " + ordem},
      // whole
      {false, true, true, true, base + ordem},
  };
  for (const auto& c : casos)
    EXPECT_EQ(SqlSelectVend01(daEscritorioParaLoja, c.soDeHoje, c.usuario, kD, c.vend01, c.clie01), c.esperado)
        << c.soDeHoje << c.usuario << c.vend01 << c.clie01;
  // Unlike the fixtures, this test has no TearDown, so it resets the clock itself.
  DefinirRelogio(nullptr);
}

class Vend01Teste : public CadastrosGeraisTeste {
 protected:
  // Four office salesmen: NOVO registered after kD, VELHO, CLIE and USU older, CLIE tied to a
  // customer registered on the 10th and USU to a user; the store already holds LOJA.
  void SetUp() override {
    CadastrosGeraisTeste::SetUp();
    Executar(*escritorio_,
             {"insert into Vend01 (Vendedor, NomeVend, ComissaoVe, SalVend, NascVend, Data_Cad, CpfVend) values "
              "('NOVO', 'Ana D''Arc', 2.5, 1500.75, '01.02.1990', '11.03.2024', '999')",
              "insert into Vend01 (Vendedor, NomeVend, Data_Cad) values ('VELHO', 'Sem vínculo', '01.01.2020')",
              "insert into Vend01 (Vendedor, NomeVend, Data_Cad) values ('CLIE', 'De cliente', '01.01.2020')",
              "insert into Vend01 (Vendedor, NomeVend, Data_Cad) values ('USU', 'Usuário', '01.01.2020')",
              "insert into Usuario (Codigo, Nome, Vendedor) values (1, 'u', 'USU')",
              "insert into Clie01 (CodClie, Vendedor, Data_Cad) values ('000001', 'CLIE', '10.03.2024')"});
    Executar(*loja_, {"insert into Vend01 (Vendedor, NomeVend) values ('LOJA', 'só na loja')"});
  }
  // Unlike the other steps, this one takes connections, kD and the flag.
  bool Importar(bool soDeHoje) {
    return ImportarVend01(daEscritorioParaLoja, ConexaoEscritorio(), ConexaoLoja(), kD, soDeHoje);
  }
  std::string Recebidos() {
    return Valor(*loja_, "select list(Vendedor, ',') from (select Vendedor from Vend01 order by 1)");
  }
};

// Traced: with all three asked and recent, NOVO passes by date, CLIE by customer 000001
// (registered on the 10th, not before kD) and USU as a user, leaving VELHO out; customers alone
// with the flag off take all four.
TEST_F(Vend01Teste, OsPedidosEscolhemOsVendedores) {
  struct Caso {
    TContextoRecepcao contexto;
    bool soDeHoje;
    const char* esperado;
  } casos[] = {
      {{}, false, "LOJA"},                     // nothing asked: nothing done
      {{.usuario = true}, false, "LOJA,USU"},  // users alone: the salesmen that are users
      {{.usuario = true, .vend01 = true, .clie01 = true}, true, "CLIE,LOJA,NOVO,USU"},
      {{.vend01 = true}, true, "LOJA,NOVO"},
      {{.clie01 = true}, false, "CLIE,LOJA,NOVO,USU,VELHO"},
  };
  for (const auto& c : casos) {
    // Each case starts from LOJA alone in the store, the row no case removes.
    Executar(*loja_, {"delete from Vend01 where Vendedor<>'LOJA'"});
    DefinirContextoRecepcao(c.contexto);
    EXPECT_TRUE(Importar(c.soDeHoje)) << c.esperado;
    EXPECT_EQ(Recebidos(), c.esperado);
    // The busy flag must be back to false after every run.
    EXPECT_FALSE(DmMaster().vVend01_Ocupado);
  }
  // The copied row keeps the doubled quote, decimals and dates; Pis, absent from the office
  // insert, stays null.
  EXPECT_EQ(Valor(*loja_, "select NomeVend, ComissaoVe, SalVend, NascVend, Data_Cad, CpfVend, Pis from Vend01 "
                          "where Vendedor='NOVO'"),
            "Ana D'Arc|2.5|1500.75|01.02.1990|11.03.2024|999|<null>");
  EXPECT_FALSE(janela_->LogContem("Importado"));  // this step never logs one
  // The last case wrote four office salesmen, so the last position reported is 4.
  EXPECT_EQ(Posicoes(*janela_, "Importando Vendedor").back(), 4);
}

TEST_F(Vend01Teste, SelecaoQueFalhaEFalhaVaziaESucesso) {
  DefinirContextoRecepcao({.usuario = true});
  Executar(*escritorio_, {"delete from Usuario"});
  // No users means nothing selected, which still counts as success.
  EXPECT_TRUE(Importar(false));  // empty
  ConexaoEscritorio().Close();
  Executar(*escritorio_, {"drop table Usuario"});
  // Dropping the table makes the selection fail: the step returns false, memo2 shows the selection
  // text, no row reaches the store, and the busy flag is cleared on failure too.
  EXPECT_FALSE(Importar(false));  // failed
  EXPECT_NE(janela_->memo2.find("from usuario u"), std::string::npos);
  EXPECT_EQ(Recebidos(), "LOJA");
  EXPECT_FALSE(DmMaster().vVend01_Ocupado);
}

class UsuarioTeste : public CadastrosGeraisTeste {
 protected:
  bool Importar() { return ImportarUsuario(daEscritorioParaLoja, true, QryEscritorio(), QryLoja()); }
};

TEST_F(UsuarioTeste, UsuariosEDepoisDireitos) {
  // A quote, a non-ASCII letter and a trailing space, all of which must arrive unchanged.
  const std::string senha = "x'ç€ ";
  Executar(*escritorio_,
           {"insert into Usuario values (1, 'Ana', " + TextoSQLAspas(senha) + ", '', 'S', 'A', 12.5, '')",
            "insert into Usuario values (2, 'Bia', 'b', '02', 'N', 'A', null, 'V1')",
            "insert into Usuario (Codigo, Nome) values (3, null)",
            "insert into Modulo values ('1', 'Vendas', 'S', 'S', 'N', 'N', 'S', 'N')",
            "insert into Modulo (Usuario, Modulo, Entrar) values ('2', 'Caixa ''A''', 'N')"});
  Executar(*loja_, {"insert into Usuario (Codigo, Nome, Loja, Vendedor) values (2, 'velho', '09', 'VX')",
                    "insert into Usuario (Codigo, Nome) values (9, 'só na loja')",
                    "insert into Modulo (Usuario, Modulo, Entrar) values ('9', 'Vendas', 'S')"});

  ASSERT_TRUE(Importar());
  // Empty Loja and Vendedor texts from the office arrive as null.
  EXPECT_EQ(Valor(*loja_, "select Nome, Loja, Gerente, Status, DescVenda, Vendedor from Usuario where Codigo=1"),
            "Ana|<null>|S|A|12.5|<null>");
  EXPECT_EQ(Valor(*loja_, "select Senha from Usuario where Codigo=1"), senha);
  // The store's older row 2 is replaced, its DescVenda becoming null.
  EXPECT_EQ(Valor(*loja_, "select Nome, Loja, DescVenda, Vendedor from Usuario where Codigo=2"), "Bia|02|<null>|V1");
  // User 9, only in the store, remains, and so do its rights.
  EXPECT_EQ(Valor(*loja_, "select list(Codigo || ':' || coalesce(Nome, '-'), ',') from "
                          "(select * from Usuario order by 1)"),
            "1:Ana,2:Bia,3:-,9:só na loja");
  EXPECT_EQ(Valor(*loja_, "select list(Usuario || Modulo || coalesce(Entrar, '-') || coalesce(Todas_Loja, '-'), ',') "
                          "from (select * from Modulo order by 1, 2)"),
            "1VendasSN,2Caixa 'A'N-,9VendasS-");
  // Users are logged first, then their rights.
  EXPECT_EQ(janela_->logs, (std::vector<std::string>{"Importado Usuário", "Importado Usuário[Acessos]"}));
  EXPECT_EQ(Posicoes(*janela_, "Importando Usuário"), (std::vector<int>{1, 2, 3}));
  // Exposto must not find the start of the password.
  EXPECT_FALSE(Exposto("x'"));
}

// One user of the batch refused by the store: the SQL memo shows the statement with that user's
// values (the password hidden), the log names the user and the column, and the others arrive.
TEST_F(UsuarioTeste, UsuarioRecusadoNoLoteMostradoComSeusValores) {
  Executar(*escritorio_, {"insert into Usuario values (1, 'Ana', 'senha-da-ana', '02', 'S', 'A', 12.5, 'V1')",
                          "insert into Usuario values (2, 'Bernadete', 'senha-da-bia', '', 'N', 'A', null, 'V''2')",
                          "insert into Usuario values (3, 'Caio', 'senha-do-caio', '02', 'N', 'A', 1, 'V3')"});
  // Nome is narrowed to 6 characters, so only the second user's 9-character name is too long; the
  // others fit.
  Executar(*loja_, {"alter table Usuario drop Nome", "alter table Usuario add Nome varchar(6)"});

  EXPECT_TRUE(Importar());
  EXPECT_EQ(Valor(*loja_, "select list(Codigo) from (select Codigo from Usuario order by Codigo)"), "1,3");
  // The statement shows the password as ***, the empty Loja as null and the quote of 'V''2'
  // doubled, and is an update or insert matching Codigo.
  EXPECT_EQ(janela_->memo2,
            "update or insert into Usuario (Codigo,Nome,Senha,Loja,Gerente,Status,DescVenda,Vendedor) \r\n"
            "values (2,'Bernadete',***,null,'N','A',null,'V''2' )\r\nMatching (Codigo)");
  EXPECT_TRUE(janela_->LogContem("Linha recusada: tabela Usuario, chave Codigo=2; o texto da coluna Nome tem 9 "
                                 "caracteres e a coluna comporta 6: "));
  EXPECT_TRUE(janela_->LogContem("string right truncation"));
  EXPECT_FALSE(Exposto("senha-d"));
}

TEST_F(UsuarioTeste, DireitosSoDepoisDosUsuarios) {
  Executar(*escritorio_, {"insert into Usuario (Codigo, Nome, Senha) values (1, 'RUIM', 'senha-secreta')",
                          "insert into Modulo (Usuario, Modulo, Entrar) values ('1', 'Vendas', 'S')"});
  // With the column renamed, every user write fails.
  teste::cadastros::RenomearColuna(*loja_, "Usuario", "Gerente", "Gerente_X");  // the users cannot be written
  EXPECT_FALSE(Importar());
  EXPECT_EQ(Contar(*loja_, "Usuario"), 0);
  // Rights are never attempted after users fail, so Modulo stays empty though the office has one.
  EXPECT_EQ(Contar(*loja_, "Modulo"), 0);
  EXPECT_TRUE(janela_->LogContem("GERENTE"));
  EXPECT_FALSE(Exposto("senha-secreta"));
  EXPECT_FALSE(janela_->LogContem("Importando Usuário[Acessos]"));
  // No progress title may mention Acessos either.
  for (const auto& p : janela_->progresso) EXPECT_EQ(p.titulo.find("Acessos"), std::string::npos);
}

}  // namespace
}  // namespace quib
