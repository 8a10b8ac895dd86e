/*
 * Tests the data-updater window TFrmAtualDad under Qt. It checks the four stacked pages and their
 * buttons, the captions and starting state of the boxes and buttons, and the two-way link between
 * the `controles` model and the widgets. It also covers calls queued from other threads, log lines
 * stamped from a pinned clock, the progress panel and the small always-on-top progress window used
 * while the main one is hidden. Two helpers are tested as well: the fixed-width font check and the
 * application's catching of exceptions thrown from events. Each test gets a fresh window installed
 * in SetUp, with the clock pinned to 31.05.2024 14:25:30.
 */
#include "app/frm_atual_dad.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTextBlock>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "app/frm_mini_progresso.h"
#include "app/paginas.h"
#include "impressao_qt.h"
#include "app/programa.h"
#include "janela_gravadora.h"
#include "plataforma/abortar.h"
#include "plataforma/datahora.h"

namespace quib {
namespace {

class FrmAtualDadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed clock makes every log stamp and date below exact.
    DefinirRelogio([] { return CodificarData(2024, 5, 31) + CodificarHora(14, 25, 30); });
    InstalarJanela(janela);
  }
  // Hands an empty function to DefinirRelogio, the counterpart of the clock pinned in SetUp.
  void TearDown() override { DefinirRelogio({}); }

  // Looks a child up by object name. A missing one is a non-fatal failure, and callers that may
  // get null check it, as the check-box loop does with `continue`.
  template <typename T>
  T* Controle(const char* nome) {
    T* w = janela.findChild<T*>(nome);
    if (!w) ADD_FAILURE() << "sem o controle " << nome;
    return w;
  }
  QString Log() { return Controle<QPlainTextEdit>("Memo1")->toPlainText(); }
  // Turns the event loop the way exec() does (waiting for events) until the condition holds.
  static bool GirarLacoAte(const std::function<bool()>& condicao) {
    // The 1 ms timer keeps waking the loop, so WaitForMoreEvents returns. The loop stops at 1000
    // turns, and the final check of the condition is the result.
    QTimer despertador;
    despertador.start(1);
    for (int volta = 0; volta < 1000 && !condicao(); ++volta)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return condicao();
  }

  TFrmAtualDad janela;
};

TEST_F(FrmAtualDadTest, QuatroPaginasPorIndiceAbrindoNoLog) {
  EXPECT_EQ(janela.windowTitle(), "Atualizador de Dados");
  EXPECT_EQ(janela.size(), QSize(803, 526));
  auto* notebook = Controle<QStackedWidget>("Notebook1");
  ASSERT_EQ(notebook->count(), 4);
  const char* paginas[] = {"Principal", "ReceberCadastros", "MovimentosSicronizar", "Configuracao"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(notebook->widget(i)->objectName(), paginas[i]);
  EXPECT_EQ(janela.PaginaAtual(), 0);

  // SpeedButton10 leads to index 3 (Configuracao), SpeedButton2 to index 1 and BtnVoltar back to
  // 0.
  Controle<QToolButton>("SpeedButton10")->click();
  EXPECT_EQ(janela.PaginaAtual(), 3);
  janela.MostrarPagina(0);
  Controle<QToolButton>("SpeedButton2")->click();
  EXPECT_EQ(janela.PaginaAtual(), 1);
  Controle<QToolButton>("BtnVoltar")->click();
  EXPECT_EQ(janela.PaginaAtual(), 0);

  // The log and the countdowns line up in columns: narrow and wide characters take the same width.
  for (const char* nome : {"Memo1", "Memo2", "LblTimerProd01Import", "LblTimerEnviarCheq01"}) {
    const QWidget* controle = janela.findChild<QWidget*>(nome);
    ASSERT_NE(controle, nullptr) << nome;
    const QFontMetricsF medidas(controle->font());
    // Equal advances for "iiii" and "WWWW", within 0.01, mean the font is fixed width in practice;
    // the family is printed on failure.
    EXPECT_NEAR(medidas.horizontalAdvance("iiii"), medidas.horizontalAdvance("WWWW"), 0.01)
        << nome << ": " << QFontInfo(controle->font()).family().toStdString();
  }
  for (const char* nome : {"Memo2", "LblMsgUser", "Lbl_Cliente", "GaugeImportacao", "DBGridMovExportar",
                           "PnlExportDados_Dados", "edtMoviReenvioData", "LblTimerEnviarPedi01TpG",
                           "LblTimerEnviarPedi01Tp1", "LblTimerEnviarPedi01Tp5", "LblTimerEnviarPaga01DespLoja",
                           "LblTimerEnviarDeposito", "LblTimerEnviarCheq01", "LblTimerEnviarClie01Circula",
                           "LblTimerUsuarioImport"})
    EXPECT_NE(janela.findChild<QWidget*>(nome), nullptr) << nome;
}

TEST_F(FrmAtualDadTest, CaixasComLegendaEEstadoInicial) {
  struct Caso {
    const char* nome;
    const char* legenda;
    bool marcada, habilitada;
  };
  const Caso casos[] = {
      {"cbImportarSoDeHoje", "Importar somente cadastros realizados hoje", true, true},
      {"cbImportarCad_UfCidade", "Cad. UF e Cidade", false, true},
      {"cbImportarParam01", "Parametro inicial", false, true},
      {"cbImportarLoja01", "Loja", false, true},
      {"cbImportarPlanoConta", "Plano de contas", false, true},
      {"cbImportarArea01", "Area", false, true},
      {"cbImportarCond01", "Condições de Pagto", false, true},
      {"cbImportarTipoDoc", "Tipos de documento", false, true},
      {"cbImportarUsuario", "Usuario", false, true},
      {"cbImportarVend01", "Cadastro de vendedor", false, true},
      {"cbImportarClie01", "Cadastro de cliente", false, true},
      {"cbImportarForn01", "Cadastro de fornecedor", false, true},
      {"cbImportarProd01", "Cadastro de produto", true, true},
      {"cbImportarQtda01", "Grade de Produto", false, true},
      {"cbImportarDev01ApagarCodBarras", "Apagar Cod.Barras inexistente no servidor", false, true},
      {"cbImportarClie01Promo", "Cadastro de promoção por campanha  / Feed Back", true, true},
      {"cbSicronizarPedi01_TpG", "Fundo de caixa", false, true},
      {"cbSicronizarPedi01_Tp1", "Vendas", false, true},
      {"cbSicronizarPedi01_Tp2", "Compras", false, false},
      {"cbSicronizarPedi01_Tp3", "Transferências", false, false},
      {"cbSicronizarPedi01_Tp5", "Devolução de clientes", false, true},
      {"cbSicronizarPedi01_Tp6", "Devolução para fábrica", false, false},
      {"cbSicronizarRece01", "Contas a receber", false, false},
      {"cbSicronizarRece01_ApenasDeFuncionarios", "Contas a receber de funcionários", true, true},
      {"cbSicronizarPaga01", "Contas a pagar", false, false},
      {"cbSicronizarPaga01DespLoja", "Despesas da loja", false, true},
      {"cbSicronizarVales", "Vales", false, false},
      {"cbSicronizarPaga01Deposito", "Depósito", false, true},
      {"cbSicronizarCheq01", "Fechamento Caixa por Valores", false, true},
      {"cbSicronizarClie01Circula", "Circulação de clientes", false, true},
      {"cbSincronizarSoDeHoje", "Importar somente cadastros realizados hoje", true, true},
      {"cbMovimentoExportarAll", "Todas", true, true},
  };
  for (const auto& c : casos) {
    auto* caixa = Controle<QCheckBox>(c.nome);
    // Missing boxes were already reported by Controle, so they are skipped rather than
    // dereferenced.
    if (!caixa) continue;
    EXPECT_EQ(caixa->text(), QString::fromUtf8(c.legenda)) << c.nome;
    EXPECT_EQ(caixa->isChecked(), c.marcada) << c.nome;
    EXPECT_EQ(caixa->isEnabled(), c.habilitada) << c.nome;
  }
  EXPECT_TRUE(Controle<QCheckBox>("cbImportarQtda01")->isHidden());
  // The model starts as the window shows it: the timer's gates read it in headless runs too.
  EXPECT_FALSE(janela.controles.cbSicronizarPedi01_Tp3.enabled);
  EXPECT_TRUE(janela.controles.cbImportarProd01.checked);
}

TEST_F(FrmAtualDadTest, ComandosEMenuComSuasLegendas) {
  const std::pair<const char*, const char*> comandos[] = {
      {"SpeedButton10", "Configuração"},
      {"SpeedButton2", "&Receber cadastos"},
      {"SpeedButton3", "&Enviar movimento (Novo)"},
      {"BtnMinimizarParaBandeija", "Minimizar"},
      {"SpeedButton5", "&Sair"},
      {"BtnVoltar", "&Voltar"},
      {"BtnReceberCadastros", "&Receber cadastos"},
      {"BtnReceberCargaTotal", "Carga total"},
      {"BtnReceberCargaInicioDoDia", "Carga do inicio do dia"},
      {"SpeedButton4", "&Voltar"},
      {"BtnSincronizarMovimentosExportar", "&Enviar movimentos"},
      {"BtnSincronizarMovimentosImportar", "&Importar movimentos"},
      {"BtnSincronizarMovimentosExportarTodos", "E&nviar"},
      {"btnMoviReevioConf", "Confimar"},
  };
  for (const auto& [nome, legenda] : comandos)
    if (auto* b = Controle<QToolButton>(nome)) {
      EXPECT_EQ(b->text(), QString::fromUtf8(legenda)) << nome;
    }

  auto* menu = Controle<QMenu>("PopupMenu1");
  ASSERT_NE(menu, nullptr);
  QStringList itens;
  for (QAction* a : menu->actions()) itens << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(itens, QStringList({"Mostrar Tela", "-", "Receber cadastos", "Enviar movimento"}));
}

TEST_F(FrmAtualDadTest, ModeloEWidgetsAndamJuntos) {
  Controles& c = janela.controles;
  // What the core writes reaches the widgets.
  c.cbImportarParam01.checked = true;
  c.cbSicronizarPedi01_TpG.enabled = false;
  c.BtnReceberCadastros.enabled = false;
  c.SpeedButton5.visible = false;
  c.LblTimerProd01Import.texto = "Produtos ......: 00:00:01";
  c.edtMoviReenvioData.valor = CodificarData(2024, 5, 30);
  // Model changes reach the widgets only when ProcessarMensagens runs.
  janela.ProcessarMensagens();
  EXPECT_TRUE(Controle<QCheckBox>("cbImportarParam01")->isChecked());
  EXPECT_FALSE(Controle<QCheckBox>("cbSicronizarPedi01_TpG")->isEnabled());
  EXPECT_FALSE(Controle<QToolButton>("BtnReceberCadastros")->isEnabled());
  EXPECT_TRUE(Controle<QToolButton>("SpeedButton5")->isHidden());
  EXPECT_EQ(Controle<QLabel>("LblTimerProd01Import")->text(), "Produtos ......: 00:00:01");
  EXPECT_EQ(Controle<QDateEdit>("edtMoviReenvioData")->date(), QDate(2024, 5, 30));

  // What the operator does reaches the model at once.
  Controle<QCheckBox>("cbImportarProd01")->click();
  EXPECT_FALSE(c.cbImportarProd01.checked);
  Controle<QDateEdit>("edtMoviReenvioData")->setDate(QDate(2024, 6, 2));
  EXPECT_EQ(c.edtMoviReenvioData.valor, CodificarData(2024, 6, 2));

  // A later core change elsewhere does not undo the operator's click.
  c.cbImportarVend01.checked = true;
  // The model already holds the clicked false, so the sync keeps the box unchecked while it
  // applies the new Vend01 value.
  janela.SincronizarControles();
  EXPECT_FALSE(Controle<QCheckBox>("cbImportarProd01")->isChecked());
  EXPECT_TRUE(Controle<QCheckBox>("cbImportarVend01")->isChecked());
}

TEST_F(FrmAtualDadTest, ChamadaDeOutraThreadEntraNaFilaEApareceQuandoOLacoFicaOcioso) {
  std::atomic<bool> rodou{false};
  std::thread::id ondeRodou;
  std::thread outra([&] {
    janela.NaThreadPrincipal([&] {
      ondeRodou = std::this_thread::get_id();
      rodou = true;
      janela.controles.cbImportarArea01.checked = true;
    });
  });
  // Joining first guarantees that NaThreadPrincipal has returned, so `rodou` still being false
  // proves the call was queued.
  outra.join();
  EXPECT_FALSE(rodou);  // queued, not run in the caller
  auto* caixa = Controle<QCheckBox>("cbImportarArea01");
  // The queued call runs only when the loop turns; the box getting checked shows the model change
  // reached the widget.
  EXPECT_TRUE(GirarLacoAte([&] { return caixa->isChecked(); }));
  EXPECT_TRUE(rodou);
  EXPECT_EQ(ondeRodou, std::this_thread::get_id());  // on the window's own thread
}

TEST_F(FrmAtualDadTest, AddLogCarimbaELinhaEmBrancoSoDepoisDeAlgumTexto) {
  janela.AddLog("Preparar para importar", true);
  janela.AddLog("Importado Produto", false);
  janela.AddLog("violation of PRIMARY or UNIQUE KEY", true);
  // Every line is stamped [dd.mm.yyyy-hh:mm:ss] from the pinned clock. A true flag adds a blank
  // line only when text is already there, so the first call adds none and the third adds one.
  EXPECT_EQ(Log(),
            "[31.05.2024-14:25:30] - Preparar para importar\n"
            "[31.05.2024-14:25:30] - Importado Produto\n"
            "\n"
            "[31.05.2024-14:25:30] - violation of PRIMARY or UNIQUE KEY");
}

TEST_F(FrmAtualDadTest, PainelDeProgressoMostraTituloContagemEMedidor) {
  janela.show();
  struct Caso {
    bool habilita;
    const char* titulo;
    int progresso, maximo;
    const char* texto;
    bool medidor;
  };
  // A progress of −1 shows the title alone, with no gauge. Counts use dot thousands separators,
  // padded to at least 7 characters: 1234 becomes "  1.234", while 10000000 grows to "10.000.000".
  // An empty title shows an empty label.
  const Caso casos[] = {
      {true, "Importando Produtos [ ABRIR ]", -1, 100, "Importando Produtos [ ABRIR ]", false},
      {true, "Importando Produtos", 1234, 12345, "Importando Produtos [   1.234/ 12.345 ]", true},
      {true, "Exportando Vendas", 10000000, 123456789, "Exportando Vendas [ 10.000.000/123.456.789 ]", true},
      {true, "", 0, 0, "", false},
      {false, "", 0, 0, "", false},
  };
  auto* painel = Controle<QWidget>("PnlProgressBar");
  auto* rotulo = Controle<QLabel>("Lbl_Cliente");
  auto* medidor = janela.findChild<QWidget*>("PnlProgressBar")->findChild<QProgressBar*>("GaugeImportacao");
  for (const auto& c : casos) {
    janela.InicializarBarrasdePrograsso(c.habilita, c.titulo, c.progresso, c.maximo);
    EXPECT_EQ(painel->isHidden(), !c.habilita) << c.titulo;
    EXPECT_EQ(rotulo->text(), QString::fromUtf8(c.texto));
    EXPECT_EQ(medidor->isHidden(), !c.medidor) << c.titulo;
    if (c.medidor) {
      EXPECT_EQ(medidor->maximum(), c.maximo);
      EXPECT_EQ(medidor->value(), c.progresso);
    }
  }
  // With the window shown, the small progress window is never created.
  EXPECT_EQ(janela.MiniProgresso(), nullptr);  // the window is shown: no small window
}

TEST_F(FrmAtualDadTest, JanelaPequenaAbreUmaVezEscondidaEFechaComDesabilitar) {
  ASSERT_FALSE(janela.isVisible());
  janela.InicializarBarrasdePrograsso(true, "Importando Produtos [ ABRIR ]", -1, 100);
  TFrmMiniProgresso* mini = janela.MiniProgresso();
  ASSERT_NE(mini, nullptr);
  EXPECT_TRUE(mini->isVisible());
  EXPECT_TRUE(mini->windowFlags() & Qt::WindowStaysOnTopHint);
  const QRect tela = QGuiApplication::primaryScreen()->geometry();
  // The small window sits at the bottom right of the primary screen; on 1920×1080 that is (1920 −
  // 254 − 20, 1080 − 20 − 60) = (1646, 1000).
  EXPECT_EQ(mini->pos(), QPoint(tela.width() - 254 - 20, tela.height() - 20 - 60));
  EXPECT_EQ(mini->Lbl_Cliente->text(), "Importando Produtos [ ABRIR ]");

  janela.InicializarBarrasdePrograsso(true, "Importando Produtos", 5, 10);
  // A second call reuses the same small window and only updates it: 5 of 10 becomes "[       5/
  // 10 ]".
  EXPECT_EQ(janela.MiniProgresso(), mini);
  EXPECT_EQ(mini->Lbl_Cliente->text(), "Importando Produtos [       5/     10 ]");
  EXPECT_EQ(mini->GaugeImportacao->value(), 5);

  // Shown meanwhile, the window leaves the small one alone.
  janela.show();
  janela.InicializarBarrasdePrograsso(false, "", 0, 0);
  // Disabling while the window is shown keeps the small one; disabling after hide closes it.
  EXPECT_EQ(janela.MiniProgresso(), mini);
  janela.hide();
  janela.InicializarBarrasdePrograsso(false, "", 0, 0);
  EXPECT_EQ(janela.MiniProgresso(), nullptr);
}

TEST_F(FrmAtualDadTest, Memo2ELblMsgUser) {
  // The statement shows on two lines and is kept as written, "\r\n" included.
  auto* memo2 = Controle<QPlainTextEdit>("Memo2");
  janela.SetMemo2("select * from Prod01\r\nwhere x");
  // "\r\n" splits the text into two blocks, yet Memo2() hands back the original text with "\r\n".
  EXPECT_EQ(memo2->blockCount(), 2);
  EXPECT_EQ(memo2->document()->findBlockByNumber(1).text(), "where x");
  EXPECT_EQ(janela.Memo2(), "select * from Prod01\r\nwhere x");
  janela.SetMemo2("");
  EXPECT_TRUE(memo2->toPlainText().isEmpty());
  janela.SetLblMsgUser("Importação de cadastro foi concluída");
  EXPECT_EQ(Controle<QLabel>("LblMsgUser")->text(), "Importação de cadastro foi concluída");
}

// Fixed width is measured on the glyphs, whatever the font claims.
TEST(LarguraFixaTest, MedeAsLargurasDosCaracteres) {
  struct Caso {
    const char* familia;
    bool fixa;
  } casos[] = {{"DejaVu Sans Mono", true}, {"DejaVu Sans", false}, {"DejaVu Serif", false}};
  for (const Caso& c : casos) {
    QFont fonte{QString::fromLatin1(c.familia)};
    // The ASSERT stops the test if the font is not installed, since a substituted font would make
    // the check meaningless.
    ASSERT_EQ(QFontInfo(fonte).family(), c.familia) << "fonte ausente";
    EXPECT_EQ(LarguraFixa(fonte), c.fixa) << c.familia;
  }
}

// The application's exception event catches what leaves an event handler.
TEST(EventoDeExcecaoQtTest, ExcecaoDeUmEventoViraUmaLinhaDeLog) {
  auto gravadora = teste::InstalarJanelaGravadora();
  // Queues the function on the application object and processes events, so the exception leaves an
  // event handler.
  auto disparar = [](std::function<void()> f) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(f), Qt::QueuedConnection);
    QCoreApplication::processEvents();
  };
  disparar([] { throw std::runtime_error("Field 'QT' not found"); });
  disparar([] { throw Abortar(); });
  disparar([] { throw 42; });
  // A std::exception logs its what() text, Abortar logs nothing, and a thrown int logs "Erro
  // desconhecido".
  EXPECT_EQ(gravadora->logs, (std::vector<std::string>{"Field 'QT' not found", "Erro desconhecido"}));
  // Detaches the recording window, so it does not outlive this test.
  DefinirJanela(nullptr);
}

}  // namespace
}  // namespace quib
