// The operator commands on the control model: the option sets each hands to the two drivers
// (recorded; the databases are real), the idle look and refresh on every way out, and the busy
// guard against clicks and ticks delivered inside a run.
#include "sync/comandos.h"

#include <stdexcept>

#include "db/enlace_escritorio.h"
#include "movimentos/movimentos_teste.h"
#include "rele_cortavel.h"

namespace quib {
namespace {

using teste::Executar;
using Lista = std::vector<std::string>;

// Builds the comma list of the indices whose flag is set, in ascending order, or "-" when none is
// set. For example, flags set at 4, 6 and 7 give "4,6,7", which is the form the expected driver
// lines compare against.
std::string Tipos(const TTiposMovimento& tipos) {
  std::string t;
  for (int i = 0; i < kQuantidadeTiposMovimento; ++i)
    if (tipos[i]) t += (t.empty() ? "" : ",") + std::to_string(i);
  return t.empty() ? "-" : t;
}

// Gives the names of the marked receive options, comma-joined in the fixed order of the table
// below, or "-" when none is marked. Expected lines depend on this order, so reordering the table
// changes every expected "receber" string.
std::string Opcoes(const TOpcoesRecebimento& o) {
  std::string t;
  const std::pair<const char*, bool> todas[] = {
      {"SoDeHoje", o.SoDeHoje}, {"UfCidade", o.UfCidade}, {"Param01", o.Param01}, {"Loja01", o.Loja01},
      {"PlanoConta", o.PlanoConta}, {"Area01", o.Area01}, {"Cond01", o.Cond01}, {"TipoDoc", o.TipoDoc},
      {"Usuario", o.Usuario}, {"Vend01", o.Vend01}, {"Clie01", o.Clie01}, {"Forn01", o.Forn01},
      {"Prod01", o.Prod01}, {"Qtda01", o.Qtda01}, {"Dev01ApagarCodBarras", o.Dev01ApagarCodBarras},
      {"Clie01Promo", o.Clie01Promo}};
  for (const auto& [nome, marcada] : todas)
    if (marcada) t += (t.empty() ? "" : ",") + std::string(nome);
  return t.empty() ? "-" : t;
}

// Swaps both drivers for recorders. Each driver call appends one line to chamadas, then runs
// aoChamar if it is set, then returns resposta.
class ComandosBanco : public teste::MovimentosBanco {
 protected:
  void SetUp() override {
    MovimentosBanco::SetUp();
    // Each test starts from the page as the layout defines it, so checkbox defaults such as the
    // checked "all" box hold unless a test changes them.
    janela->controles = Controles::DoLayout();
    // The receive recorder writes "receber", the marked options and the receive date.
    DefinirMotores({[this](const TOpcoesRecebimento& o) {
                      chamadas.push_back("receber " + Opcoes(o) + " " + FormatarData(o.Data));
                      if (aoChamar) aoChamar();
                      return resposta;
                    },
                    [this](TDestinoAtualizacao d, bool filtrar, const TTiposMovimento& t, TDateTime data) {
                      // The movements recorder writes "enviar" or "importar" by destination,
                      // "data" or "todas" by the filter flag, the type list, the date, and "
                      // reprocessar" when the master flag was set at the moment of the call.
                      chamadas.push_back(std::string(d == daLojaParaEcritorio ? "enviar" : "importar") +
                                         (filtrar ? " data " : " todas ") + Tipos(t) + " " + FormatarData(data) +
                                         (DmMaster().vReprocessar ? " reprocessar" : ""));
                      DmMaster().vReprocessar = false;  // as the driver does on its way out
                      if (aoChamar) aoChamar();
                      return resposta;
                    }});
  }
  // Hands over an empty driver set before the base fixture tears down the databases, so the
  // recorders, which capture this fixture, are no longer installed.
  void TearDown() override {
    DefinirMotores({});
    MovimentosBanco::TearDown();
  }
  // A pending date: an unsent customer-traffic row of the store.
  void Circula(const std::string& data, const std::string& vendedor = "V01") {
    // The date is pasted into the SQL as given, so callers pass it in dd.mm.yyyy form. A different
    // vendedor adds a second row for the same date.
    Executar(*loja, "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes) values ('02', '" + data + "', '" +
                        vendedor + "', 1)");
  }
  // Reads the store server's clock into the shared DataHoraServidor and formats it. This is the
  // date that commands using the server time hand to the drivers.
  std::string DataServidor() {
    HoraDoServidor(DmLoja().FDConnection1);
    return FormatarData(DataHoraServidor);
  }
  // True only when all seven work commands are enabled and the progress panel is not. This is the
  // look that HabilitarTimerS(true) leaves and that every command must restore on its way out.
  bool Ocioso() {
    const Controles& c = janela->controles;
    for (const Comando* x : {&c.BtnReceberCargaTotal, &c.BtnReceberCargaInicioDoDia, &c.BtnReceberCadastros,
                             &c.BtnVoltar, &c.BtnSincronizarMovimentosExportar, &c.btnMoviReevioConf,
                             &c.SpeedButton5})
      if (!x->enabled) return false;
    return !c.PnlProgressBar.enabled;
  }

  // Driver calls in the order they happened, one line each.
  Lista chamadas;
  // What both recorders answer.
  bool resposta = true;
  // Optional hook run inside every driver call. It is used to re-enter commands, change the
  // databases or throw from within a run.
  std::function<void()> aoChamar;
};

TEST_F(ComandosBanco, HabilitarTimerSLigaEDesligaOsComandosDeTrabalhoEOcultaOProgresso) {
  Controles& c = janela->controles;
  // Turning the timer off disables the work commands, enables the progress panel and appends a
  // progress entry that is not enabled and has an empty title.
  HabilitarTimerS(false);
  for (const Comando* x : {&c.BtnReceberCargaTotal, &c.BtnReceberCargaInicioDoDia, &c.BtnReceberCadastros,
                           &c.BtnVoltar, &c.BtnSincronizarMovimentosExportar, &c.btnMoviReevioConf, &c.SpeedButton5})
    EXPECT_FALSE(x->enabled);
  EXPECT_TRUE(c.PnlProgressBar.enabled);
  // Navigation, "&Importar movimentos" and "E&nviar" keep their look.
  EXPECT_TRUE(c.BtnSincronizarMovimentosImportar.enabled);
  EXPECT_TRUE(c.BtnSincronizarMovimentosExportarTodos.enabled);
  // Asserted first, so back() is never read on an empty list.
  ASSERT_FALSE(janela->progresso.empty());
  EXPECT_FALSE(janela->progresso.back().habilita);
  EXPECT_EQ(janela->progresso.back().titulo, "");
  // Turning it back on must restore the whole idle look.
  HabilitarTimerS(true);
  EXPECT_TRUE(Ocioso());
}

// Each command's driver calls, in order, with the page as the window opens unless changed.
struct CasoComando {
  // Shown by SCOPED_TRACE so a failure names its case.
  const char* nome;
  // Null keeps the layout defaults.
  std::function<void(Controles&)> preparar;
  std::function<bool()> comando;
  // Built from the store server date, read again after the command has run.
  std::function<Lista(const std::string& servidor)> esperado;
};

// Runs each command once and compares its driver lines, then checks the idle look and the free
// busy guard after each one.
TEST_F(ComandosBanco, ChamadasDosDriversPorComando) {
  const CasoComando casos[] = {
      {"(A) com as caixas da pagina", nullptr, ComandoReceberCadastros,
       [](const std::string& s) { return Lista{"receber SoDeHoje,Prod01,Clie01Promo " + s}; }},
      {"(A) sem caixa marcada ainda chama",
       [](Controles& c) { c.cbImportarSoDeHoje.checked = c.cbImportarProd01.checked = c.cbImportarClie01Promo.checked = false; },
       ComandoReceberCadastros, [](const std::string& s) { return Lista{"receber - " + s}; }},
      {"(B) carga total", nullptr, ComandoCargaTotal,
       [](const std::string&) {
         // Carga total receives every option except SoDeHoje with a fixed date. It then imports
         // type 7 for all dates from a fixed early date, with the master reprocess flag set for
         // that call.
         return Lista{"receber UfCidade,Param01,Loja01,PlanoConta,Area01,Cond01,TipoDoc,Usuario,Vend01,Clie01,"
                      "Forn01,Prod01,Qtda01,Dev01ApagarCodBarras,Clie01Promo 10.03.2024",
                      "importar todas 7 01.01.2000 reprocessar"};
       }},
      {"(C) carga do inicio do dia", nullptr, ComandoCargaInicioDoDia,
       [](const std::string&) {
         // The start-of-day load makes two receive calls with different option sets and fixed
         // dates, neither of them the server date.
         return Lista{"receber SoDeHoje,Usuario,Vend01,Clie01,Forn01 24.02.2024",
                      "receber PlanoConta,Area01,Cond01,TipoDoc,Prod01,Qtda01,Dev01ApagarCodBarras,Clie01Promo "
                      "05.03.2024"};
       }},
      {"(D) nada marcado: todos os tipos falsos", nullptr, ComandoEnviarMovimentos,
       [](const std::string& s) { return Lista{"enviar data - " + s}; }},
      {"(D) tipo 7 segue Contas a receber, nao a caixa de funcionarios",
       [](Controles& c) {
         // With SoDeHoje off the send turns from "data" into "todas". The 7 in "4,6,7" comes from
         // the receivables box being marked.
         c.cbSicronizarRece01.checked = c.cbSicronizarPedi01_Tp5.checked = true;
         c.cbSincronizarSoDeHoje.checked = false;
       },
       ComandoEnviarMovimentos, [](const std::string& s) { return Lista{"enviar todas 4,6,7 " + s}; }},
      {"(D) caixa de funcionarios sozinha nao envia o 7",
       [](Controles& c) { c.cbSicronizarPedi01_Tp1.checked = true; }, ComandoEnviarMovimentos,
       [](const std::string& s) { return Lista{"enviar data 1 " + s}; }},
      {"(E) so funcionarios: uma chamada", nullptr, ComandoImportarMovimentos,
       [](const std::string& s) { return Lista{"importar data 7 " + s}; }},
      {"(E) com outras caixas o 7 vem duas vezes",
       [](Controles& c) { c.cbSicronizarCheq01.checked = true; }, ComandoImportarMovimentos,
       [](const std::string& s) { return Lista{"importar data 7,12 " + s, "importar data 7 " + s}; }},
      {"(E) sem funcionarios",
       [](Controles& c) {
         // Without the employees box, type 7 drops out. The TpG box maps to type 0, and SoDeHoje
         // off makes it "todas".
         c.cbSicronizarRece01_ApenasDeFuncionarios.checked = false;
         c.cbSicronizarPedi01_TpG.checked = true;
         c.cbSincronizarSoDeHoje.checked = false;
       },
       ComandoImportarMovimentos, [](const std::string& s) { return Lista{"importar todas 0 " + s}; }},
      {"(E) nada marcado: nenhuma chamada",
       [](Controles& c) { c.cbSicronizarRece01_ApenasDeFuncionarios.checked = false; }, ComandoImportarMovimentos,
       [](const std::string&) { return Lista{}; }},
      {"(F) sem pendentes e Todas marcada: nenhuma chamada", nullptr, [] { return ComandoEnviarPendentes(); },
       [](const std::string&) { return Lista{}; }},
      {"(F) sem pendentes e Todas desmarcada: a data vazia",
       [](Controles& c) { c.cbMovimentoExportarAll.checked = false; }, [] { return ComandoEnviarPendentes(); },
       [](const std::string&) { return Lista{"enviar data 0,1,2,3,9,10,11,12,13 30.12.1899"}; }},
  };
  // Controls and recorded calls are reset for every case, so one case's checkboxes or calls cannot
  // leak into the next.
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    janela->controles = Controles::DoLayout();
    if (caso.preparar) caso.preparar(janela->controles);
    chamadas.clear();
    EXPECT_TRUE(caso.comando());
    EXPECT_EQ(chamadas, caso.esperado(DataServidor()));
    EXPECT_TRUE(Ocioso());
    // The guard must be free after each command, or the next case's command would run nothing.
    EXPECT_FALSE(TOcupado::Ocupado());
  }
}

// The store's clock cannot be read: the message, and the receive still runs with the last time
// read in this run; the command answers false.
TEST_F(ComandosBanco, HoraDoServidorQueFalhaSegueComAUltimaLida) {
  // Reads the clock once so DataHoraServidor holds a value, then points the store at a missing
  // file so the next clock read fails.
  const std::string ultima = DataServidor();
  DmLoja().FDConnection1.Close();
  DmLoja().FDConnection1.Database = "/nao/existe/loja.fdb";
  chamadas.clear();
  // The command answers false because the clock read failed, yet the receive still runs with the
  // earlier value.
  EXPECT_FALSE(ComandoReceberCadastros());
  EXPECT_EQ(janela->informacoes, Lista{"Não foi possível verificar a hora no servidor!"});
  EXPECT_EQ(chamadas, Lista{"receber SoDeHoje,Prod01,Clie01Promo " + ultima});
  EXPECT_TRUE(Ocioso());
}

// Both load commands leave SoDeHoje checked even when the drivers answer false and the command
// itself answers false.
TEST_F(ComandosBanco, CargasDeixamMarcadoSomenteCadastrosDeHoje) {
  for (auto* comando : {ComandoCargaTotal, ComandoCargaInicioDoDia}) {
    janela->controles.cbImportarSoDeHoje.checked = false;
    resposta = false;  // whatever the drivers answer
    EXPECT_FALSE(comando());
    EXPECT_TRUE(janela->controles.cbImportarSoDeHoje.checked);
  }
}

// Three dates are inserted out of order. With the "all" box checked by default, each one is sent
// with the same type set, oldest first.
TEST_F(ComandosBanco, EnviarPendentesVaiDaDataMaisAntigaAMaisNovaOuSoASelecionada) {
  Circula("07.03.2024");
  Circula("01.03.2024");
  Circula("04.03.2024");
  EXPECT_TRUE(ComandoEnviarPendentes());
  EXPECT_EQ(chamadas, (Lista{"enviar data 0,1,2,3,9,10,11,12,13 01.03.2024",
                             "enviar data 0,1,2,3,9,10,11,12,13 04.03.2024",
                             "enviar data 0,1,2,3,9,10,11,12,13 07.03.2024"}));
  // Unchecked: the selected row only (the refresh leaves the latest date selected).
  janela->controles.cbMovimentoExportarAll.checked = false;
  chamadas.clear();
  EXPECT_TRUE(ComandoEnviarPendentes());
  EXPECT_EQ(chamadas, Lista{"enviar data 0,1,2,3,9,10,11,12,13 07.03.2024"});
}

// From inside the one driver call, every command is tried. Each must answer false (or not
// concluded) while busy, so exactly one "nada" is recorded and no extra driver line appears.
TEST_F(ComandosBanco, CliquesETiquesDentroDeUmaExecucaoNaoComecamNada) {
  Circula("07.03.2024");
  Lista dentro;
  aoChamar = [&] {
    // What a message box or a copy would let through while the driver runs.
    const bool algum = ComandoReceberCadastros() || ComandoCargaTotal() || ComandoCargaInicioDoDia() ||
                       ComandoEnviarMovimentos() || ComandoImportarMovimentos() || ComandoEnviarPendentes() ||
                       ComandoMostrarMovimentos() || ConfirmarReenvio().concluido;
    dentro.push_back(algum ? "rodou" : "nada");
    // Inside the run the guard is held.
    EXPECT_TRUE(TOcupado::Ocupado());
  };
  EXPECT_TRUE(ComandoEnviarPendentes());
  EXPECT_EQ(chamadas, Lista{"enviar data 0,1,2,3,9,10,11,12,13 07.03.2024"});
  EXPECT_EQ(dentro, Lista{"nada"});
  EXPECT_FALSE(TOcupado::Ocupado());
  // The guard is free again: the next click runs.
  aoChamar = nullptr;
  chamadas.clear();
  // After the run the guard is free again, so a normal click produces exactly one driver call.
  EXPECT_TRUE(ComandoEnviarMovimentos());
  EXPECT_EQ(chamadas.size(), 1u);
}

TEST_F(ComandosBanco, FalhaOuExcecaoDoDriverAindaRestauraEAtualiza) {
  Circula("07.03.2024");
  resposta = false;
  // A driver answering false makes the command answer false, but the idle look still comes back.
  EXPECT_FALSE(ComandoEnviarPendentes());
  EXPECT_TRUE(Ocioso());

  // An error out of the driver passes through the clean-up: idle look, refresh, guard free.
  resposta = true;
  // The hook adds a second pending date before throwing. The refresh in the clean-up can only
  // count it if it ran after the throw.
  aoChamar = [&] {
    Executar(*loja, "insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes) values ('02', '02.03.2024', "
                    "'V09', 1)");
    throw std::runtime_error("campo inexistente");
  };
  EXPECT_THROW(ComandoEnviarMovimentos(), std::runtime_error);
  EXPECT_TRUE(Ocioso());
  EXPECT_FALSE(TOcupado::Ocupado());
  MemTable& pendentes = TabelaPendentes(daLojaParaEcritorio);
  // The pending dates are 07.03.2024 and the 02.03.2024 row inserted in the hook, hence 2.
  EXPECT_EQ(pendentes.RecordCount(), 2);  // the refresh ran after the error and saw the new date
}

TEST_F(ComandosBanco, AtualizacaoQueFalhaDepoisDeUmErroEhRegistradaSemEscapar) {
  // The office connection is broken and then the driver throws, so the clean-up's refresh fails
  // while the first error is still on its way out.
  aoChamar = [&] {
    // The office goes out of reach: the refresh in the clean-up raises in turn.
    DmEscritorio().FDConnection1.Close();
    DmEscritorio().FDConnection1.Database = "/nao/existe.fdb";
    throw std::runtime_error("primeiro erro");
  };
  try {
    ComandoEnviarMovimentos();
    FAIL() << "sem exceção";
  } catch (const std::runtime_error& e) {
    // The error the caller sees is the driver's own, not the refresh's.
    EXPECT_STREQ(e.what(), "primeiro erro");
  }
  EXPECT_TRUE(Ocioso());
  EXPECT_FALSE(TOcupado::Ocupado());
  EXPECT_FALSE(janela->logs.empty());  // the refresh's error went to the exception event
}

// The office out of reach: every command tries it at once and runs nothing (no driver, no
// refresh); the first says why in one line, which the status label shows too, the others that it
// is still away. Once it is back a command runs again.
TEST_F(ComandosBanco, EscritorioInacessivelUmaLinhaENenhumaExecucao) {
  Circula("07.03.2024");
  // The office is reached through a relay the test can cut, so the office becomes unreachable
  // without changing the office database.
  teste::ReleCortavel rele(teste::HostDeTeste(), teste::PortaDeTeste());
  DmEscritorio().FDConnection1.Server = rele.Servidor();
  rele.Cortar();
  const std::pair<const char*, std::function<bool()>> comandos[] = {
      {"Enviar pendentes", [] { return ComandoEnviarPendentes(); }},
      {"Receber cadastros", ComandoReceberCadastros},
      {"Carga total", ComandoCargaTotal},
      {"Carga do inicio do dia", ComandoCargaInicioDoDia},
      {"Enviar movimentos", ComandoEnviarMovimentos},
      {"Importar movimentos", ComandoImportarMovimentos},
      {"Mostrar movimentos", ComandoMostrarMovimentos},
      {"Confirmar reenvio", ComandoConfirmarReenvio},
  };
  for (const auto& [nome, comando] : comandos) {
    SCOPED_TRACE(nome);
    // Each command is tried in turn. Each answers false and still restores the idle look.
    EXPECT_FALSE(comando());
    EXPECT_TRUE(Ocioso());
  }
  // One office attempt per command, eight in all.
  EXPECT_EQ(EnlaceEscritorio().Tentativas(), 8);
  EXPECT_TRUE(chamadas.empty());
  // The host and relay port as they appear in the messages.
  const std::string onde = "(127.0.0.1/" + std::to_string(rele.Porta()) + ")";
  ASSERT_EQ(janela->logs.size(), 8u);
  // rfind with position 0 only checks that the first line starts with the prefix. The reason after
  // the colon varies.
  EXPECT_EQ(janela->logs[0].rfind("Escritório inacessível " + onde + ": ", 0), 0u) << janela->logs[0];
  for (size_t i = 1; i < 8; ++i) EXPECT_EQ(janela->logs[i], "Escritório ainda inacessível " + onde);
  EXPECT_EQ(janela->lblMsgUser, janela->logs[0]);
  // The pending table was never filled, which shows that no refresh ran.
  EXPECT_TRUE(TabelaPendentes(daLojaParaEcritorio).IsEmpty());  // no refresh ran

  // Once the relay is back, the next command reaches the office and sends the pending date.
  rele.Religar();
  EXPECT_TRUE(ComandoEnviarPendentes());
  EXPECT_EQ(chamadas, Lista{"enviar data 0,1,2,3,9,10,11,12,13 07.03.2024"});
}

}  // namespace
}  // namespace quib
