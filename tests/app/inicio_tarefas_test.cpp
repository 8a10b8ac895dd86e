// The second half of the start-up on a real store and office database: the receive page for a
// store database without system parameters, the start-up jobs and their wait, the counters it
// resets, and an error in the installation settings.
#include "app/inicio_tarefas.h"

#include <gtest/gtest.h>

#include "db/configuracao_arquivo.h"
#include "db/configuracao_instalacao.h"
#include "db/loja_atual.h"
#include "db/modulos.h"
#include "janela_gravadora.h"
#include "modulos_teste.h"
#include "plataforma/aplicacao.h"
#include "plataforma/espera.h"
#include "plataforma/registro.h"
#include "registro_teste.h"
#include "sync/agendador.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {
namespace {

using Lista = std::vector<std::string>;

const TDateTime kHoje = CodificarData(2024, 3, 12);

void Executar(Connection& c, const std::string& sql) {
  auto q = CriarQuery(c);
  ASSERT_TRUE(ExecutarSQL(*q, sql)) << sql;
}

int Contar(Connection& c, const std::string& sql) {
  auto q = CriarQuery(c);
  if (!AbrirSQL(*q, sql, false)) return -1;
  return q->Fields(0).AsInteger();
}

class InicioTarefasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirRelogio([] { return kHoje + 0.5; });
    DefinirEspera([this](std::chrono::milliseconds ms) { esperas.push_back({ms.count(), janela->logs.size()}); });
    registro.EscreverChaveDeInstalacao();
    EsquecerConfiguracaoInstalacao();
    LimparSolicitacaoDeEncerramento();
    janela = teste::InstalarJanelaGravadora();
    janela->controles = Controles::DoLayout();
    bancos = teste::InstalarModulosDeTeste("inicio-tarefas");
    loja = bancos.loja.Conectar();
    escritorio = bancos.escritorio.Conectar();
    DefinirCodigoLoja("02");
    InicializarSqlOrigem();
    Agendador().Reiniciar();
    configAntes = Configuracao();
    Configuracao() = TConfiguracao{};
  }
  void TearDown() override {
    Configuracao() = configAntes;
    Agendador().Reiniciar();
    loja.reset();
    escritorio.reset();
    LiberarModulos();
    EsquecerConfiguracaoInstalacao();
    DefinirCodigoLoja("");
    DefinirEspera({});
    DefinirRelogio({});
    LimparSolicitacaoDeEncerramento();
    DefinirJanela(nullptr);
  }

  GanchosDeInicio Ganchos() {
    return {[this] { passos.push_back("limparLog"); },
            [this](int p) { passos.push_back("pagina " + std::to_string(p)); },
            [this] { passos.push_back("mostrarJanela"); }, [this] { passos.push_back("minimizar"); }};
  }
  void ParametrosDoSistema() {
    Executar(*loja, "insert into Param01 (EMPRESA) values ('Rede')");
    Executar(*loja, "insert into Param01_Modulo (MODULO, ENTRAR) values ('X', 'S')");
  }
  // Where in the log each job left its first line (-1: it did not run).
  long Linha(const std::string& trecho) const {
    for (size_t i = 0; i < janela->logs.size(); ++i)
      if (janela->logs[i].find(trecho) != std::string::npos) return static_cast<long>(i);
    return -1;
  }
  int Vezes(const std::string& trecho) const {
    int n = 0;
    for (const auto& l : janela->logs) n += l.find(trecho) != std::string::npos;
    return n;
  }
  void ConferirContadoresIniciados() {
    EXPECT_TRUE(Agendador().TimerEnviarAtivo);
    EXPECT_TRUE(Agendador().TimerImportaDemaisCadastrosAtivo);
    EXPECT_EQ(Agendador().IntervaloProd01(), 15 * 60);
    EXPECT_EQ(Agendador().IntervaloUsuario(), 60 * 60);
    EXPECT_EQ(janela->controles.LblTimerProd01Import.texto, "Produtos ......: 00:00:01");
    EXPECT_EQ(janela->controles.LblTimerUsuarioImport.texto, "Usuarios ......: 00:00:01");
  }

  struct Espera {
    long long ms;
    size_t linhasAntes;
  };
  std::vector<Espera> esperas;
  Lista passos;
  teste::RegistroDeTeste registro;
  std::shared_ptr<teste::JanelaGravadora> janela;
  teste::ModulosDeTeste bancos;
  std::unique_ptr<Connection> loja, escritorio;
  TConfiguracao configAntes;
};

TEST_F(InicioTarefasTest, BancoSemParametrosAbreAPaginaDeReceberSemTarefa) {
  Configuracao().ReceberAtivado = Configuracao().ReceberCargaDiaIniPrg = true;
  Configuracao().EnviarAtivado = Configuracao().EnviarMovIniPrg = true;
  TimerEnviar_Cheq01_Incrementar();  // send counters are not reset at start-up
  ConcluirInicializacao(Ganchos());
  EXPECT_EQ(passos, (Lista{"limparLog", "pagina 0", "mostrarJanela", "pagina 1"}));
  EXPECT_EQ(janela->informacoes,
            Lista{"Esse banco está faltando \"Parâmetros do Sistema\" e deverá ser cadastrados, verifique!"});
  EXPECT_TRUE(esperas.empty());
  EXPECT_EQ(Linha("Preparar para importar"), -1);
  EXPECT_EQ(janela->controles.edtMoviReenvioData.valor, kHoje - 1);
  EXPECT_TRUE(janela->controles.BtnReceberCadastros.enabled);
  EXPECT_EQ(Agendador().Segundos(ctEnviar_Cheq01), 1);
  ConferirContadoresIniciados();
}

TEST_F(InicioTarefasTest, AsChavesEscolhemAsTarefasEAEspera) {
  struct Caso {
    const char* nome;
    bool receber, enviar;
    std::vector<long long> esperas;
  } casos[] = {
      {"as quatro: espera, carga do dia, depois envio", true, true, {5000}},
      {"só enviar: envio sem espera", false, true, {}},
      {"só receber: carga do dia sem espera", true, false, {}},
      {"nenhuma", false, false, {}},
  };
  ParametrosDoSistema();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    janela->logs.clear();
    esperas.clear();
    passos.clear();
    Executar(*loja, "delete from Clie01_Circula");
    Executar(*escritorio, "delete from Clie01_Circula");
    Executar(*loja, "delete from Ac_SincronizacaoDeDados");
    Executar(*loja, "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes) values ('02', '11.03.2024', 'V1', 1)");
    Configuracao().ReceberAtivado = Configuracao().ReceberCargaDiaIniPrg = c.receber;
    Configuracao().EnviarAtivado = Configuracao().EnviarMovIniPrg = c.enviar;

    ConcluirInicializacao(Ganchos());
    EXPECT_EQ(passos, (Lista{"limparLog", "pagina 0", "minimizar"}));
    std::vector<long long> ms;
    for (const auto& e : esperas) ms.push_back(e.ms);
    EXPECT_EQ(ms, c.esperas);
    EXPECT_EQ(Vezes("Preparar para importar"), c.receber ? 2 : 0);  // the day load's two receives
    EXPECT_EQ(Contar(*escritorio, "select count(*) from Clie01_Circula"), c.enviar ? 1 : 0);
    if (c.receber && c.enviar) {
      ASSERT_EQ(esperas.size(), 1u);
      EXPECT_LE(static_cast<long>(esperas[0].linhasAntes), Linha("Preparar para importar"));  // the wait first
      EXPECT_LT(Linha("Preparar para importar"), Linha("Importado Movimento não programado"));
    }
    ConferirContadoresIniciados();
  }
}

TEST_F(InicioTarefasTest, FimPedidoNaoComecaTarefa) {
  ParametrosDoSistema();
  Configuracao().ReceberAtivado = Configuracao().ReceberCargaDiaIniPrg = true;
  Configuracao().EnviarAtivado = Configuracao().EnviarMovIniPrg = true;
  DefinirEspera([](std::chrono::milliseconds) { SolicitarEncerramento(); });  // a signal during the wait
  ConcluirInicializacao(Ganchos());
  EXPECT_EQ(Linha("Preparar para importar"), -1);
  EXPECT_EQ(Linha("Importado"), -1);
}

// The day load raises (a store code that is not a number cannot name a stock column): the error
// is logged and the send still runs.
TEST_F(InicioTarefasTest, TarefaQueLevantaVaiAoLogEAProximaRoda) {
  ParametrosDoSistema();
  // Put in during the wait, after the store parameters were loaded.
  DefinirEspera([this](std::chrono::milliseconds) {
    Executar(*loja, "insert into Loja01 (CodLoja) values ('X1')");
    DmLoja().Loja01_RetornaLista();
  });
  Executar(*escritorio, "insert into Prod01 (CodProd, Descr, Data_Cad) values ('P1', 'Camisa', '12.03.2024')");
  Executar(*loja, "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes) values ('02', '11.03.2024', 'V1', 1)");
  Configuracao().ReceberAtivado = Configuracao().ReceberCargaDiaIniPrg = true;
  Configuracao().EnviarAtivado = Configuracao().EnviarMovIniPrg = true;
  ConcluirInicializacao(Ganchos());
  EXPECT_GE(Linha("X1"), 0);
  EXPECT_EQ(Contar(*escritorio, "select count(*) from Clie01_Circula"), 1);
  EXPECT_LT(Linha("X1"), Linha("Importado Movimento não programado"));
}

// An installation key without a number the settings need: the error leaves step 5, so the
// log is not cleared, no page is chosen and no job runs; the timers are running.
TEST_F(InicioTarefasTest, ErroNasConfiguracoesDaInstalacaoPulaOsPassosSeguintes) {
  registro.Escrever(teste::SemValor(teste::ChaveDeInstalacao(), "Caixa_Num"));
  ParametrosDoSistema();
  Configuracao().EnviarAtivado = Configuracao().EnviarMovIniPrg = true;
  EXPECT_THROW(ConcluirInicializacao(Ganchos()), ErroRegistro);
  EXPECT_TRUE(passos.empty());
  EXPECT_EQ(janela->controles.edtMoviReenvioData.valor, 0);
  ConferirContadoresIniciados();
}

// A settings file that could not be taken: its error line is on the window's log after the
// start-up cleared it, and the start-up jobs stay off.
TEST_F(InicioTarefasTest, ArquivoDeConfiguracaoRuimFicaNoLogDepoisDeLimpo) {
  teste::PastaTemporaria home{"inicio_cfg"};
  teste::VariavelDeAmbiente varmelHome{"VARMEL_HOME", home.caminho.string()};
  teste::EscreverArquivo((home.caminho / "Quib01.cfg").string(), "");
  ParametrosDoSistema();
  LerConfiguracao();
  const std::string erro = "Erro: Arquivo de configuração '" + (home.caminho / "Quib01.cfg").string() +
                           "' está vazio; envio e recebimento ficam desligados";
  ASSERT_EQ(janela->logs, Lista{erro});
  GanchosDeInicio ganchos = Ganchos();
  ganchos.limparLog = [this] { janela->logs.clear(); };
  ConcluirInicializacao(ganchos);
  EXPECT_EQ(Vezes(erro), 1);
  EXPECT_EQ(Linha(erro), 0);
  EXPECT_EQ(Linha("Preparar para importar"), -1);
  EXPECT_TRUE(esperas.empty());
}

}  // namespace
}  // namespace quib
