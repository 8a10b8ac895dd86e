// What the system parameters option brings: e-mail accounts with their passwords, label layouts
// replaced in one transaction, and the parameter row with its module switches.
#include <gtest/gtest.h>

#include "cadastros_gerais_teste.h"

namespace quib {
namespace {

using namespace teste::cadastros;

// A quote, "ç", "€" and a trailing blank.
const std::string kSenha = "a'b ç€ ";

class ParametrosSistemaTeste : public CadastrosGeraisTeste {};

// The office's row 1 carries the full password and row 2 a null password. At the store, row 2
// holds old values and row 9 exists only there.
TEST_F(ParametrosSistemaTeste, EmailGuardaASenhaExataENaoAMostraQuandoFalha) {
  Executar(*escritorio_, {"insert into Cad_Email values (1, 'smtp.x', 587, 'eu@x', " + TextoSQLAspas(kSenha) +
                              ", 'S', 'r@x', 7)",
                          "insert into Cad_Email (Id, Smtp, Senha) values (2, 'sem senha', null)"});
  Executar(*loja_, {"insert into Cad_Email (Id, Smtp, Senha) values (2, 'velho', 'velha')",
                    "insert into Cad_Email (Id, Smtp, Senha) values (9, 'só na loja', 's9')"});

  ASSERT_TRUE(ImportarCadEmail(daEscritorioParaLoja, true, QryEscritorio(), QryLoja()));
  EXPECT_EQ(Valor(*loja_, "select Smtp, Porta, Usuario, Ssl, Replay, Cod_Usr from Cad_Email where Id=1"),
            "smtp.x|587|eu@x|S|r@x|7");
  EXPECT_EQ(Valor(*loja_, "select Senha from Cad_Email where Id=1"), kSenha);
  // Comparing octet lengths with the office checks the stored bytes and not just the characters
  // after any character-set conversion.
  EXPECT_EQ(Valor(*loja_, "select octet_length(Senha) from Cad_Email where Id=1"),
            Valor(*escritorio_, "select octet_length(Senha) from Cad_Email where Id=1"));
  // The office's null password replaces 'velha', and store-only row 9 keeps its own.
  EXPECT_EQ(Valor(*loja_, "select Smtp, Senha from Cad_Email where Id=2"), "sem senha|<null>");
  EXPECT_EQ(Valor(*loja_, "select Senha from Cad_Email where Id=9"), "s9");
  EXPECT_EQ(janela_->logs, std::vector<std::string>{"Importado Parâmetros do Sistema - Cadastro de Email"});

  // Each of the two statements forced to fail by a store trigger.
  // The row refused is named and passed over; the password statement failing fails the step.
  struct Caso {
    const char* quando;
    const char* memo;
    bool recusada;
  } casos[] = {
      {"inserting", "update or insert into Cad_Email (Id,Smtp,Porta,Usuario,Ssl,Replay,Cod_Usr) \r\n values (1,", true},
      {"updating", "Update Cad_Email set Senha=***\r\nWhere (Id=1)", false},
  };
  Executar(*loja_, {"create exception E_EMAIL_TESTE 'recusado'"});
  for (const auto& c : casos) {
    ConexaoLoja().Close();  // its prepared statements would keep the trigger they were prepared with
    // Row 1 is deleted first, so the first statement inserts it. The "inserting" trigger then
    // refuses that statement, while the "updating" trigger lets the insert through and refuses
    // only the password update that follows.
    Executar(*loja_, {"delete from Cad_Email where Id=1",
                      std::string("create or alter trigger TR_EMAIL_TESTE for Cad_Email before insert or update as "
                                  "begin if (new.Id = 1 and ") +
                          c.quando + ") then exception E_EMAIL_TESTE; end"});
    janela_->logs.clear();
    janela_->memo2.clear();
    // recusada doubles as the expected return. A refused row is named and passed over, so the step
    // succeeds, but a failed password statement fails the step.
    EXPECT_EQ(ImportarCadEmail(daEscritorioParaLoja, true, QryEscritorio(), QryLoja()), c.recusada) << c.quando;
    // The memo shows the failing statement with the password masked as ***.
    EXPECT_NE(janela_->memo2.find(c.memo), std::string::npos) << janela_->memo2;
    EXPECT_TRUE(janela_->LogContem("E_EMAIL_TESTE"));
    EXPECT_EQ(janela_->LogContem("Linha recusada: tabela Cad_Email, chave Id=1: "), c.recusada)
        << ::testing::PrintToString(janela_->logs);
    // Neither the raw password nor its form with doubled quotes may appear anywhere.
    EXPECT_FALSE(Exposto("a'b")) << c.quando;
    EXPECT_FALSE(Exposto("a''b")) << c.quando;
    EXPECT_EQ(janela_->LogContem("Importado"), c.recusada);
  }
}

TEST_F(ParametrosSistemaTeste, EtiquetasSubstituidasNumaSoTransacao) {
  // The command text carries control bytes and a trailing blank, and must arrive unchanged.
  const std::string comando = "\x1b" "@\r\nN\r\nq812 ";  // ESC, CR LF and a trailing blank
  // Item 7 has no header at the office, yet the test expects its line to be imported all the same.
  Executar(*escritorio_,
           {"insert into Cad_Etiqueta values (1, 'Gôndola ''A''', 3, " + TextoSQLAspas(comando) + ", 'Q40 ', null, 2)",
            "insert into Cad_EtiquetaItem values (1, 1, 1, 'Preço: ', 'PRECO', 0, 10)",
            "insert into Cad_EtiquetaItem values (1, 2, 1, null, 'DESCR', 1, null)",
            // a line of a layout the office has no header for
            "insert into Cad_EtiquetaItem values (7, 1, 2, 'órfã', 'X', 2, 3)"});
  Executar(*loja_, {"insert into Cad_Etiqueta (Id, Descricao) values (5, 'da loja')",
                    "insert into Cad_EtiquetaItem (IdEtiq, Ordem, NrEtiq, Texto) values (5, 1, 1, 'da loja')"});
  const std::string cabecalhos = "select list(Id || ':' || Descricao, ',') from (select * from Cad_Etiqueta order by Id)";
  const std::string linhas =
      "select list(IdEtiq || '.' || Ordem || ':' || coalesce(Texto, '-'), ',') from "
      "(select * from Cad_EtiquetaItem order by IdEtiq, Ordem)";

  // Lines that cannot be written take the replaced headers back with them.
  teste::cadastros::RenomearColuna(*loja_, "Cad_EtiquetaItem", "NomeCampo", "NomeCampo_X");
  // The renamed column makes the lines unwritable, and the headers already replaced in the same
  // transaction go back to the store's 5. The log names the column in upper case.
  EXPECT_FALSE(ImportarCadEtiqueta(daEscritorioParaLoja, true, QryEscritorio(), ConexaoLoja()));
  teste::cadastros::RenomearColuna(*loja_, "Cad_EtiquetaItem", "NomeCampo_X", "NomeCampo");
  EXPECT_EQ(Valor(*loja_, cabecalhos), "5:da loja");
  EXPECT_EQ(Valor(*loja_, linhas), "5.1:da loja");
  EXPECT_TRUE(janela_->LogContem("NOMECAMPO"));

  janela_->logs.clear();
  ASSERT_TRUE(ImportarCadEtiqueta(daEscritorioParaLoja, true, QryEscritorio(), ConexaoLoja()));
  EXPECT_EQ(Valor(*loja_, cabecalhos), "1:Gôndola 'A'");
  EXPECT_EQ(Valor(*loja_, linhas), "1.1:Preço: ,1.2:-,7.1:órfã");
  EXPECT_EQ(Valor(*loja_, "select QtetqPorLinha, ComandoQtLinha, LogoTexto, ParcelaQt from Cad_Etiqueta"),
            "3|Q40 |<null>|2");
  EXPECT_EQ(Valor(*loja_, "select ComandoConfiguracao from Cad_Etiqueta"), comando);
  EXPECT_EQ(Valor(*loja_, "select NrEtiq, NomeCampo, CharIni, CharQt from Cad_EtiquetaItem where IdEtiq=7"),
            "2|X|2|3");
  EXPECT_EQ(janela_->logs, (std::vector<std::string>{"Importado Cadastro de etiquetas[Cabeçalhod]",
                                                     "Importado Cadastro de etiquetas[Detalhes]"}));

  // No headers at the office: the store keeps its own; the lines still arrive.
  Executar(*escritorio_, {"delete from Cad_Etiqueta", "update Cad_EtiquetaItem set Texto='nova' where IdEtiq=7"});
  ASSERT_TRUE(ImportarCadEtiqueta(daEscritorioParaLoja, true, QryEscritorio(), ConexaoLoja()));
  EXPECT_EQ(Valor(*loja_, cabecalhos), "1:Gôndola 'A'");
  EXPECT_EQ(Valor(*loja_, linhas), "1.1:Preço: ,1.2:-,7.1:nova");
}

class Param01Teste : public CadastrosGeraisTeste {
 protected:
  void SetUp() override {
    CadastrosGeraisTeste::SetUp();
    // The office has one parameter row with a doubled quote, a decimal TAB1 of 1.25 and two module
    // switches, one of them holding a bracket and a bar.
    Executar(*escritorio_, {"insert into Param01 (EMPRESA, CIDADE, CNPJ, LOJA, TAB1, VR_SUBTRIB, Nfe_Email) values "
                            "('Empresa D''Ávila', 'Goiânia', '12.345.678/0001-90', '01', 1.25, 10.5, 'nfe@x')",
                            "insert into Param01_Modulo values ('[NFE|4.00]', 'S')",
                            "insert into Param01_Modulo values ('CAIXA', 'N')"});
  }
  bool Importar() { return ImportarParam01(daEscritorioParaLoja, true, QryEscritorio(), ConexaoLoja()); }
  // A row count is followed by distinct lists, so two store rows with equal values collapse to
  // one. TAB1 is scaled by 100, giving 1.25 as 125, and a null FAX reads '-'.
  std::string Parametros() {
    return Valor(*loja_, "select count(*), list(distinct EMPRESA), list(distinct CNPJ), list(distinct cast(TAB1 * 100 as integer)), "
                         "list(distinct VR_SUBTRIB), list(distinct coalesce(FAX, '-')) from Param01");
  }
  std::string Modulos() {
    return Valor(*loja_, "select list(MODULO || '=' || ENTRAR, ',') from (select * from Param01_Modulo order by 1)");
  }
  // Reads the company from DmLoja's in-memory copy of Param01, or "<vazia>" when the copy is
  // inactive or has no records.
  std::string EmpresaNaCopia() {
    MemTable& copia = DmLoja().CdsParam01;
    if (!copia.Active() || copia.RecordCount() == 0) return "<vazia>";
    copia.First();
    return CampoComoTexto(copia, "EMPRESA");
  }
};

// On a store with no parameter row, the office's row is inserted and the switches are replaced.
// The in-memory copy reloads, two log lines appear and one progress position is shown.
TEST_F(Param01Teste, LojaLimpaRecebeALinhaEACopiaRecarrega) {
  ASSERT_EQ(EmpresaNaCopia(), "<vazia>");
  ASSERT_TRUE(Importar());
  EXPECT_EQ(Parametros(), "1|Empresa D'Ávila|12.345.678/0001-90|125|10.50|-");
  EXPECT_EQ(Modulos(), "CAIXA=N,[NFE|4.00]=S");
  EXPECT_EQ(EmpresaNaCopia(), "Empresa D'Ávila");
  EXPECT_EQ(janela_->logs, (std::vector<std::string>{"Importado Parâmetros do Sistema",
                                                     "Importado Parâmetros do Sistema[Parâmetros]"}));
  EXPECT_EQ(Posicoes(*janela_, "Importando Parâmetros do Sistema"), std::vector<int>{1});
}

TEST_F(Param01Teste, DuasLinhasNaLojaSaoAmbasAtualizadas) {
  Executar(*loja_, {"insert into Param01 (EMPRESA, FAX, TAB1) values ('Loja A', '1', 9)",
                    "insert into Param01 (EMPRESA, FAX, TAB1) values ('   ', '2', 8)",
                    "insert into Param01_Modulo values ('VELHO', 'S')"});
  ASSERT_TRUE(DmMaster().LojaParam01(SqlOrigem.Param01));  // the copy has a company: it is not reloaded
  ASSERT_TRUE(Importar());
  // The office's null FAX is written over both rows too.
  EXPECT_EQ(Parametros(), "2|Empresa D'Ávila|12.345.678/0001-90|125|10.50|-");
  EXPECT_EQ(Modulos(), "CAIXA=N,[NFE|4.00]=S");
  EXPECT_EQ(EmpresaNaCopia(), "Loja A");
}

TEST_F(Param01Teste, ChaveQueFalhaDeixaAsDuasTabelasComoEstavam) {
  Executar(*loja_, {"insert into Param01 (EMPRESA, TAB1) values ('Loja A', 9)",
                    "insert into Param01_Modulo values ('VELHO', 'S')"});
  teste::cadastros::RenomearColuna(*loja_, "Param01_Modulo", "ENTRAR", "ENTRAR_X");  // no switch can be written
  EXPECT_FALSE(Importar());
  teste::cadastros::RenomearColuna(*loja_, "Param01_Modulo", "ENTRAR_X", "ENTRAR");
  // The store row is unchanged, with TAB1 9 shown as 900 and its null CNPJ kept, and its switches
  // stay VELHO=S.
  EXPECT_EQ(Parametros(), "1|Loja A|<null>|900|<null>|-");
  EXPECT_EQ(Modulos(), "VELHO=S");
  EXPECT_EQ(EmpresaNaCopia(), "<vazia>");  // no reload after a failure
  EXPECT_TRUE(janela_->LogContem("ENTRAR"));
  EXPECT_FALSE(janela_->LogContem("Importado Parâmetros do Sistema[Parâmetros]"));
}

// With no row at the office, the store's own row is kept, yet the copy still reloads from it. Only
// the switches are logged.
TEST_F(Param01Teste, SemLinhaNoEscritorioACopiaRecarregaMesmoAssim) {
  Executar(*escritorio_, {"delete from Param01"});
  Executar(*loja_, {"insert into Param01 (EMPRESA) values ('Da loja')"});
  ASSERT_TRUE(Importar());
  EXPECT_EQ(Parametros(), "1|Da loja|<null>|<null>|<null>|-");
  EXPECT_EQ(EmpresaNaCopia(), "Da loja");
  EXPECT_FALSE(janela_->LogContem("Importado Parâmetros do Sistema\n"));
  EXPECT_EQ(janela_->logs, std::vector<std::string>{"Importado Parâmetros do Sistema[Parâmetros]"});
}

}  // namespace
}  // namespace quib
