// Rows the server refuses are left out of an execution and named, one log line each; the other
// rows still go, as arrays, in the caller's transaction or each range committed by itself.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "banco_da_suite.h"
#include "db/bibliotecaDB.h"
#include "db/linha_recusada.h"
#include "db/sql_para_mostrar.h"

namespace quib {
namespace {

using Linhas = std::vector<std::pair<int, std::string>>;

class SaltarRecusadasBanco : public teste::BancoDaSuite<SaltarRecusadasBanco> {
 protected:
  static void SetUpTestSuite() {
    CriarBanco("saltar-recusadas",
               {"create table T_SALTO (Codigo integer not null, Nome varchar(6),"
                " constraint PK_T_SALTO primary key (Codigo),"
                " constraint CK_SALTO check (Nome is distinct from 'RUIM'))"});
  }

  void SetUp() override {
    BancoDaSuite::SetUp();
    ASSERT_TRUE(ExecutarSQL(*q_, "delete from T_SALTO"));
    janela_->logs.clear();
  }

  TResultadoLote Lote(Query& q, const std::string& sql, const Linhas& linhas) {
    q.Close();
    q.SetSQL(sql);
    q.SetArraySize(static_cast<int>(linhas.size()));
    for (int i = 0; i < static_cast<int>(linhas.size()); ++i) {
      q.ParamByName("Codigo").SetInteger(i, linhas[i].first);
      q.ParamByName("Nome").SetString(i, linhas[i].second);
    }
    return ExecutarSaltandoRecusadas(q, static_cast<int>(linhas.size()));
  }

  std::vector<std::string> Gravadas() {
    std::vector<std::string> r;
    auto c = banco_->Conectar();
    auto q = CriarQuery(*c);
    if (!AbrirSQL(*q, "select Codigo || ':' || Nome from T_SALTO order by Codigo", false)) return r;
    for (q->First(); !q->Eof(); q->Next()) r.push_back(q->Fields(0).AsString());
    return r;
  }

  std::vector<std::string> LinhasRecusadas() const {
    std::vector<std::string> r;
    for (const auto& l : janela_->logs)
      if (l.rfind("Linha recusada", 0) == 0) r.push_back(l);
    return r;
  }
};

const char* kUpsert = "update or insert into T_SALTO (Codigo,Nome) \r\nvalues (:Codigo,:Nome )\r\nMatching (Codigo)";
const char* kInsert = "insert into T_SALTO (Codigo, Nome) values (:Codigo, :Nome)";

TEST_F(SaltarRecusadasBanco, CadaLinhaRecusadaNomeadaEAsOutrasGravadas) {
  Linhas mil;
  std::vector<std::string> milGravadas;
  for (int i = 1; i <= 1000; ++i) {
    const bool ruim = i == 2 || i == 517 || i == 1000;
    mil.push_back({i, ruim ? "RUIM" : "n" + std::to_string(i)});
    if (!ruim) milGravadas.push_back(std::to_string(i) + ":n" + std::to_string(i));
  }
  const struct {
    const char* caso;
    const char* sql;
    Linhas linhas;
    std::vector<int> recusadas;
    std::vector<std::string> gravadas;
    std::vector<std::string> inicioDasLinhas;  // each refused row's line up to the database's error
    const char* motivo;                        // in every such line
  } casos[] = {
      {"textos longos, achados pelo catálogo", kUpsert,
       {{1, "A"}, {2, "ABCDEFGH"}, {3, "C"}, {4, "DDDDDDDDDD"}},
       {1, 3},
       {"1:A", "3:C"},
       {"Linha recusada: tabela T_SALTO, chave Codigo=2; o texto da coluna Nome tem 8 caracteres e a coluna comporta 6: ",
        "Linha recusada: tabela T_SALTO, chave Codigo=4; o texto da coluna Nome tem 10 caracteres e a coluna comporta "
        "6: "},
       "string right truncation"},
      {"regra da tabela: o lote partido ao meio até a linha ficar só", kUpsert,
       {{1, "A"}, {2, "RUIM"}, {3, "C"}, {4, "D"}, {5, "RUIM"}},
       {1, 4},
       {"1:A", "3:C", "4:D"},
       {"Linha recusada: tabela T_SALTO, chave Codigo=2: ", "Linha recusada: tabela T_SALTO, chave Codigo=5: "},
       "CK_SALTO"},
      {"chave repetida num insert", kInsert, {{1, "A"}, {1, "B"}, {2, "C"}}, {1}, {"1:A", "2:C"},
       {"Linha recusada: tabela T_SALTO, chave Codigo=1: "}, "PK_T_SALTO"},
      {"mil linhas em vários blocos, três recusadas", kUpsert, mil, {1, 516, 999}, milGravadas,
       {"Linha recusada: tabela T_SALTO, chave Codigo=2: ", "Linha recusada: tabela T_SALTO, chave Codigo=517: ",
        "Linha recusada: tabela T_SALTO, chave Codigo=1000: "},
       "CK_SALTO"},
  };
  for (const bool comTransacao : {false, true}) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.caso) + (comTransacao ? ", numa transação" : ", sem transação"));
      ASSERT_TRUE(ExecutarSQL(*q_, "delete from T_SALTO"));
      janela_->logs.clear();
      janela_->memo2.clear();
      auto transacao = CriarTransacao(*con_);
      auto q = CriarQuery(*con_, comTransacao ? transacao.get() : nullptr);
      if (comTransacao) IniciarTransacao(*transacao);
      const int errosAntes = ErrosSQLReportados();

      const TResultadoLote r = Lote(*q, c.sql, c.linhas);
      if (comTransacao) transacao->Commit();

      EXPECT_TRUE(r.concluido);
      EXPECT_EQ(r.recusadas, c.recusadas);
      EXPECT_EQ(ErrosSQLReportados() - errosAntes, static_cast<int>(c.recusadas.size()));
      EXPECT_EQ(Gravadas(), c.gravadas);
      const auto linhas = LinhasRecusadas();
      ASSERT_EQ(linhas.size(), c.inicioDasLinhas.size());
      for (size_t i = 0; i < linhas.size(); ++i) {
        EXPECT_EQ(linhas[i].substr(0, c.inicioDasLinhas[i].size()), c.inicioDasLinhas[i]);
        EXPECT_NE(linhas[i].find(c.motivo), std::string::npos) << linhas[i];
        EXPECT_EQ(linhas[i].find('\n'), std::string::npos);
      }
      // The memo shows the statement with the last refused row's values.
      EXPECT_EQ(janela_->memo2, SqlComValores(c.sql, q->Params(), c.recusadas.back()));
    }
  }
}

TEST_F(SaltarRecusadasBanco, UmaInstrucaoComValoresRecusadaOuGravada) {
  const int errosAntes = ErrosSQLReportados();
  EXPECT_EQ(EscreverSQL(*q_, "insert into T_SALTO (Codigo, Nome) values (7, 'RUIM')"), TEscrita::Recusada);
  EXPECT_EQ(EscreverSQL(*q_, "insert into T_SALTO (Codigo, Nome) values (8, 'Bom')"), TEscrita::Gravada);
  EXPECT_EQ(ErrosSQLReportados() - errosAntes, 1);
  ASSERT_EQ(LinhasRecusadas().size(), 1u);
  EXPECT_EQ(LinhasRecusadas()[0].rfind("Linha recusada: tabela T_SALTO, chave Codigo=7: ", 0), 0u);
  EXPECT_EQ(Gravadas(), std::vector<std::string>{"8:Bom"});
}

// A statement that cannot be prepared refuses every row alike: it stops, as a failure, without
// a line for each row.
TEST_F(SaltarRecusadasBanco, InstrucaoQueNaoPreparaParaSemNomearLinhas) {
  q_->SetSQL("insert into T_SALTO (Codigo, Nada) values (:Codigo, :Nome)");
  q_->SetArraySize(50);
  for (int i = 0; i < 50; ++i) {
    q_->ParamByName("Codigo").SetInteger(i, i);
    q_->ParamByName("Nome").SetString(i, "x");
  }
  const TResultadoLote r = ExecutarSaltandoRecusadas(*q_, 50);
  EXPECT_FALSE(r.concluido);
  EXPECT_TRUE(r.recusadas.empty());
  EXPECT_TRUE(janela_->LogContem("NADA"));
  EXPECT_LE(LinhasRecusadas().size(), 1u);
  EXPECT_TRUE(Gravadas().empty());
  EXPECT_EQ(EscreverSQL(*q_, "insert into T_SALTO (Codigo, Nada) values (1, 'x')"), TEscrita::Falhou);
}

}  // namespace
}  // namespace quib
