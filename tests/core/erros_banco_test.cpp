// Database failures sorted by kind, each provoked on the real server: refusals by keys, checks
// and triggers, a lock another transaction holds, a refused login, a link cut under a statement.
#include <gtest/gtest.h>

#include "banco_da_suite.h"
#include "db/bibliotecaDB.h"
#include "db/erros_tratados.h"
#include "rele_cortavel.h"

namespace quib {
namespace {

using fb::TipoErroBanco;

class ErrosBancoTest : public teste::BancoDaSuite<ErrosBancoTest> {
 protected:
  static void SetUpTestSuite() {
    CriarBanco("erros_banco",
               {"create table T_CHAVE (Codigo integer not null primary key, Nome varchar(10) not null,"
                " Qt integer check (Qt >= 0))",
                "create table T_REF (Id integer not null primary key,"
                " Chave integer references T_CHAVE (Codigo))",
                "create table T_GATILHO (Id integer)",
                "create exception E_RECUSA 'recusado pelo gatilho'",
                "create trigger T_GATILHO_BI for T_GATILHO before insert as begin exception E_RECUSA; end",
                "insert into T_CHAVE (Codigo, Nome, Qt) values (1, 'um', 1)"});
  }
};

TEST(ErrosBancoClassificacao, CodigoSemServidorEhOutro) {
  EXPECT_EQ(fb::ClassificarErro(0), TipoErroBanco::Outro);
  EXPECT_EQ(fb::ErroBanco("sem código").Tipo(), TipoErroBanco::Outro);
}

// A statement the server refuses over an open link: TentarExecutar answers Recusada with the
// kind, and an ExecutarSQL of the same statement leaves that kind as the last error.
TEST_F(ErrosBancoTest, RecusasDoServidorPorTipo) {
  const struct {
    const char* nome;
    const char* sql;
    TipoErroBanco tipo;
  } casos[] = {
      {"chave duplicada", "insert into T_CHAVE (Codigo, Nome) values (1, 'outro')", TipoErroBanco::Recusa},
      {"check", "insert into T_CHAVE (Codigo, Nome, Qt) values (2, 'dois', -1)", TipoErroBanco::Recusa},
      {"not null", "insert into T_CHAVE (Codigo, Nome) values (3, null)", TipoErroBanco::Recusa},
      {"chave estrangeira", "insert into T_REF (Id, Chave) values (1, 999)", TipoErroBanco::Recusa},
      {"exceção do gatilho", "insert into T_GATILHO (Id) values (1)", TipoErroBanco::Recusa},
      {"valor que não converte", "insert into T_CHAVE (Codigo, Nome) values ('x', 'y')", TipoErroBanco::Outro},
      {"tabela inexistente", "insert into SEM_TABELA (Id) values (1)", TipoErroBanco::Outro},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    q_->SetSQL(c.sql);
    const TResultadoTentativa r = TentarExecutar(*q_);
    EXPECT_EQ(r, TResultadoTentativa::Recusada);
    EXPECT_EQ(r.Erro(), c.tipo);
    EXPECT_FALSE(ExecutarSQL(*q_, c.sql));
    EXPECT_EQ(TipoDoUltimoErro(), c.tipo);
    EXPECT_FALSE(UltimoErroFoiBloqueio());
  }
  EXPECT_TRUE(ExecutarSQL(*q_, "update T_CHAVE set Qt = 2 where Codigo = 1"));
  EXPECT_EQ(TipoDoUltimoErro(), TipoErroBanco::Outro) << "a statement that ran clears the last kind";
}

TEST_F(ErrosBancoTest, SelecaoFalhaComOTipoEVaziaNaoFalha) {
  const TResultadoSelecao falha = AbrirSelecao(*q_, "select Nada from T_CHAVE", true);
  EXPECT_EQ(falha, TResultadoSelecao::Falhou);
  EXPECT_EQ(falha.Erro(), TipoErroBanco::Outro);
  EXPECT_EQ(AbrirSelecao(*q_, "select * from T_CHAVE where Codigo < 0", true), TResultadoSelecao::Vazia);
  EXPECT_EQ(AbrirSelecao(*q_, "select * from T_CHAVE", true), TResultadoSelecao::ComLinhas);
}

// Another transaction holds the row: the wait ends at the lock timeout as a conflict, reported
// and never taken for a refusal of the data.
TEST_F(ErrosBancoTest, LinhaPresaPorOutraTransacaoEhConflito) {
  auto outra = banco_->Conectar();
  auto transacao = CriarTransacao(*outra);
  ASSERT_TRUE(IniciarTransacao(*transacao));
  auto prende = CriarQuery(*outra, transacao.get());
  ASSERT_TRUE(ExecutarSQL(*prende, "update T_CHAVE set Nome = 'preso' where Codigo = 1"));

  con_->Close();
  con_->LockTimeoutSeconds = 1;
  q_->SetSQL("update T_CHAVE set Nome = 'meu' where Codigo = 1");
  const TResultadoTentativa r = TentarExecutar(*q_);
  EXPECT_EQ(r, TResultadoTentativa::Interrompida);
  EXPECT_EQ(r.Erro(), TipoErroBanco::Conflito);
  EXPECT_TRUE(UltimoErroFoiBloqueio());
  EXPECT_FALSE(ExecutarSQL(*q_, "update T_CHAVE set Qt = 5 where Codigo = 1"));
  EXPECT_EQ(TipoDoUltimoErro(), TipoErroBanco::Conflito);
  EXPECT_TRUE(janela_->LogContem("lock")) << "a conflict is reported";
}

TEST_F(ErrosBancoTest, SenhaErradaEhLogin) {
  Connection errada;
  banco_->Configurar(errada);
  errada.Password = "nao-e-esta";
  try {
    errada.Open();
    FAIL() << "connected with a wrong password";
  } catch (const fb::ErroBanco& e) {
    EXPECT_EQ(e.Tipo(), TipoErroBanco::Login) << e.what();
  }
  auto q = CriarQuery(errada);
  const TResultadoSelecao r = AbrirSelecao(*q, "select 1 from RDB$DATABASE", false);
  EXPECT_EQ(r, TResultadoSelecao::Falhou);
  EXPECT_EQ(r.Erro(), TipoErroBanco::Login);
}

// The link cut between two statements, and a server that cannot be reached: a lost link, and
// the connection is let go so the next use connects again.
TEST_F(ErrosBancoTest, LigacaoCortadaEhLigacaoPerdida) {
  teste::ReleCortavel rele(teste::HostDeTeste(), teste::PortaDeTeste());
  Connection pelaRede;
  banco_->Configurar(pelaRede);
  pelaRede.Server = rele.Servidor();
  auto q = CriarQuery(pelaRede);
  ASSERT_EQ(AbrirSelecao(*q, "select * from T_CHAVE", true), TResultadoSelecao::ComLinhas);

  rele.Cortar();
  const TResultadoSelecao lida = AbrirSelecao(*q, "select * from T_CHAVE", true);
  EXPECT_EQ(lida, TResultadoSelecao::Falhou);
  EXPECT_EQ(lida.Erro(), TipoErroBanco::LigacaoPerdida);
  EXPECT_FALSE(pelaRede.Connected());

  q->SetSQL("update T_CHAVE set Qt = 3 where Codigo = 1");
  const TResultadoTentativa escrita = TentarExecutar(*q);  // connects again: refused by the cut relay
  EXPECT_EQ(escrita, TResultadoTentativa::Interrompida);
  EXPECT_EQ(escrita.Erro(), TipoErroBanco::LigacaoPerdida);
  EXPECT_FALSE(UltimoErroFoiBloqueio());
}

}  // namespace
}  // namespace quib
