// The SQL toolkit against a real server: literals, builder texts, running statements, arrays,
// transactions, nulls, accented text and error reports.
#include "db/bibliotecaDB.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "banco_da_suite.h"
#include "janela_gravadora.h"

namespace quib {
namespace {

class ToolkitBanco : public teste::BancoDaSuite<ToolkitBanco> {
 protected:
  static void SetUpTestSuite() {
    CriarBanco("toolkit",
               {"create table T_ITEM (Codigo integer not null primary key, Nome varchar(40), Preco numeric(15,2),"
                " Peso double precision, Fator float, Quantidade smallint, Cadastro date, Alterado timestamp,"
                " Obs blob sub_type 1, Foto blob sub_type 0, Total bigint, Hora time)",
                "create table T_PAI (Codigo integer not null primary key)",
                "create table T_FILHO (Id integer not null primary key, Pai integer,"
                " constraint FK_FILHO_PAI foreign key (Pai) references T_PAI (Codigo))"});
  }

  void SetUp() override {
    BancoDaSuite::SetUp();
    ASSERT_TRUE(ExecutarSQL(*q_, "delete from T_FILHO"));
    ASSERT_TRUE(ExecutarSQL(*q_, "delete from T_PAI"));
    ASSERT_TRUE(ExecutarSQL(*q_, "delete from T_ITEM"));
    janela_->logs.clear();
    SqlLimparListas();
  }

  int Contar(const std::string& tabela) {
    auto q = CriarQuery(*con_);
    EXPECT_TRUE(AbrirSQL(*q, "select count(*) as N from " + tabela, false));
    return q->FieldByName("N").AsInteger();
  }
};

TEST(ToolkitLiterais, ValoresComoOServidorLe) {
  struct Caso {
    double numero;
    const char* texto;
  } casos[] = {{1234.5, "1234.5"}, {3, "3"}, {0.1, "0.1"}, {7, "7"}, {-2.25, "-2.25"},
               {0.000001, "1E-6"}, {1.5e20, "1.5E20"}, {123456789012345.0, "123456789012345"},
               {0, "0"}, {1.0 / 3.0, "0.3333333333333333"}, {1.2345678901234e-5, "0.000012345678901234"},
               {0.1 + 0.2, "0.30000000000000004"}, {-9.87654321e-5, "-0.0000987654321"},
               {1e-5, "0.00001"}, {9.999999999999999e-6, "9.999999999999999E-6"}, {1e15, "1E15"}};
  for (const auto& c : casos) EXPECT_EQ(NumeroSQL(c.numero), c.texto) << c.numero;

  TDateTime d = CodificarData(2024, 5, 31);
  EXPECT_EQ(DataSQL(d), "31.05.2024");
  EXPECT_EQ(DataSQLAspas(d), "'31.05.2024'");
  EXPECT_EQ(DataHoraSQLAspas(d + CodificarHora(14, 25, 30, 900)), "'31.05.2024 14:25:30'");
  EXPECT_EQ(DataHoraSQL(CodificarData(2024, 1, 2) + CodificarHora(3, 4, 5)), "02.01.2024 03:04:05");
  EXPECT_EQ(TextoSQLAspas("O'BRIEN"), "'O''BRIEN'");
  EXPECT_EQ(TextoSQLAspas("''"), "''''''");
}

TEST(ToolkitConstrutor, ListasEComandos) {
  SqlLimparListas();
  SqlAdicionarCampo("A", "1");
  SqlAdicionarCampo("B", "'x'");
  EXPECT_EQ(SqlCampos, "A,B");
  EXPECT_EQ(SqlValores, "1,'x'");
  EXPECT_EQ(SqlAtribuicoes, "A=1,B='x'");

  SqlLimparListas();
  SqlAdicionarCampo("Uf_Cod_Ibge", "35");
  SqlAdicionarCampo("Uf", "'SP'");
  EXPECT_EQ(TextoSqlUpdateOrInsert("Cad_Uf", "Uf_Cod_Ibge"),
            " update or insert into Cad_Uf (Uf_Cod_Ibge,Uf) \r\n values (35,'SP' )\r\n Matching (Uf_Cod_Ibge)");
  EXPECT_EQ(TextoSqlUpdateOrInsert("Cad_Uf", "   "), " update or insert into Cad_Uf (Uf_Cod_Ibge,Uf) \r\n values (35,'SP' )\r\n");
  EXPECT_EQ(TextoSqlInsert("Cad_Uf"), " INSERT INTO Cad_Uf (Uf_Cod_Ibge,Uf) \r\n VALUES (35,'SP' )");

  SqlAdicionarCondicao("Pedido", "'1'");
  SqlAdicionarCondicao("Loja", "'02'");
  EXPECT_EQ(TextoSqlDelete("Paga01"), " DELETE FROM Paga01 \r\n WHERE Pedido='1' and Loja='02'");

  SqlLimparListas();
  SqlAdicionarParametros({"Codigo", "Nome"});
  EXPECT_EQ(SqlCampos, "Codigo,Nome");
  EXPECT_EQ(SqlValores, ":Codigo,:Nome");
}

TEST(ToolkitConstrutor, UmComandoProprioNaoMisturaComOGlobalNemComOutro) {
  // A nested transfer builds its own statement while its caller's is half-built.
  SqlLimparListas();
  SqlAdicionarCampo("Pedido", "'1'");
  TComandoSql interno;
  interno.AdicionarCampo("CodClie", "'000010'");
  interno.AdicionarCondicao("CodClie", "'000009'");
  SqlAdicionarCampo("Valor", "2");
  EXPECT_EQ(SqlCampos, "Pedido,Valor");
  EXPECT_EQ(interno.campos, "CodClie");
  EXPECT_EQ(interno.TextoUpdateOrInsert("Clie01", "CodClie"),
            " update or insert into Clie01 (CodClie) \r\n values ('000010' )\r\n Matching (CodClie)");
  EXPECT_EQ(interno.TextoDelete("Clie01"), " DELETE FROM Clie01 \r\n WHERE CodClie='000009'");
  EXPECT_EQ(TextoSqlInsert("Pedi01"), " INSERT INTO Pedi01 (Pedido,Valor) \r\n VALUES ('1',2 )");
  interno.Limpar();
  EXPECT_TRUE(interno.campos.empty() && interno.valores.empty() && interno.condicoes.empty());
  EXPECT_EQ(SqlCampos, "Pedido,Valor");
}

TEST(ToolkitLiterais, NumeroSQLLidoDeVoltaDaOMesmoValor) {
  for (double numero : {1.2345678901234e-5, 1.0 / 3.0, 0.1 + 0.2, -9.87654321e-5, 4.9e-5, 1.0000000000000002,
                        123456789.12345679, 2.5e-300, -1.7976931348623157e308, 1e15 - 0.125, 99999.99, 1e-5,
                        9.999999999999999e-6, 5e-324})
    EXPECT_EQ(std::strtod(NumeroSQL(numero).c_str(), nullptr), numero) << NumeroSQL(numero);
}

// The server converts a literal exactly while its digits fit a double's 53 bits (longer ones may
// land one unit off in its own conversion): the values the system writes come back whole.
TEST_F(ToolkitBanco, NumeroSQLVoltaDoServidorComOMesmoValor) {
  for (double numero : {1.2345678901234e-5, 1.0 / 3.0, -9.87654321e-5, 4.9e-5, 0.1, 2.5e-300,
                        -1.7976931348623157e308, 123456.789, 99999.99, 1234.5678, 0.000012345678901234}) {
    ASSERT_TRUE(AbrirSQL(*q_, "select cast(" + NumeroSQL(numero) + " as double precision) as V from RDB$DATABASE",
                         false))
        << NumeroSQL(numero);
    EXPECT_EQ(q_->FieldByName("V").AsFloat(), numero) << NumeroSQL(numero);
  }
}

TEST_F(ToolkitBanco, ConstrutorExecutaEEsvaziaConformePedido) {
  SqlAdicionarCampo("Codigo", "1");
  SqlAdicionarCampo("Nome", TextoSQLAspas("D'Ávila"));
  ASSERT_TRUE(SqlUpdateOrInsert(*q_, "T_ITEM", "Codigo", false));
  EXPECT_EQ(SqlCampos, "Codigo,Nome");  // left filled: the next field continues after a comma
  SqlAdicionarCampo("Quantidade", "2");
  EXPECT_EQ(SqlCampos, "Codigo,Nome,Quantidade");
  ASSERT_TRUE(SqlUpdateOrInsert(*q_, "T_ITEM", "Codigo", true));
  EXPECT_TRUE(SqlCampos.empty());

  ASSERT_TRUE(AbrirSQL(*q_, "select Nome, Quantidade from T_ITEM where Codigo = 1", true));
  EXPECT_EQ(q_->FieldByName("nome").AsString(), "D'Ávila");
  EXPECT_EQ(q_->FieldByName("QUANTIDADE").AsInteger(), 2);

  // A failing builder still empties the lists when asked.
  SqlAdicionarCampo("NaoExiste", "1");
  EXPECT_FALSE(SqlInsert(*q_, "T_ITEM", true));
  EXPECT_TRUE(SqlCampos.empty());
  SqlAdicionarCondicao("Codigo", "1");
  ASSERT_TRUE(SqlDelete(*q_, "T_ITEM", true));
  EXPECT_EQ(Contar("T_ITEM"), 0);
  // An empty condition list leaves " WHERE " and the server refuses it, reported as usual.
  EXPECT_FALSE(SqlDelete(*q_, "T_ITEM", true));
  EXPECT_EQ(janela_->memo2, " DELETE FROM T_ITEM \r\n WHERE ");
}

TEST_F(ToolkitBanco, SelectVazioNaoEhErroESelectComErroEhReportado) {
  janela_->memo2 = "anterior";
  EXPECT_FALSE(AbrirSQL(*q_, "select * from T_ITEM", true));
  EXPECT_EQ(janela_->memo2, "anterior");
  EXPECT_TRUE(janela_->logs.empty());
  EXPECT_TRUE(q_->Active());

  UltimoErroSQL = "intacto";
  const std::string ruim = "select Coluna_Que_Nao_Existe from T_ITEM";
  EXPECT_FALSE(AbrirSQL(*q_, ruim, true));
  EXPECT_EQ(janela_->memo2, ruim);
  ASSERT_FALSE(janela_->logs.empty());
  EXPECT_NE(janela_->logs.back().find("COLUNA_QUE_NAO_EXISTE"), std::string::npos) << janela_->logs.back();
  EXPECT_EQ(UltimoErroSQL, "intacto");  // AbrirSQL does not touch it

  EXPECT_FALSE(ExecutarSQL(*q_, "insert into T_NADA values (1)"));
  EXPECT_NE(UltimoErroSQL.find("T_NADA"), std::string::npos);
  EXPECT_TRUE(ExecutarSQL(*q_, "insert into T_ITEM (Codigo) values (1)"));
  EXPECT_TRUE(UltimoErroSQL.empty());
}

TEST_F(ToolkitBanco, SelecaoDistingueLinhasVaziaEFalha) {
  ASSERT_TRUE(ExecutarSQL(*q_, "insert into T_ITEM (Codigo) values (7)"));
  struct Caso {
    const char* sql;
    TResultadoSelecao esperado;
  } casos[] = {
      {"select Codigo from T_ITEM", TResultadoSelecao::ComLinhas},
      {"select Codigo from T_ITEM where Codigo = 8", TResultadoSelecao::Vazia},
      {"select Nada from T_ITEM", TResultadoSelecao::Falhou},
  };
  for (const auto& c : casos) {
    janela_->logs.clear();
    EXPECT_EQ(AbrirSelecao(*q_, c.sql, true), c.esperado) << c.sql;
    EXPECT_EQ(janela_->logs.empty(), c.esperado != TResultadoSelecao::Falhou) << c.sql;
    EXPECT_EQ(AbrirSQL(*q_, c.sql, true), c.esperado == TResultadoSelecao::ComLinhas) << c.sql;
  }
}

TEST_F(ToolkitBanco, SelecaoDeTextoNovoUsaUmaSoTransacao) {
  // A new text is prepared in the transaction that opens it; a known text is not prepared again.
  struct Caso {
    const char* sql;
    uint64_t preparos;
  } casos[] = {{"select Codigo from T_ITEM", 1}, {"select Nome from T_ITEM", 1}, {"select Nome from T_ITEM", 0}};
  for (const auto& c : casos) {
    fb::Connection::Contagem antes = con_->Uso();
    ASSERT_NE(AbrirSelecao(*q_, c.sql, true), TResultadoSelecao::Falhou) << c.sql;
    EXPECT_EQ(con_->Uso().transacoes - antes.transacoes, 1u) << c.sql;
    EXPECT_EQ(con_->Uso().preparos - antes.preparos, c.preparos) << c.sql;
  }
}

TEST_F(ToolkitBanco, ValorQueNaoCabeNoTipoEhReportadoSemEscreverNada) {
  auto q = CriarQuery(*con_);
  q->SetSQL("insert into T_ITEM (Codigo, Nome) values (:Codigo, :Nome)");
  q->SetArraySize(3);
  for (int i = 0; i < 3; ++i) {
    q->ParamByName("Codigo").SetString(i, i == 2 ? "dois" : std::to_string(i));
    q->ParamByName("Nome").SetString(i, "ok");
  }
  EXPECT_FALSE(ExecutarQuery(*q, 3));
  EXPECT_NE(UltimoErroSQL.find("dois"), std::string::npos) << UltimoErroSQL;
  EXPECT_EQ(janela_->memo2, q->SQL());
  EXPECT_EQ(Contar("T_ITEM"), 0);
  // The connection stays usable.
  EXPECT_TRUE(ExecutarSQL(*q_, "insert into T_ITEM (Codigo) values (1)"));
}

TEST_F(ToolkitBanco, ViolacaoDeChaveEstrangeiraReconhecidaPelaMensagem) {
  EXPECT_FALSE(ExecutarSQL(*q_, "insert into T_FILHO (Id, Pai) values (1, 99)"));
  EXPECT_NE(UltimoErroSQL.find("violation of FOREIGN KEY constraint \"FK_FILHO_PAI\" on table \"T_FILHO\""),
            std::string::npos)
      << UltimoErroSQL;
}

TEST_F(ToolkitBanco, CamposDoRegistroPorTipo) {
  ASSERT_TRUE(ExecutarSQL(*q_,
                          "insert into T_ITEM (Codigo, Nome, Preco, Peso, Fator, Quantidade, Cadastro, Alterado, Total)"
                          " values (5, 'Pão''s', 12.5, 0.25, 1.5, 3, '31.05.2024', '31.05.2024 14:25:30', 7)"));
  ASSERT_TRUE(ExecutarSQL(*q_, "insert into T_ITEM (Codigo) values (6)"));
  ASSERT_TRUE(AbrirSQL(*q_, "select * from T_ITEM order by Codigo", true));
  EXPECT_EQ(q_->RecordCount(), 2);

  SqlCampoDoRegistro("Codigo", *q_);
  SqlCampoDoRegistro("Nome", *q_);
  SqlCampoDoRegistro("Valor", *q_, "Preco");
  SqlCampoDoRegistro("Peso", *q_);
  SqlCampoDoRegistro("Fator", *q_);
  SqlCampoDoRegistro("Cadastro", *q_);
  SqlCampoDoRegistro("Alterado", *q_);
  EXPECT_EQ(SqlCampos, "Codigo,Nome,Valor,Peso,Fator,Cadastro,Alterado");
  EXPECT_EQ(SqlValores, "5,'Pão''s',12.5,0.25,1.5,'31.05.2024','31.05.2024 14:25:30'");
  EXPECT_TRUE(janela_->informacoes.empty());

  // Unsupported kinds: a message naming the field and an empty value (the silent variant: no message).
  SqlLimparListas();
  SqlCampoDoRegistro("Codigo", *q_);
  SqlCampoDoRegistro("Total", *q_);
  ASSERT_EQ(janela_->informacoes.size(), 1u);
  EXPECT_EQ(janela_->informacoes[0], "Erro ao recuperar dados do campo Total");
  SqlCampoDoRegistroSilencioso("Fator", *q_);
  SqlCampoDoRegistroSilencioso("Total", *q_);
  EXPECT_EQ(SqlCampos, "Codigo,Total,Fator,Total");
  EXPECT_EQ(SqlValores, "5,,,");
  EXPECT_EQ(janela_->informacoes.size(), 1u);

  // Nulls are null, also for dates; a missing field is the caller's error.
  q_->Next();
  SqlLimparListas();
  SqlCampoDoRegistro("Cadastro", *q_);
  SqlCampoDoRegistro("Nome", *q_);
  EXPECT_EQ(SqlValores, "null,null");
  EXPECT_THROW(SqlCampoDoRegistro("X", *q_), fb::ErroDataset);

  EXPECT_TRUE(CampoExiste(*q_, "codigo"));
  EXPECT_FALSE(CampoExiste(*q_, "codigos"));
  q_->First();
  EXPECT_EQ(CampoComoTexto(*q_, "nome"), "Pão's");
  EXPECT_EQ(CampoComoInteiro(*q_, "Quantidade"), 3);
  EXPECT_DOUBLE_EQ(CampoComoMoeda(*q_, "Preco"), 12.5);
  EXPECT_EQ(CampoComoTexto(*q_, "nada"), "");
  EXPECT_EQ(CampoComoInteiro(*q_, "nada"), 0);
}

TEST_F(ToolkitBanco, TextoAcentuadoEBlobsIdaEVolta) {
  const std::string texto = "Ação ç ã € À ü Ñ";
  auto q = CriarQuery(*con_);
  q->SetSQL("insert into T_ITEM (Codigo, Nome, Obs, Foto) values (:Codigo, :Nome, :Obs, :Foto)");
  q->ParamByName("Codigo").AsInteger(1);
  q->ParamByName("Nome").AsString(texto);
  q->ParamByName("Obs").AsString("Observação: " + texto);
  std::string binario("\x00\x01\xff\xfe", 4);
  q->ParamByName("Foto").SetBlob(0, binario);
  ASSERT_TRUE(ExecutarQuery(*q, 0));
  ASSERT_TRUE(AbrirSQL(*q_, "select Nome, Obs, Foto, octet_length(Nome) as Bytes from T_ITEM", true));
  EXPECT_EQ(q_->FieldByName("Nome").AsString(), texto);
  EXPECT_EQ(q_->FieldByName("Obs").AsString(), "Observação: " + texto);
  EXPECT_EQ(q_->FieldByName("Obs").Kind(), fb::FieldKind::Memo);
  EXPECT_EQ(q_->FieldByName("Foto").AsString(), binario);
  // Stored as WIN1252: one byte a character.
  EXPECT_EQ(q_->FieldByName("Bytes").AsInteger(), 16);

  // A character outside WIN1252 is the server's error, not a crash.
  q->ParamByName("Codigo").AsInteger(2);
  q->ParamByName("Nome").AsString("日本");
  EXPECT_FALSE(ExecutarQuery(*q, 0));
  EXPECT_NE(UltimoErroSQL.find("transliterate"), std::string::npos) << UltimoErroSQL;
}

TEST_F(ToolkitBanco, TiposDosCampos) {
  ASSERT_TRUE(ExecutarSQL(*q_, "insert into T_ITEM (Codigo, Preco, Peso, Fator, Quantidade, Cadastro, Alterado, Total, Hora)"
                               " values (1, 1.25, 2, 3, 4, '01.02.2024', '01.02.2024 10:00:00', 5, '10:30:00')"));
  ASSERT_TRUE(AbrirSQL(*q_, "select * from T_ITEM", true));
  struct Caso {
    const char* campo;
    fb::FieldKind tipo;
  } casos[] = {{"Codigo", fb::FieldKind::Integer}, {"Nome", fb::FieldKind::String},
               {"Preco", fb::FieldKind::Currency}, {"Peso", fb::FieldKind::Double},
               {"Fator", fb::FieldKind::Float},    {"Quantidade", fb::FieldKind::SmallInt},
               {"Cadastro", fb::FieldKind::Date},  {"Alterado", fb::FieldKind::DateTime},
               {"Obs", fb::FieldKind::Memo},       {"Foto", fb::FieldKind::Blob},
               {"Total", fb::FieldKind::LargeInt}, {"Hora", fb::FieldKind::Time}};
  for (const auto& c : casos) EXPECT_EQ(q_->FieldByName(c.campo).Kind(), c.tipo) << c.campo;
  EXPECT_EQ(q_->FieldByName("Nome").Size(), 40);
  EXPECT_EQ(q_->FieldByName("Alterado").AsDateTime(), CodificarData(2024, 2, 1) + CodificarHora(10, 0, 0));
  EXPECT_EQ(FormatarHora(q_->FieldByName("Hora").AsDateTime()), "10:30:00");
}

TEST_F(ToolkitBanco, ArrayTudoOuNada) {
  const int n = 500;  // several batches
  auto origem = CriarTabelaVirtual();
  origem->AddField("Codigo", fb::FieldKind::Integer);
  origem->AddField("Nome", fb::FieldKind::String, 40);
  origem->AddField("Preco", fb::FieldKind::Currency);
  origem->AddField("Alterado", fb::FieldKind::DateTime);
  origem->AddField("Foto", fb::FieldKind::Blob);
  AbrirTabelaVirtual(*origem, true);
  for (int i = 1; i <= n; ++i) {
    origem->Append();
    origem->FieldByName("Codigo").SetInteger(i);
    if (i % 7 != 0) origem->FieldByName("Nome").SetString("Produto " + std::to_string(i) + " ç");
    origem->FieldByName("Preco").SetCurrency(i / 4.0);
    origem->FieldByName("Alterado").SetDateTime(CodificarData(2024, 3, 12) + CodificarHora(8, 0, 0));
    if (i == 3) origem->FieldByName("Foto").SetString(std::string("\x01\x02", 2));
    origem->Post();
  }

  auto trans = CriarTransacao(*con_);
  auto q = CriarQuery(*con_, trans.get());
  SqlLimparListas();
  SqlAdicionarParametros({"Codigo", "Nome", "Preco", "Alterado", "Foto"});
  q->SetSQL(TextoSqlUpdateOrInsert("T_ITEM", "Codigo"));
  q->SetArraySize(n);
  int linha = 0;
  for (origem->First(); !origem->Eof(); origem->Next(), ++linha) {
    ArrayDMLIntegers(*origem, *q, linha, {"Codigo"});
    ArrayDMLStrings(*origem, *q, linha, {"Nome"});
    ArrayDMLCurrencys(*origem, *q, linha, {"Preco"});
    ArrayDMLDateTimes(*origem, *q, linha, {"Alterado"});
    ArrayDMLBlobs(*origem, *q, linha, {"Foto"});
  }
  ASSERT_TRUE(IniciarTransacao(*trans));
  ASSERT_TRUE(ExecutarQuery(*q, n));
  trans->CommitRetaining();
  EXPECT_EQ(Contar("T_ITEM"), n);
  ASSERT_TRUE(AbrirSQL(*q_, "select * from T_ITEM where Codigo in (3, 7, 500) order by Codigo", true));
  EXPECT_EQ(q_->FieldByName("Nome").AsString(), "Produto 3 ç");
  EXPECT_EQ(q_->FieldByName("Foto").AsString(), std::string("\x01\x02", 2));
  q_->Next();
  EXPECT_TRUE(q_->FieldByName("Nome").IsNull());
  q_->Next();
  EXPECT_DOUBLE_EQ(q_->FieldByName("Preco").AsCurrency(), 125.0);

  // A bad row in the last batch: nothing of this array stays, the transaction stays usable.
  q->SetArraySize(n);
  for (int i = 0; i < n; ++i) {
    q->ParamByName("Codigo").SetInteger(i, 1000 + i);
    q->ParamByName("Nome").SetString(i, i == n - 1 ? std::string(41, 'x') : "ok");
  }
  EXPECT_FALSE(ExecutarQuery(*q, n));
  // The statement as written (not the block that ran it), with the refused row's values.
  EXPECT_EQ(janela_->memo2, " update or insert into T_ITEM (Codigo,Nome,Preco,Alterado,Foto) \r\n values (1499,'" +
                                std::string(41, 'x') + "',null,null,null )\r\n Matching (Codigo)");
  EXPECT_EQ(q->SQL(), TextoSqlUpdateOrInsert("T_ITEM", "Codigo"));  // what ran keeps its parameters
  trans->CommitRetaining();
  EXPECT_EQ(Contar("T_ITEM"), n);
  trans->Commit();

  // Without a transaction the array is its own unit.
  auto semTransacao = CriarQuery(*con_);
  semTransacao->SetSQL("insert into T_PAI (Codigo) values (:Codigo)");
  semTransacao->SetArraySize(300);
  for (int i = 0; i < 300; ++i) semTransacao->ParamByName("Codigo").SetInteger(i, i % 299);  // last repeats 0
  EXPECT_FALSE(ExecutarQuery(*semTransacao, 300));
  EXPECT_EQ(Contar("T_PAI"), 0);
  semTransacao->ParamByName("Codigo").SetInteger(299, 299);
  EXPECT_TRUE(ExecutarQuery(*semTransacao, 300));
  EXPECT_EQ(Contar("T_PAI"), 300);
}

TEST_F(ToolkitBanco, ArrayEmBlocosReusaOTextoPreparadoEmCadaTamanho) {
  // Blocks of at most 100 rows: a full block's text also runs the last, shorter block; a small
  // array prepares a block of the next power of two once; every row lands, block edges included.
  con_->PermitirLotes = false;  // blocks also where the server takes batches
  auto q = CriarQuery(*con_);
  q->SetSQL("update or insert into T_ITEM (Codigo, Nome) values (:Codigo, :Nome) matching (Codigo)");
  q->SetMaxBatchRows(100);
  struct Caso {
    int linhas;
    uint64_t preparos;  // new texts: the statement itself, then each block size
  } casos[] = {{250, 2}, {250, 0}, {3, 1}, {4, 0}, {1, 0}, {101, 0}, {200, 0}};
  int rodada = 0;
  for (const auto& c : casos) {
    ++rodada;
    q->SetArraySize(c.linhas);
    for (int i = 0; i < c.linhas; ++i) {
      q->ParamByName("Codigo").SetInteger(i, i);
      q->ParamByName("Nome").SetString(i, std::to_string(rodada) + "-" + std::to_string(i));
    }
    const uint64_t antes = con_->Uso().preparos;
    ASSERT_TRUE(ExecutarQuery(*q, c.linhas)) << c.linhas << ": " << UltimoErroSQL;
    EXPECT_EQ(con_->Uso().preparos - antes, c.preparos) << c.linhas;
    EXPECT_EQ(q->RowsAffected(), c.linhas);
    ASSERT_TRUE(AbrirSQL(*q_, "select count(*) as N from T_ITEM where Nome starting with '" + std::to_string(rodada) +
                                  "-'", false));
    EXPECT_EQ(q_->FieldByName("N").AsInteger(), c.linhas) << c.linhas;
    for (int i : {0, 98, 99, 100, 101, c.linhas - 1}) {
      if (i >= c.linhas) continue;
      ASSERT_TRUE(AbrirSQL(*q_, "select Nome from T_ITEM where Codigo = " + std::to_string(i), false));
      EXPECT_EQ(q_->FieldByName("Nome").AsString(), std::to_string(rodada) + "-" + std::to_string(i)) << c.linhas;
    }
  }
  // The block size the query reports is the one the arrays above ran in; none when rows go one by one.
  EXPECT_EQ(q->LinhasPorBloco(), 100);
  q->SetMaxBatchRows(0);
  EXPECT_EQ(q->LinhasPorBloco(), 0);
}

TEST_F(ToolkitBanco, UmBlocoLevaMaisQueOitentaECincoUpserts) {
  // A block is no longer held to the request's table contexts (three per upsert): 200 upserts go
  // in one block, prepared once, and a duplicate key among them still undoes them all.
  con_->PermitirLotes = false;  // blocks also where the server takes batches
  auto q = CriarQuery(*con_);
  q->SetSQL("update or insert into T_FILHO (Id, Pai) values (:Id, :Pai) matching (Id)");
  q->SetMaxBatchRows(200);
  q->SetArraySize(200);
  ASSERT_TRUE(ExecutarSQL(*q_, "insert into T_PAI (Codigo) values (1)"));
  for (int i = 0; i < 200; ++i) {
    q->ParamByName("Id").SetInteger(i, i);
    q->ParamByName("Pai").SetInteger(i, 1);
  }
  const uint64_t antes = con_->Uso().preparos;
  ASSERT_TRUE(ExecutarQuery(*q, 200)) << UltimoErroSQL;
  EXPECT_EQ(con_->Uso().preparos - antes, 2u);
  EXPECT_EQ(Contar("T_FILHO"), 200);

  for (int i = 0; i < 200; ++i) q->ParamByName("Id").SetInteger(i, 1000 + i);
  q->ParamByName("Pai").SetInteger(150, 99);  // no such parent
  EXPECT_FALSE(ExecutarQuery(*q, 200));
  EXPECT_NE(UltimoErroSQL.find("FK_FILHO_PAI"), std::string::npos) << UltimoErroSQL;
  EXPECT_EQ(Contar("T_FILHO"), 200);
}

TEST_F(ToolkitBanco, ArrayQueFalhaNaTransacaoDoChamadorSoDesfazASi) {
  // In the caller's transaction a failing array leaves none of its rows and keeps what the
  // transaction wrote before it, whether it ran as one execute or several (row by row, full
  // blocks, the short last block, a last single row), and the transaction commits after it.
  struct Caso {
    int maxBatchRows, linhas, falha;
  } casos[] = {{0, 3, 2}, {0, 1, 0}, {100, 50, 49}, {100, 50, 0}, {100, 250, 249}, {100, 250, 120}, {100, 201, 200}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.maxBatchRows) + " por bloco, " + std::to_string(c.linhas) + " linhas, falha em " +
                 std::to_string(c.falha));
    ASSERT_TRUE(ExecutarSQL(*q_, "delete from T_PAI"));
    auto trans = CriarTransacao(*con_);
    auto antes = CriarQuery(*con_, trans.get());
    ASSERT_TRUE(IniciarTransacao(*trans));
    ASSERT_TRUE(ExecutarSQL(*antes, "insert into T_PAI (Codigo) values (-1)"));
    auto q = CriarQuery(*con_, trans.get());
    q->SetSQL("insert into T_PAI (Codigo) values (:Codigo)");
    q->SetMaxBatchRows(c.maxBatchRows);
    q->SetArraySize(c.linhas);
    for (int i = 0; i < c.linhas; ++i) q->ParamByName("Codigo").SetInteger(i, i == c.falha ? -1 : i);  // duplicate key
    EXPECT_FALSE(ExecutarQuery(*q, c.linhas));
    EXPECT_NE(UltimoErroSQL.find("PRIMARY"), std::string::npos) << UltimoErroSQL;
    q->ParamByName("Codigo").SetInteger(c.falha, 1000);
    ASSERT_TRUE(ExecutarQuery(*q, c.linhas)) << UltimoErroSQL;
    EXPECT_EQ(q->RowsAffected(), c.linhas);
    trans->Commit();
    EXPECT_EQ(Contar("T_PAI"), c.linhas + 1);
  }
}

TEST_F(ToolkitBanco, ArraysEmLoteOndeOServidorEOClienteOferecem) {
  // Batches need Firebird 4 or later at both ends; the connection can keep blocks anyway.
  ASSERT_TRUE(AbrirSQL(*q_, "select rdb$get_context('SYSTEM', 'ENGINE_VERSION') as V from rdb$database", false));
  const bool esperado = std::stoi(q_->FieldByName("V").AsString()) >= 4 && fb::VersaoDoCliente() >= 40;
  EXPECT_EQ(con_->ArraysEmLotes(), esperado);
  // The test script says which it expects, so a run meant for batches cannot fall back unseen.
  if (const char* exigido = std::getenv("QUIB01_FB_LOTES")) {
    EXPECT_EQ(esperado, std::string(exigido) == "1");
  }
  con_->PermitirLotes = false;
  EXPECT_FALSE(con_->ArraysEmLotes());
  con_->PermitirLotes = true;
  con_->Close();  // decided again at the next connect, the same way
  EXPECT_EQ(con_->ArraysEmLotes(), esperado);
}

TEST_F(ToolkitBanco, ArrayEmLoteOuEmBlocosTudoOuNadaEmCadaExecucao) {
  // Batches and blocks alike: an array that takes several executes (at most 100 rows each), in the
  // caller's transaction or in its own, or one block, leaves none of its rows when any row is
  // refused, first, inside a later execute or last; the error names the constraint; once mended
  // every row lands and the rows affected are the rows. A batch prepares nothing beyond the
  // statement.
  struct Caso {
    bool lotes, transacao;
    int linhas, falha;
  } casos[] = {{true, true, 250, 0},   {true, true, 250, 150},  {true, true, 250, 249}, {true, false, 250, 120},
               {true, true, 2, 1},     {false, true, 250, 150}, {false, false, 250, 249}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.lotes ? "lotes" : "blocos") + (c.transacao ? ", transação do chamador" : "") + ", " +
                 std::to_string(c.linhas) + " linhas, falha em " + std::to_string(c.falha));
    ASSERT_TRUE(ExecutarSQL(*q_, "delete from T_FILHO"));
    con_->PermitirLotes = c.lotes;
    auto trans = CriarTransacao(*con_);
    auto q = CriarQuery(*con_, c.transacao ? trans.get() : nullptr);
    if (c.transacao) {
      ASSERT_TRUE(IniciarTransacao(*trans));
      ASSERT_TRUE(ExecutarSQL(*CriarQuery(*con_, trans.get()), "insert into T_FILHO (Id) values (-1)"));
    }
    q->SetSQL("insert into T_FILHO (Id, Pai) values (:Id, :Pai)");
    q->SetMaxBatchRows(100);
    q->SetArraySize(c.linhas);
    for (int i = 0; i < c.linhas; ++i) {
      q->ParamByName("Id").SetInteger(i, i);
      q->ParamByName("Pai").SetInteger(i, i == c.falha ? 99 : 1);  // 99: no such parent
    }
    ASSERT_TRUE(ExecutarSQL(*q_, "update or insert into T_PAI (Codigo) values (1) matching (Codigo)"));
    EXPECT_FALSE(ExecutarQuery(*q, c.linhas));
    EXPECT_NE(UltimoErroSQL.find("FK_FILHO_PAI"), std::string::npos) << UltimoErroSQL;
    // The same statement runs again at once, a single row and the mended array: a refused batch
    // leaves nothing behind that refuses the next execute.
    q->ParamByName("Pai").SetInteger(c.falha, 1);
    q->ParamByName("Id").SetInteger(0, 100000);
    ASSERT_TRUE(ExecutarQuery(*q, 0)) << UltimoErroSQL;
    EXPECT_EQ(q->RowsAffected(), 1);
    q->ParamByName("Id").SetInteger(0, 0);
    // Past one block (100 rows here) an array goes as a batch where the connection offers them:
    // no block text to prepare.
    const uint64_t antes = con_->Uso().preparos;
    ASSERT_TRUE(ExecutarQuery(*q, c.linhas)) << UltimoErroSQL;
    if (c.lotes && c.linhas > 100 && con_->ArraysEmLotes()) {
      EXPECT_EQ(con_->Uso().preparos - antes, 0u);
    }
    EXPECT_EQ(q->RowsAffected(), c.linhas);
    if (c.transacao) trans->Commit();
    EXPECT_EQ(Contar("T_FILHO"), c.linhas + 1 + (c.transacao ? 1 : 0));
  }
}

TEST(ToolkitNomes, ColunasReservadasNosServidoresNovosVaoEntreAspas) {
  struct Caso {
    const char* nome;
    const char* texto;
  } casos[] = {{"Local", "\"LOCAL\""}, {"LOCAL", "\"LOCAL\""}, {"window", "\"WINDOW\""},
               {"CodArea", "CodArea"},   {"Localidade", "Localidade"}, {"Loja", "Loja"}};
  for (const auto& c : casos) EXPECT_EQ(NomeDeColunaSQL(c.nome), c.texto) << c.nome;
  TComandoSql comando;
  comando.AdicionarCampo("CodArea", "'A1'");
  comando.AdicionarCampo("Local", "'Sul'");
  comando.AdicionarCondicao("Local", "'Sul'");
  EXPECT_EQ(comando.campos, "CodArea,\"LOCAL\"");
  EXPECT_EQ(comando.atribuicoes, "CodArea='A1',\"LOCAL\"='Sul'");
  EXPECT_EQ(comando.condicoes, "\"LOCAL\"='Sul'");
}

TEST_F(ToolkitBanco, CommitERollbackRetendo) {
  auto trans = CriarTransacao(*con_);
  auto q = CriarQuery(*con_, trans.get());
  ASSERT_TRUE(IniciarTransacao(*trans));
  ASSERT_TRUE(ExecutarSQL(*q, "insert into T_ITEM (Codigo) values (1)"));
  trans->CommitRetaining();
  EXPECT_TRUE(trans->Active());
  EXPECT_EQ(Contar("T_ITEM"), 1);  // visible to another transaction
  ASSERT_TRUE(ExecutarSQL(*q, "insert into T_ITEM (Codigo) values (2)"));
  trans->RollbackRetaining();
  EXPECT_TRUE(trans->Active());
  ASSERT_TRUE(ExecutarSQL(*q, "insert into T_ITEM (Codigo) values (3)"));
  trans->Commit();
  EXPECT_FALSE(trans->Active());
  ASSERT_TRUE(AbrirSQL(*q_, "select list(Codigo) as L from (select Codigo from T_ITEM order by Codigo)", false));
  EXPECT_EQ(q_->FieldByName("L").AsString(), "1,3");

  // A transaction that goes out of scope undoes its work.
  {
    auto t2 = CriarTransacao(*con_);
    auto q2 = CriarQuery(*con_, t2.get());
    ASSERT_TRUE(ExecutarSQL(*q2, "insert into T_ITEM (Codigo) values (4)"));
  }
  EXPECT_EQ(Contar("T_ITEM"), 2);
}

TEST_F(ToolkitBanco, HoraDoServidorEConexaoSobDemanda) {
  con_->Close();
  DataHoraServidor = 0;
  ASSERT_TRUE(HoraDoServidor(*con_));  // connects again by itself
  EXPECT_TRUE(con_->Connected());
  EXPECT_GT(DataHoraServidor, CodificarData(2020, 1, 1));

  fb::Connection inexistente;
  teste::BancoDeTeste{teste::PastaDeBancos() + "/nao-existe.fdb"}.Configurar(inexistente);
  EXPECT_THROW(inexistente.Open(), fb::ErroBanco);
}

TEST_F(ToolkitBanco, ConexaoDerrubadaVoltaNoUsoSeguinte) {
  ASSERT_TRUE(AbrirSQL(*q_, "select current_connection as Id from rdb$database", false));
  std::string id = q_->FieldByName("Id").AsString();
  auto outra = banco_->Conectar();
  auto q2 = CriarQuery(*outra);
  ASSERT_TRUE(ExecutarSQL(*q2, "delete from mon$attachments where mon$attachment_id = " + id));
  EXPECT_FALSE(AbrirSQL(*q_, "select 1 as Um from rdb$database", false));
  ASSERT_TRUE(AbrirSQL(*q_, "select current_connection as Id from rdb$database", false));
  EXPECT_NE(q_->FieldByName("Id").AsString(), id);
}

TEST_F(ToolkitBanco, HoraDoServidorFalhaComMensagem) {
  fb::Connection c;
  teste::BancoDeTeste{teste::PastaDeBancos() + "/nao-existe.fdb"}.Configurar(c);
  DataHoraServidor = 42;
  EXPECT_FALSE(HoraDoServidor(c));
  EXPECT_EQ(DataHoraServidor, 42);
  ASSERT_EQ(janela_->informacoes.size(), 1u);
  EXPECT_EQ(janela_->informacoes[0], "Não foi possível verificar a hora no servidor!");
}

TEST_F(ToolkitBanco, TabelasVirtuaisCopiamRegistros) {
  ASSERT_TRUE(ExecutarSQL(*q_, "insert into T_ITEM (Codigo, Nome, Cadastro) values (2, 'b', '01.01.2024')"));
  ASSERT_TRUE(ExecutarSQL(*q_, "insert into T_ITEM (Codigo, Nome) values (1, 'a')"));
  ASSERT_TRUE(AbrirSQL(*q_, "select Codigo, Nome, Cadastro from T_ITEM order by Codigo desc", true));
  q_->Next();
  auto copia = CriarTabelaVirtual(q_.get());
  EXPECT_EQ(q_->RecNo(), 2);  // the source keeps its row
  ASSERT_EQ(copia->RecordCount(), 2);
  EXPECT_EQ(copia->RecNo(), 1);
  EXPECT_EQ(copia->FieldByName("Cadastro").Kind(), fb::FieldKind::Date);
  copia->SortBy("Codigo");
  EXPECT_EQ(copia->FieldByName("Nome").AsString(), "a");
  EXPECT_TRUE(copia->FieldByName("Cadastro").IsNull());
  EXPECT_TRUE(copia->Locate("codigo", {int64_t{2}}));
  EXPECT_EQ(copia->FieldByName("Nome").AsString(), "b");
  EXPECT_TRUE(copia->Locate("Nome", {std::string("A")}, true));
  EXPECT_FALSE(copia->Locate("Nome", {std::string("A")}, false));

  // Only the fields both sides share are copied.
  MemTable parcial;
  parcial.AddField("NOME", fb::FieldKind::String, 10);
  parcial.AddField("Extra", fb::FieldKind::Integer);
  CopiarDataSet(*q_, parcial, true);
  CopiarDataSet(*q_, parcial, false);
  EXPECT_EQ(parcial.RecordCount(), 4);
  EXPECT_EQ(parcial.FieldByName("Nome").AsString(), "b");
  EXPECT_TRUE(parcial.FieldByName("Extra").IsNull());
  AbrirTabelaVirtual(parcial, true);
  EXPECT_TRUE(parcial.IsEmpty());
}

}  // namespace
}  // namespace quib
