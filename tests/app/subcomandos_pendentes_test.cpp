// The subcommands of the pending sends and of the window's loads: their options read before the
// start-up, their output on a store and an office database, and their exit codes.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/instancia_unica.h"
#include "app/janela_headless.h"
#include "app/linha_de_comando.h"
#include "app/programa.h"
#include "db/loja_atual.h"
#include "modulos_teste.h"
#include "plataforma/aplicacao.h"
#include "sync/comandos.h"
#include "sync/movimentos/falhas_envio.h"
#include "sync/movimentos/sincronizar_movimentos.h"

namespace quib {
namespace {

using Lista = std::vector<std::string>;

// A registry that stops the start-up for want of the store code: whatever gets past the options
// shows that message, and nothing else of the program runs.
class SubcomandosUsoTest : public ::testing::Test {
 protected:
  // The lock folder moves to the temporary folder. The registry holds only UsaBancoOffLine, so the
  // start-up stops for want of LOJA. A shutdown request left by an earlier test is cleared.
  void SetUp() override {
    qputenv("QUIB01_PASTA_TRAVAS", pasta.path().toUtf8());
    const std::string caminho = pasta.filePath("VarMEL.reg").toStdString();
    std::ofstream(caminho) << "Windows Registry Editor Version 5.00\r\n\r\n"
                              "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]\r\n"
                              "\"UsaBancoOffLine\"=dword:00000001\r\n";
    setenv("VARMEL_REGISTRO", caminho.c_str(), 1);
    LimparSolicitacaoDeEncerramento();
  }
  void TearDown() override {
    qunsetenv("QUIB01_PASTA_TRAVAS");
    unsetenv("VARMEL_REGISTRO");
    LimparSolicitacaoDeEncerramento();
    LiberarModulos();
  }
  // Both streams are emptied so each case sees only its own output. The shutdown request a run may
  // leave set is cleared after every run.
  int Executar(const Lista& args) {
    saida.str("");
    erros.str("");
    const int status = ExecutarLinhaDeComando(InterpretarLinha(args), saida, erros);
    LimparSolicitacaoDeEncerramento();
    return status;
  }
  // The start-up prints this message only after the options were accepted, so its presence shows
  // the parser let the arguments through.
  bool StartUpRodou() const { return saida.str().find("Loja não atribuida") != std::string::npos; }

  QTemporaryDir pasta;
  std::ostringstream saida, erros;
};

// Each bad case must exit 2 before the start-up: the reason first on standard error, then the
// usage, nothing on standard output, no modules created. 31.02.2024 fails although its form is
// right; --tipos 14 fails while 0,13 passes; 5.3.2024 without leading zeros is accepted. The good
// cases end in 1 only because of the start-up's stop.
TEST_F(SubcomandosUsoTest, OpcaoErradaDa2SemInicializar) {
  const std::string tipos = "tipos inválidos: ";
  const struct {
    Lista args;
    std::string motivo;
  } casos[] = {
      {{"pendentes", "--data"}, "falta o valor de --data"},
      {{"pendentes", "--data", "31.02.2024"}, "data inválida: 31.02.2024"},
      {{"pendentes", "--todas"}, "opção desconhecida: --todas"},
      {{"liberar-reenvio"}, "falta a opção --data"},
      {{"liberar-reenvio", "--tipos", "1"}, "falta a opção --data"},
      {{"liberar-reenvio", "--data", "ontem"}, "data inválida: ontem"},
      {{"liberar-reenvio", "--data", "05.03.2024", "--tipos", "14"}, tipos + "14"},
      {{"liberar-reenvio", "--data", "05.03.2024", "--tipos"}, "falta o valor de --tipos"},
      {{"liberar-reenvio", "--data", "05.03.2024", "--x"}, "opção desconhecida: --x"},
      {{"enviar-pendentes", "--todas"}, "argumento inesperado: --todas"},
      {{"carga-total", "x"}, "argumento inesperado: x"},
      {{"carga-inicio-dia", "--data", "05.03.2024"}, "argumento inesperado: --data"},
      // The receive's options too are read before the start-up now.
      {{"receber", "--cadastros", "Xyz"}, "cadastro desconhecido: Xyz"},
      {{"receber", "--data"}, "falta o valor de --data"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.motivo);
    EXPECT_EQ(Executar(c.args), 2);
    // rfind at position 0 checks that the message starts with the reason.
    EXPECT_EQ(erros.str().rfind("quib01 " + c.args.front() + ": " + c.motivo, 0), 0u) << erros.str();
    EXPECT_NE(erros.str().find("Uso: quib01 " + c.args.front()), std::string::npos);
    EXPECT_EQ(saida.str(), "");
    EXPECT_FALSE(ModulosCriados());
  }
  // Right options reach the start-up.
  for (const Lista& args : {Lista{"pendentes"}, Lista{"pendentes", "--data", "5.3.2024"},
                            Lista{"liberar-reenvio", "--tipos", "0,13", "--data", "05.03.2024"},
                            Lista{"enviar-pendentes"}, Lista{"carga-total"}, Lista{"carga-inicio-dia"},
                            Lista{"receber", "--cadastros", "Area01"}}) {
    SCOPED_TRACE(args.front());
    EXPECT_EQ(Executar(args), 1);
    EXPECT_TRUE(StartUpRodou()) << saida.str();
  }
}

// `pendentes` only reads: it runs beside another copy, which the others refuse.
TEST_F(SubcomandosUsoTest, PendentesRodaAoLadoDeOutraCopia) {
  // Holding the single-instance lock in this process: `pendentes` still reaches the start-up,
  // while `enviar-pendentes` exits with kSaidaOutraCopia and prints its message without starting.
  InstanciaUnica outra;
  ASSERT_TRUE(outra.Adquirir());
  EXPECT_EQ(Executar({"pendentes"}), 1);
  EXPECT_TRUE(StartUpRodou()) << saida.str();
  EXPECT_EQ(Executar({"enviar-pendentes"}), kSaidaOutraCopia);
  EXPECT_FALSE(StartUpRodou());
  EXPECT_NE(saida.str().find("Você não pode executar outra cópia"), std::string::npos);
}

// The operations once the start-up went through: modules on fresh databases, store 02.
class SubcomandosPendentesBanco : public ::testing::Test {
 protected:
  // The window is installed before the modules. Each test gets fresh databases named after it,
  // store 02, and a clock fixed at 10.03.2024 12:00 (+0.5 of a day). The test's own connections
  // are separate from the modules'. Recorded send failures are cleared.
  void SetUp() override {
    janela = std::make_unique<JanelaHeadless>(saida, erros);
    InstalarJanela(*janela);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    bancos = teste::InstalarModulosDeTeste(std::string("subcmd-") + info->name());
    DefinirCodigoLoja("02");
    DefinirRelogio([] { return CodificarData(2024, 3, 10) + 0.5; });
    loja = bancos.loja.Conectar();
    escritorio = bancos.escritorio.Conectar();
    FalhasDeEnvio().Limpar();
  }
  // Undoes SetUp in reverse. The fake drivers are removed and the test's connections dropped
  // before the modules are released.
  void TearDown() override {
    FalhasDeEnvio().Limpar();
    DefinirMotores({});
    loja.reset();
    escritorio.reset();
    LiberarModulos();
    DefinirRelogio({});
    DefinirCodigoLoja("");
    janela.reset();
  }
  void Sql(fb::Connection& c, const std::string& sql) {
    auto q = CriarQuery(c);
    q->SetSQL(sql);
    q->ExecSQL();
  }
  void Circula(const std::string& data, const std::string& vendedor) {
    Sql(*loja, "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes) values ('02', '" + data + "', '" +
                   vendedor + "', 1)");
  }
  void Devolucao(const std::string& pedido, const std::string& data) {
    Sql(*loja, "insert into Pedi01 (Pedido, Tipo, Data, Loja) values ('" + pedido + "', '5', '" + data + "', '02')");
  }
  // Runs a subcommand's operation; its own lines (the log's begin with "[").
  int Rodar(Operacao (*subcomando)(const ArgumentosDoSubcomando&), const Lista& args) {
    saida.str("");
    const int status = subcomando(args)();
    linhas.clear();
    std::istringstream texto(saida.str());
    for (std::string l; std::getline(texto, l);)
      if (!l.empty() && l.front() != '[') linhas.push_back(l);
    return status;
  }

  std::ostringstream saida, erros;
  std::unique_ptr<JanelaHeadless> janela;
  teste::ModulosDeTeste bancos;
  std::unique_ptr<fb::Connection> loja, escritorio;
  Lista linhas;
};

// Dates are listed in ascending order. Within a date Pedi01_Tipo5 comes before Clie01Circula, each
// with its count, e.g. 11.03 has one return and two traffic rows. A --data filter keeps one date,
// and a date with nothing pending gets its own line.
TEST_F(SubcomandosPendentesBanco, PendentesUmaLinhaPorDataOuNenhuma) {
  EXPECT_EQ(Rodar(SubcomandoPendentes, {}), 0);
  EXPECT_EQ(linhas, Lista{"Nenhum movimento pendente"});

  Circula("11.03.2024", "V01");
  Circula("11.03.2024", "V02");
  Devolucao("D1", "11.03.2024");
  Circula("02.03.2024", "V01");
  EXPECT_EQ(Rodar(SubcomandoPendentes, {}), 0);
  EXPECT_EQ(linhas, (Lista{"02.03.2024 Clie01Circula=1", "11.03.2024 Pedi01_Tipo5=1 Clie01Circula=2"}));
  EXPECT_EQ(Rodar(SubcomandoPendentes, {"--data", "11.03.2024"}), 0);
  EXPECT_EQ(linhas, Lista{"11.03.2024 Pedi01_Tipo5=1 Clie01Circula=2"});
  EXPECT_EQ(Rodar(SubcomandoPendentes, {"--data", "05.03.2024"}), 0);
  EXPECT_EQ(linhas, Lista{"Nenhum movimento pendente em 05.03.2024"});

  // The office out of reach: the store's counts are listed all the same, then a line says so.
  DmEscritorio().FDConnection1.Close();
  DmEscritorio().FDConnection1.Database = "/nao/existe/escritorio.fdb";
  EXPECT_EQ(Rodar(SubcomandoPendentes, {}), 0);
  EXPECT_EQ(linhas, (Lista{"02.03.2024 Clie01Circula=1", "11.03.2024 Pedi01_Tipo5=1 Clie01Circula=2",
                           "Escritório inacessível: pendências contadas só no banco da loja"}));
  EXPECT_NE(saida.str().find("] - Escritório inacessível ("), std::string::npos) << saida.str();  // why, in the log
}

// Rows no send can take are named by their keys after the dates, never listed as a date.
TEST_F(SubcomandosPendentesBanco, PendentesNomeiaOsPedidosSemDataOuSemLoja) {
  // The rows without Data or without Loja stay out of every date's count and are named after the
  // dates, with or without a --data filter.
  Devolucao("D1", "11.03.2024");
  Sql(*loja, "insert into Pedi01 (Pedido, Tipo, Data, Loja) values ('SEMDATA', '5', null, '02')");
  Sql(*loja, "insert into Pedi01 (Pedido, Tipo, Data, Loja) values ('SEMLOJA', '5', '11.03.2024', null)");
  for (const Lista& args : {Lista{}, Lista{"--data", "11.03.2024"}}) {
    EXPECT_EQ(Rodar(SubcomandoPendentes, args), 0);
    EXPECT_EQ(linhas, (Lista{"11.03.2024 Pedi01_Tipo5=1", "Dados com problema - Pedi01 sem Data: SEMDATA",
                             "Dados com problema - Pedi01 sem Loja: SEMLOJA"}));
  }
}

// A unit that the office refused on its last try is named with its key under the counts; one
// that merely waits is not.
TEST_F(SubcomandosPendentesBanco, PendentesMarcaOQueFalhouNaUltimaTentativa) {
  // The modules' connections are closed before the office schema changes, so they reconnect
  // afterwards.
  DmLoja().FDConnection1.Close();
  DmEscritorio().FDConnection1.Close();
  // The trigger raises E_RUIM for any row whose OBS is RUIM, so only D1 is refused.
  Sql(*escritorio, "create exception E_RUIM 'linha recusada'");
  Sql(*escritorio, "create trigger T_RUIM for Pedi01 before insert or update as begin "
                   "if (new.OBS = 'RUIM') then exception E_RUIM; end");
  Devolucao("D1", "11.03.2024");
  Devolucao("D2", "11.03.2024");
  Devolucao("D3", "04.03.2024");
  Sql(*loja, "update Pedi01 set OBS='RUIM' where Pedido='D1'");
  // Only the customer-return kind is sent.
  TTiposMovimento tipos{};
  tipos[tmDevolucaoDeCliente] = true;
  // D1 refused on the send from the 11th on; D3, of an earlier date, merely waits.
  ASSERT_TRUE(SincronizarMovimentos(daLojaParaEcritorio, true, tipos, CodificarData(2024, 3, 11)));
  Sql(*loja, "delete from Ac_SincronizacaoDeDados where ChaveAndValue='D2'");  // waiting again, not refused

  EXPECT_EQ(Rodar(SubcomandoPendentes, {}), 0);
  // Two date lines and the mark. 11.03 counts 2, because the refused D1 still waits with D2. The
  // mark's start time is the fixed clock.
  ASSERT_EQ(linhas.size(), 3u) << testing::PrintToString(linhas);
  EXPECT_EQ(linhas[0], "04.03.2024 Pedi01_Tipo5=1");
  EXPECT_EQ(linhas[1], "11.03.2024 Pedi01_Tipo5=2");
  const std::string marca = "Recusado na última tentativa: Pedi01 D1 de 11.03.2024, 1 tentativa desde 10.03.2024 12:00:00: ";
  EXPECT_EQ(linhas[2].rfind(marca, 0), 0u) << linhas[2];
  EXPECT_NE(linhas[2].find("linha recusada"), std::string::npos);
  // Filtering on 04.03 drops the mark, which belongs to D1 of 11.03; filtering on 11.03 keeps the
  // count and the mark.
  EXPECT_EQ(Rodar(SubcomandoPendentes, {"--data", "04.03.2024"}), 0);
  EXPECT_EQ(linhas, Lista{"04.03.2024 Pedi01_Tipo5=1"});
  EXPECT_EQ(Rodar(SubcomandoPendentes, {"--data", "11.03.2024"}), 0);
  EXPECT_EQ(linhas.size(), 2u);

  // Taken on the next try: the mark goes.
  DmLoja().FDConnection1.Close();
  DmEscritorio().FDConnection1.Close();
  // Without the trigger the same send takes D1 and D2. Only D3, dated before the 11th, remains.
  Sql(*escritorio, "drop trigger T_RUIM");
  ASSERT_TRUE(SincronizarMovimentos(daLojaParaEcritorio, true, tipos, CodificarData(2024, 3, 11)));
  EXPECT_EQ(Rodar(SubcomandoPendentes, {}), 0);
  EXPECT_EQ(linhas, Lista{"04.03.2024 Pedi01_Tipo5=1"});
}

TEST_F(SubcomandosPendentesBanco, LiberarReenvioDizSeADataFoiEnviada) {
  Circula("05.03.2024", "V01");
  Lista chamadas;
  bool resposta = true;
  // The fake send driver records the date, "todas" when filtrar is false, and the selected kind
  // indexes in ascending order.
  DefinirMotores({nullptr, [&](TDestinoAtualizacao, bool filtrar, const TTiposMovimento& t, TDateTime data) {
                    std::string tipos;
                    for (int i = 0; i < kQuantidadeTiposMovimento; ++i)
                      if (t[i]) tipos += (tipos.empty() ? "" : ",") + std::to_string(i);
                    chamadas.push_back(FormatarData(data) + (filtrar ? " " : " todas ") + tipos);
                    return resposta;
                  }});
  EXPECT_EQ(Rodar(SubcomandoLiberarReenvio, {"--data", "05.03.2024"}), 0);
  EXPECT_EQ(linhas, Lista{"05.03.2024 liberada e enviada"});
  // Without --tipos the kinds are 0-3 and 9-13; given "13,4" it sends just 4 and 13, in ascending
  // order and still filtered.
  EXPECT_EQ(chamadas, Lista{"05.03.2024 0,1,2,3,9,10,11,12,13"});
  EXPECT_TRUE(janela->controles.cbMovimentoExportarAll.checked);  // given back

  chamadas.clear();
  EXPECT_EQ(Rodar(SubcomandoLiberarReenvio, {"--data", "05.03.2024", "--tipos", "13,4"}), 0);
  EXPECT_EQ(chamadas, Lista{"05.03.2024 4,13"});

  // A failing send leaves the date released but exits 1.
  resposta = false;
  EXPECT_EQ(Rodar(SubcomandoLiberarReenvio, {"--data", "05.03.2024"}), 1);
  EXPECT_EQ(linhas, Lista{"05.03.2024 liberada; o envio falhou"});

  chamadas.clear();
  // A date with nothing pending calls no driver.
  EXPECT_EQ(Rodar(SubcomandoLiberarReenvio, {"--data", "06.03.2024"}), 0);
  EXPECT_EQ(linhas, Lista{"Nenhum movimento pendente em 06.03.2024: nada foi enviado"});
  EXPECT_TRUE(chamadas.empty());

  // The release cannot run: its statement on standard error, exit 1, nothing sent.
  loja.reset();
  DmLoja().FDConnection1.Close();
  Sql(*bancos.loja.Conectar(), "alter table Pedi01 alter column Data to DataX");
  EXPECT_EQ(Rodar(SubcomandoLiberarReenvio, {"--data", "05.03.2024"}), 1);
  ASSERT_FALSE(linhas.empty());
  EXPECT_EQ(linhas.back(), "Reenvio de 05.03.2024 não liberado");
  EXPECT_NE(erros.str().find("update Ac_SincronizacaoDeDados d set ReEnviar='S'"), std::string::npos);
  EXPECT_TRUE(chamadas.empty());
}

TEST_F(SubcomandosPendentesBanco, EnviarPendentesECargasSeguemOsDrivers) {
  Circula("05.03.2024", "V01");
  Circula("07.03.2024", "V01");
  Lista chamadas;
  bool resposta = true;
  // Fakes for both drivers: receives record their date, sends and imports theirs, and all return
  // `resposta`.
  DefinirMotores({[&](const TOpcoesRecebimento& o) {
                    chamadas.push_back("receber " + FormatarData(o.Data));
                    return resposta;
                  },
                  [&](TDestinoAtualizacao d, bool, const TTiposMovimento&, TDateTime data) {
                    chamadas.push_back((d == daLojaParaEcritorio ? "enviar " : "importar ") + FormatarData(data));
                    return resposta;
                  }});
  // "Todas" whatever the model held.
  janela->controles.cbMovimentoExportarAll.checked = false;
  // With the clock at 10.03.2024: enviar-pendentes sends each pending date. carga-total receives
  // the current date, then imports from 01.01.2000. carga-inicio-dia receives 24.02.2024, fifteen
  // days earlier, and 05.03.2024.
  const struct {
    Operacao (*subcomando)(const ArgumentosDoSubcomando&);
    Lista esperado;
  } casos[] = {
      {SubcomandoEnviarPendentes, {"enviar 05.03.2024", "enviar 07.03.2024"}},
      {SubcomandoCargaTotal, {"receber 10.03.2024", "importar 01.01.2000"}},
      {SubcomandoCargaInicioDoDia, {"receber 24.02.2024", "receber 05.03.2024"}},
  };
  // The driver's answer becomes the exit code (true 0, false 1). The same calls are made either
  // way, so a failed date does not stop the later ones.
  for (bool r : {true, false}) {
    resposta = r;
    for (const auto& c : casos) {
      chamadas.clear();
      EXPECT_EQ(Rodar(c.subcomando, {}), r ? 0 : 1);
      EXPECT_EQ(chamadas, c.esperado);
    }
  }
  // Without the store code nothing runs.
  DefinirCodigoLoja("");
  chamadas.clear();
  for (const auto& c : casos) EXPECT_EQ(Rodar(c.subcomando, {}), 1);
  EXPECT_TRUE(chamadas.empty());
}

}  // namespace
}  // namespace quib
