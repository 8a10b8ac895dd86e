// The send timer on a real store and office database: when each kind falls due, the pending
// dates it sends, what a failing refresh or an office out of reach leaves due, and the busy guard.
#include <gtest/gtest.h>

#include "db/configuracao_arquivo.h"
#include "db/enlace_escritorio.h"
#include "movimentos_teste.h"
#include "rele_cortavel.h"
#include "sync/agendador.h"
#include "plataforma/aplicacao.h"
#include "sync/comandos.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using Lista = std::vector<std::string>;

class AgendadorEnvioTest : public teste::MovimentosBanco {
 protected:
  void SetUp() override {
    MovimentosBanco::SetUp();
    janela->controles = Controles::DoLayout();
    Agendador().Reiniciar();
    Agendador().IniciarTimers();
    Agendador().DefinirIntervalosReceber(kSegundosProd01, kSegundosUsuario);
    configAntes = Configuracao();
    TConfiguracao& c = Configuracao();
    c.EnviarAtivado = true;
    for (const auto& chave : ChavesIntervalo()) c.*chave.valor = CodificarHora(1, 0, 0);
  }
  void TearDown() override {
    Configuracao() = configAntes;
    Agendador().Reiniciar();
    MovimentosBanco::TearDown();
  }
  void Circula(const std::string& data, const std::string& vendedor) {
    Executar(*loja, "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes) values ('02', '" + data + "', '" +
                        vendedor + "', 1)");
  }
  // The office's circulation rows in the order they were sent (the ledger's ids).
  Lista EnviadosNaOrdem() {
    return Linhas(*escritorio, "select ChaveAndValue from Ac_SincronizacaoDeDados where Tabela = 'Clie01_Circula' "
                               "order by Id");
  }

  TConfiguracao configAntes;
};

// Counter values after each of seven ticks tell when the kind fell due: a due kind is reset to
// 00:00:01 (there is nothing pending, so the reset is all a due tick does).
TEST_F(AgendadorEnvioTest, QuandoCadaTipoVence) {
  struct Caso {
    const char* nome;
    bool ativado;
    TDateTime intervalo;
    bool portaoHabilitado;
    std::vector<long long> contadores;
  } casos[] = {
      {"envio desativado", false, 0, true, {0, 0, 0, 0, 0, 0, 0}},
      {"intervalo 0: todo tick", true, 0, true, {1, 1, 1, 1, 1, 1, 1}},
      {"intervalo 3: ticks 3, 5, 7", true, CodificarHora(0, 0, 3), true, {1, 2, 1, 2, 1, 2, 1}},
      {"caixa desabilitada: nunca", true, 0, false, {1, 2, 3, 4, 5, 6, 7}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Agendador().Reiniciar();
    Agendador().IniciarTimers();
    Agendador().DefinirIntervalosReceber(kSegundosProd01, kSegundosUsuario);
    janela->controles = Controles::DoLayout();
    Configuracao().EnviarAtivado = c.ativado;
    Configuracao().Cheq01 = c.intervalo;
    janela->controles.cbSicronizarCheq01.enabled = c.portaoHabilitado;
    std::vector<long long> vistos;
    for (int i = 0; i < 7; ++i) {
      Agendador().Tick();
      vistos.push_back(Agendador().Segundos(ctEnviar_Cheq01));
    }
    EXPECT_EQ(vistos, c.contadores);
    // The other kinds (one hour) only count, and only while the switch is on.
    EXPECT_EQ(Agendador().Segundos(ctEnviar_Pedi01_Tp1), c.ativado ? 7 : 0);
    EXPECT_EQ(janela->controles.LblTimerEnviarCheq01.texto,
              c.ativado ? "Fech. Caixa ...: 00:00:0" + std::to_string(c.contadores.back()) : "");
  }
}

// Transfers and vouchers: their boxes are disabled in the layout, so they never fall due and
// their counters grow with no label.
TEST_F(AgendadorEnvioTest, TransferenciasEValesNuncaVencem) {
  Configuracao().Pedi01_Tp3 = Configuracao().Vales = 0;
  for (int i = 0; i < 4; ++i) Agendador().Tick();
  EXPECT_EQ(Agendador().Segundos(ctEnviar_Pedi01_Tp3), 4);
  EXPECT_EQ(Agendador().Segundos(ctEnviar_Vales), 4);
}

TEST_F(AgendadorEnvioTest, DatasPendentesDaMaisAntigaSoOsTiposDevidos) {
  Circula("06.03.2024", "V06");
  Circula("04.03.2024", "V04");
  Circula("05.03.2024", "V05");
  Executar(*loja, "insert into Cheq01 (LOJA, VENDEDOR, DATA, TIPO, BRUTO) values ('02', 'V05', '05.03.2024', 'DI', 10)");
  Configuracao().Clie01Circula = CodificarHora(0, 0, 2);
  Configuracao().Cheq01 = CodificarHora(0, 0, 5);
  Agendador().Tick();
  EXPECT_TRUE(EnviadosNaOrdem().empty());
  Agendador().Tick();
  EXPECT_EQ(EnviadosNaOrdem(), (Lista{"02-02;V04;04.03.2024", "02-02;V05;05.03.2024", "02-02;V06;06.03.2024"}));
  // One driver call per date, with the due kind alone: never cash closing's.
  int chamadas = 0;
  for (const auto& l : janela->logs) chamadas += l.rfind("Preparar para Importar", 0) == 0;
  EXPECT_EQ(chamadas, 3);
  EXPECT_FALSE(janela->LogContem("Fechamento Caixa por Valores"));
  EXPECT_EQ(Linhas(*escritorio, "select count(*) from Cheq01"), Lista{"0"});
  EXPECT_EQ(Agendador().Segundos(ctEnviar_Clie01Circula), 1);
  EXPECT_EQ(Agendador().Segundos(ctEnviar_Cheq01), 2);
  EXPECT_EQ(janela->controles.LblTimerEnviarClie01Circula.texto, "Circ. clientes.: 00:00:01");

  // A row of a date already sent is pending again: sent at the next due tick.
  Circula("05.03.2024", "V55");
  Agendador().Tick();
  Agendador().Tick();
  EXPECT_EQ(EnviadosNaOrdem().back(), "02-02;V55;05.03.2024");
  // Cash closing falls due at its own fifth second.
  Agendador().Tick();
  EXPECT_EQ(Linhas(*escritorio, "select count(*) from Cheq01"), Lista{"1"});
}

TEST_F(AgendadorEnvioTest, RefreshQueLevantaDeixaOsDevidosParaOProximoTick) {
  Circula("05.03.2024", "V05");
  Configuracao().Clie01Circula = CodificarHora(0, 0, 2);
  DmLoja().FDConnection1.Close();
  const std::string caminho = DmLoja().FDConnection1.Database;
  DmLoja().FDConnection1.Database = caminho + ".nao-existe";
  Agendador().Tick();
  Agendador().Tick();
  const size_t linhas = janela->logs.size();
  EXPECT_GT(linhas, 0u);
  EXPECT_EQ(Agendador().Segundos(ctEnviar_Clie01Circula), 2);  // not reset
  Agendador().Tick();
  EXPECT_EQ(Agendador().Segundos(ctEnviar_Clie01Circula), 3);  // tried again, still due
  EXPECT_GT(janela->logs.size(), linhas);

  DmLoja().FDConnection1.Database = caminho;
  Agendador().Tick();
  EXPECT_EQ(EnviadosNaOrdem(), Lista{"02-02;V05;05.03.2024"});
  EXPECT_EQ(Agendador().Segundos(ctEnviar_Clie01Circula), 1);
}

// While an operation runs (the guard taken, or the commands disabled), a tick moves the send
// counters and their labels and sends nothing; the product and user counters stand still. A kind
// that fell due meanwhile is sent at the first tick after the operation.
TEST_F(AgendadorEnvioTest, DuranteUmaOperacaoSoAsContagensDeEnvioAndamENadaSeEnvia) {
  Circula("05.03.2024", "V05");
  Configuracao().Clie01Circula = 0;
  Agendador().DefinirIntervalosReceber(1, 1);
  {
    TOcupado operacao;  // a command runs
    ASSERT_TRUE(operacao);
    for (int i = 0; i < 3; ++i) Agendador().Tick();
  }
  for (int c = 0; c < kContadoresEnvio; ++c)
    EXPECT_EQ(Agendador().Segundos(static_cast<TContador>(c)), 3) << DefinicoesContadores()[c].campo;
  EXPECT_EQ(janela->controles.LblTimerEnviarClie01Circula.texto, "Circ. clientes.: 00:00:03");
  EXPECT_EQ(Agendador().Segundos(ctReceber_Prod01), 0);
  EXPECT_EQ(Agendador().Segundos(ctReceber_Usuario), 0);
  EXPECT_TRUE(EnviadosNaOrdem().empty());
  // Commands disabled (HabilitarTimerS(false)): the same.
  HabilitarTimerS(false);
  Agendador().Tick();
  EXPECT_EQ(Agendador().Segundos(ctEnviar_Clie01Circula), 4);
  EXPECT_TRUE(EnviadosNaOrdem().empty());
  HabilitarTimerS(true);
  Agendador().DefinirIntervalosReceber(kSegundosProd01, kSegundosUsuario);
  Agendador().Tick();
  EXPECT_EQ(EnviadosNaOrdem(), Lista{"02-02;V05;05.03.2024"});
  EXPECT_EQ(Agendador().Segundos(ctEnviar_Clie01Circula), 1);
}

// Once the end is requested (a signal), neither the timer nor "E&nviar" starts a pending date.
TEST_F(AgendadorEnvioTest, FimPedidoNaoComecaNenhumaData) {
  Circula("04.03.2024", "V04");
  Circula("05.03.2024", "V05");
  Configuracao().Clie01Circula = 0;
  SolicitarEncerramento();
  Agendador().Tick();
  ComandoEnviarPendentes();
  LimparSolicitacaoDeEncerramento();
  EXPECT_TRUE(EnviadosNaOrdem().empty());
  EXPECT_EQ(Agendador().Segundos(ctEnviar_Clie01Circula), 1);  // the due kind was reset
  ComandoEnviarPendentes();
  EXPECT_EQ(EnviadosNaOrdem().size(), 2u);
}

// The office out of reach: the due kind waits (no driver run, its counter not reset), one line
// says so, and the timer leaves the office alone until the pause has passed; then the waiting
// date goes and the return is logged with the send that waited.
TEST_F(AgendadorEnvioTest, ComOEscritorioAusenteOEnvioDevidoEsperaPorEle) {
  Circula("05.03.2024", "V05");
  Configuracao().Clie01Circula = CodificarHora(0, 0, 2);
  teste::ReleCortavel rele(teste::HostDeTeste(), teste::PortaDeTeste());
  DmEscritorio().FDConnection1.Server = rele.Servidor();
  rele.Cortar();
  std::chrono::steady_clock::time_point agora{};
  DefinirEnlaceEscritorio(TEnlaceEscritorio([&agora] { return agora; }));
  const auto linhasQueComecamCom = [&](const std::string& inicio) {
    int n = 0;
    for (const auto& l : janela->logs) n += l.rfind(inicio, 0) == 0;
    return n;
  };
  const std::string onde = "(127.0.0.1/" + std::to_string(rele.Porta()) + ")";

  Agendador().Tick();
  Agendador().Tick();  // due: the office is tried and found away
  EXPECT_EQ(linhasQueComecamCom("Escritório inacessível " + onde + ": "), 1);
  EXPECT_EQ(EnlaceEscritorio().Tentativas(), 1);
  for (int i = 0; i < 3; ++i) Agendador().Tick();  // within the pause: not tried, nothing logged
  EXPECT_EQ(EnlaceEscritorio().Tentativas(), 1);
  EXPECT_EQ(janela->logs.size(), 1u);
  EXPECT_EQ(Agendador().Segundos(ctEnviar_Clie01Circula), 5);  // still due
  EXPECT_EQ(EnlaceEscritorio().EnviosAguardando(), 1);
  EXPECT_TRUE(EnviadosNaOrdem().empty());

  rele.Religar();
  agora += std::chrono::seconds(5);
  Agendador().Tick();
  EXPECT_EQ(EnviadosNaOrdem(), Lista{"02-02;V05;05.03.2024"});
  EXPECT_EQ(Agendador().Segundos(ctEnviar_Clie01Circula), 1);
  EXPECT_EQ(linhasQueComecamCom("Escritório acessível novamente " + onde +
                                " após 5 s inacessível; 1 envio aguardava"),
            1);
}

}  // namespace
}  // namespace quib
