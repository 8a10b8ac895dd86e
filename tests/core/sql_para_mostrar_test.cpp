// A failed statement is shown with the values of the row that failed in place of its parameters,
// as literals of the toolkit, long values cut and secret columns hidden.
#include "db/sql_para_mostrar.h"

#include <gtest/gtest.h>

#include <functional>

namespace quib {
namespace {

using Parametros = std::vector<fb::Param>;

// Parameters of one row each, set by the case.
Parametros Um(const std::string& nome, const std::function<void(fb::Param&)>& definir) {
  Parametros p{fb::Param(nome)};
  definir(p.front());
  return p;
}

std::string Repetir(const std::string& pedaco, int vezes) {
  std::string r;
  for (int i = 0; i < vezes; ++i) r += pedaco;
  return r;
}

TEST(SqlParaMostrar, ValoresDaLinhaNoLugarDosParametros) {
  const TDateTime dia = CodificarData(2024, 5, 31);
  const struct {
    const char* caso;
    std::string sql;
    Parametros parametros;
    std::string mostrado;
  } casos[] = {
      {"texto com aspas", "insert into T (Nome) values (:Nome)",
       Um("Nome", [](fb::Param& p) { p.SetString(0, "O'BRIEN"); }), "insert into T (Nome) values ('O''BRIEN')"},
      {"nulo", "update T set Obs=:Obs where Id=1", Um("Obs", [](fb::Param& p) { p.SetNull(0); }),
       "update T set Obs=null where Id=1"},
      {"data", "insert into T (D) values (:D)", Um("D", [&](fb::Param& p) { p.SetDate(0, dia); }),
       "insert into T (D) values ('31.05.2024')"},
      {"data e hora", "insert into T (D) values (:D)",
       Um("D", [&](fb::Param& p) { p.SetDateTime(0, dia + CodificarHora(14, 25, 30, 500)); }),
       "insert into T (D) values ('31.05.2024 14:25:30')"},
      {"decimal com ponto", "insert into T (V) values (:V)", Um("V", [](fb::Param& p) { p.SetFloat(0, 1234.5); }),
       "insert into T (V) values (1234.5)"},
      {"moeda", "insert into T (V) values (:V)", Um("V", [](fb::Param& p) { p.SetCurrency(0, 0.33); }),
       "insert into T (V) values (0.33)"},
      {"inteiro grande com todos os dígitos", "insert into T (N) values (:N)",
       Um("N", [](fb::Param& p) { p.SetInteger(0, 9007199254740993); }), "insert into T (N) values (9007199254740993)"},
      {"texto longo cortado sem partir um caractere", "insert into T (Obs) values (:Obs)",
       Um("Obs", [](fb::Param& p) { p.SetString(0, Repetir("ç", 99) + "'" + Repetir("x", 50)); }),
       "insert into T (Obs) values ('" + Repetir("ç", 99) + "'''…(150 caracteres))"},
      {"blob binário em hexadecimal, cortado", "insert into T (B) values (:B)",
       Um("B", [](fb::Param& p) { p.SetBlob(0, std::string("\x00\xff", 2) + std::string(98, 'A')); }),
       "insert into T (B) values (x'00FF" + Repetir("41", 48) + "'…(100 bytes))"},
      {"parâmetro dentro de literal, comentário e nome entre aspas fica como está",
       "select ':Nome', \":Nome\" from T /* :Nome */ where A = :Nome -- :Nome\n",
       Um("Nome", [](fb::Param& p) { p.SetString(0, "x"); }),
       "select ':Nome', \":Nome\" from T /* :Nome */ where A = 'x' -- :Nome\n"},
      {"o mesmo nome duas vezes, sem caixa", "select 1 from T where A = :Id or B = :ID",
       Um("id", [](fb::Param& p) { p.SetInteger(0, 4); }), "select 1 from T where A = 4 or B = 4"},
      {"parâmetro sem valor guardado fica com o nome", "insert into T (A, B) values (:A, :B)",
       Um("A", [](fb::Param& p) { p.SetInteger(0, 1); }), "insert into T (A, B) values (1, :B)"},
      {"senha do usuário", "update or insert into Usuario (Codigo,Senha) \r\nvalues (:Codigo,:Senha )",
       [] {
         Parametros p{fb::Param("Codigo"), fb::Param("Senha")};
         p[0].SetInteger(0, 7);
         p[1].SetString(0, "segredo");
         return p;
       }(),
       "update or insert into Usuario (Codigo,Senha) \r\nvalues (7,*** )"},
      {"senha do e-mail atribuída", "Update Cad_Email set Senha=:Senha\r\nWhere (Id=1)",
       Um("Senha", [](fb::Param& p) { p.SetString(0, "segredo"); }), "Update Cad_Email set Senha=***\r\nWhere (Id=1)"},
      {"coluna secreta por outro nome de parâmetro", "insert into USUARIO (\"SENHA\") values (:X)",
       Um("X", [](fb::Param& p) { p.SetString(0, "segredo"); }), "insert into USUARIO (\"SENHA\") values (***)"},
      {"senha atribuída por nome entre aspas e por apelido",
       "update Usuario u set \"SENHA\" = :S, u.Senha= :T where Codigo=:C",
       [] {
         Parametros p{fb::Param("S"), fb::Param("T"), fb::Param("C")};
         p[0].SetString(0, "segredo");
         p[1].SetString(0, "segredo");
         p[2].SetInteger(0, 3);
         return p;
       }(),
       "update Usuario u set \"SENHA\" = ***, u.Senha= *** where Codigo=3"},
      {"certificado da loja", "update or insert into Loja01 (CodLoja,NfeCert_Arquivo) values ('01',:NfeCert_Arquivo)",
       Um("NfeCert_Arquivo", [](fb::Param& p) { p.SetBlob(0, "chave privada"); }),
       "update or insert into Loja01 (CodLoja,NfeCert_Arquivo) values ('01',***)"},
      {"coluna de mesmo nome em tabela sem segredo aparece", "insert into Cliente (Senha) values (:Senha)",
       Um("Senha", [](fb::Param& p) { p.SetString(0, "1234"); }), "insert into Cliente (Senha) values ('1234')"},
      {"texto inteiro cortado", "select '" + Repetir("a", 8100) + "' from T where A=:A",
       Um("A", [](fb::Param& p) { p.SetInteger(0, 1); }), "select '" + Repetir("a", 7992) + "…(8126 caracteres)"},
  };
  for (const auto& c : casos) EXPECT_EQ(SqlComValores(c.sql, c.parametros, 0), c.mostrado) << c.caso;
}

TEST(SqlParaMostrar, LinhaDoLoteOuNenhuma) {
  Parametros p{fb::Param("Pedido")};
  p[0].Resize(3);
  for (int i = 0; i < 3; ++i) p[0].SetString(i, "P" + std::to_string(i));
  const std::string sql = "delete from Pedi01 where Pedido=:PEDIDO";
  EXPECT_EQ(SqlComValores(sql, p, 2), "delete from Pedi01 where Pedido='P2'");
  EXPECT_EQ(SqlComValores(sql, p, std::nullopt), sql);  // the row is not known: the text as it is
  EXPECT_EQ(SqlComValores(sql, p, 3), sql);
}

}  // namespace
}  // namespace quib
