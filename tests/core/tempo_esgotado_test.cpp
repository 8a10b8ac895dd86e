// A server that accepts and never answers, and one that stops answering mid-run: both end at
// their bound with a message naming the connection, the server and the database.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "banco_teste.h"
#include "db/firebird/espera_conexao.h"
#include "db/modulos.h"
#include "rele_cortavel.h"

namespace quib {
namespace {

using Relogio = std::chrono::steady_clock;

struct Modulo {
  const char* nome;
  bool escritorio;
};
const Modulo kModulos[] = {{"loja", false}, {"escritório", true}};

// The module's connection, built without the registry and without connecting.
Connection& ConexaoDoModulo(bool escritorio, std::unique_ptr<TDmLoja>& loja,
                            std::unique_ptr<TDmEscritorio>& escr) {
  if (escritorio) {
    escr = std::make_unique<TDmEscritorio>(false, false);
    return escr->FDConnection1;
  }
  loja = std::make_unique<TDmLoja>(false, false);
  return loja->FDConnection1;
}

TEST(TempoEsgotadoTest, PortaQueAceitaENaoRespondeEsgotaOTempoDeConexao) {
  teste::BancoDeTeste banco = teste::NovoBancoDeTeste("mudo");
  teste::ReleCortavel mudo;
  for (const Modulo& m : kModulos) {
    SCOPED_TRACE(m.nome);
    std::unique_ptr<TDmLoja> loja;
    std::unique_ptr<TDmEscritorio> escr;
    Connection& c = ConexaoDoModulo(m.escritorio, loja, escr);
    banco.Configurar(c);
    c.Server = mudo.Servidor();
    c.ConnectTimeoutSeconds = 1;
    const auto inicio = Relogio::now();
    try {
      c.Open();
      ADD_FAILURE() << "conectou";
    } catch (const fb::ErroBanco& e) {
      const std::string esperado = std::string("Tempo esgotado: não foi possível conectar ao banco da ") + m.nome +
                                   " (servidor " + mudo.Servidor() + ", banco " + banco.caminho + ") em 1 s (";
      EXPECT_EQ(std::string(e.what()).substr(0, esperado.size()), esperado) << e.what();
    }
    // Well before the client's own 180 s.
    EXPECT_LT(Relogio::now() - inicio, std::chrono::seconds(60));
    EXPECT_FALSE(c.Connected());
  }
}

TEST(TempoEsgotadoTest, ServidorQueParaDeResponderAbortaAChamadaNoLimite) {
  teste::BancoDeTeste banco = teste::NovoBancoDeTeste("congelado");
  for (const Modulo& m : kModulos) {
    SCOPED_TRACE(m.nome);
    teste::ReleCortavel rele(teste::HostDeTeste(), teste::PortaDeTeste());
    std::unique_ptr<TDmLoja> loja;
    std::unique_ptr<TDmEscritorio> escr;
    Connection& c = ConexaoDoModulo(m.escritorio, loja, escr);
    banco.Configurar(c);
    c.Server = rele.Servidor();
    c.StallSeconds = 1;
    auto q = CriarQuery(c);
    q->SetSQL("select count(*) from rdb$relations");
    q->Open();
    EXPECT_GT(q->Fields(0).AsInteger(), 0);

    rele.Congelar();
    const auto inicio = Relogio::now();
    try {
      q->Open();
      ADD_FAILURE() << "respondeu";
    } catch (const fb::ErroBanco& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Tempo esgotado: o banco da ") + m.nome + " (servidor " +
                                           rele.Servidor() + ", banco " + banco.caminho + ") não respondeu em 1 s");
    }
    EXPECT_LT(Relogio::now() - inicio, std::chrono::seconds(60));
    EXPECT_FALSE(c.Connected());
  }
}

// With a waiting action the attach runs on another thread, and the connecting thread runs the
// action (the window's events) until it ends: here until the connect timeout of a mute server.
TEST(TempoEsgotadoTest, ConexaoAguardaNumaOutraThreadRodandoAEspera) {
  teste::BancoDeTeste banco = teste::NovoBancoDeTeste("espera");
  teste::ReleCortavel mudo;
  Connection c;
  banco.Configurar(c);
  c.Server = mudo.Servidor();
  c.ConnectTimeoutSeconds = 1;
  struct Repor {
    ~Repor() { fb::DefinirEsperaDeConexao({}); }
  } repor;
  const auto principal = std::this_thread::get_id();
  int chamadas = 0;
  bool foraDaPrincipal = false;
  fb::DefinirEsperaDeConexao([&] {
    ++chamadas;
    foraDaPrincipal = foraDaPrincipal || std::this_thread::get_id() != principal;
  });
  try {
    c.Open();
    ADD_FAILURE() << "conectou";
  } catch (const fb::ErroBanco& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Tempo esgotado: não foi possível conectar", 0), 0u) << e.what();
  }
  EXPECT_GE(chamadas, 10);  // a second in steps of 50 ms
  EXPECT_FALSE(foraDaPrincipal);
  EXPECT_FALSE(c.Connected());

  // The attachment made on the worker serves the connecting thread.
  banco.Configurar(c);
  c.Open();
  auto q = CriarQuery(c);
  q->SetSQL("select count(*) from rdb$relations");
  q->Open();
  EXPECT_GT(q->Fields(0).AsInteger(), 0);
  q.reset();
  c.Close();

  // An event handled meanwhile that connects the same connection again is refused, and that
  // error, not the connect's, reaches the caller once the attach has ended.
  c.Server = mudo.Servidor();
  fb::DefinirEsperaDeConexao([&c] { c.Open(); });
  try {
    c.Open();
    ADD_FAILURE() << "conectou";
  } catch (const fb::ErroBanco& e) {
    EXPECT_NE(std::string(e.what()).find("já em andamento"), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find("Tempo esgotado"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(c.Connected());
  fb::DefinirEsperaDeConexao([] {});
  banco.Configurar(c);
  EXPECT_NO_THROW(c.Open());  // nothing is left marked as connecting
}

}  // namespace
}  // namespace quib
