// Page 2 on a store and an office database: the pending grid and its counts follow the pending
// table both ways, Ctrl+Delete goes nowhere, and every button and menu item runs its command
// (the drivers' calls recorded) behind the busy guard.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "app/frm_atual_dad.h"
#include "app/programa.h"
#include "db/loja_atual.h"
#include "modulos_teste.h"
#include "sync/comandos.h"

namespace quib {
namespace {

using Lista = std::vector<std::string>;

// Counts the Delete presses that reach a widget.
class ContadorDeTeclas : public QObject {
 public:
  // Number of Delete presses seen so far; the test reads it after each key click.
  int teclas = 0;
  // Counts plain Delete key presses whatever their modifiers and returns false, so the filter
  // never consumes an event and only observes what the grid let through to its parent.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) ++teclas;
    return false;
  }
};

// Each test gets a fresh TFrmAtualDad window over its own store and office databases, with store
// code "02" and a clock fixed half a day past the start of 10.03.2024. TearDown undoes all of
// this.
class PaginaMovimentosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed "now" makes the date-driven commands predictable: for example, the full load
    // receives 10.03.2024.
    DefinirRelogio([] { return CodificarData(2024, 3, 10) + 0.5; });
    InstalarJanela(janela);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Naming the databases after the current test keeps each test's data apart.
    bancos = teste::InstalarModulosDeTeste(std::string("pag2-") + info->name());
    DefinirCodigoLoja("02");
    loja = bancos.loja.Conectar();
  }
  // Clears the recording drivers and drops the store connection before the modules are released,
  // then resets the store code and clock that SetUp set.
  void TearDown() override {
    DefinirMotores({});
    loja.reset();
    LiberarModulos();
    DefinirCodigoLoja("");
    DefinirRelogio({});
  }
  template <typename T>
  T* Controle(const char* nome) {
    T* w = janela.findChild<T*>(nome);
    if (!w) ADD_FAILURE() << "sem o controle " << nome;
    return w;
  }
  void Sql(const std::string& sql) {
    auto q = CriarQuery(*loja);
    q->SetSQL(sql);
    q->ExecSQL();
  }
  void Circula(const std::string& data, const std::string& vendedor) {
    // Each call adds one customer-traffic row with QtClientes 1. The grid and the Clie01Circula
    // labels count these rows per date.
    Sql("insert into Clie01_Circula (Loja, Data, Vendedor, QtClientes) values ('02', '" + data + "', '" + vendedor +
        "', 1)");
  }
  QString Valor(const char* rotulo) { return Controle<QLabel>(rotulo)->text(); }
  // Replaces the drivers with recorders. The receive driver logs "receber <date>". The movement
  // driver logs "enviar" for the store-to-office direction and "importar" otherwise. Both then run
  // aoChamar if it is set, and both report success.
  void Gravar() {
    DefinirMotores({[this](const TOpcoesRecebimento& o) {
                      chamadas.push_back("receber " + FormatarData(o.Data));
                      if (aoChamar) aoChamar();
                      return true;
                    },
                    [this](TDestinoAtualizacao d, bool, const TTiposMovimento&, TDateTime data) {
                      chamadas.push_back((d == daLojaParaEcritorio ? "enviar " : "importar ") + FormatarData(data));
                      if (aoChamar) aoChamar();
                      return true;
                    }});
  }

  TFrmAtualDad janela;
  teste::ModulosDeTeste bancos;
  std::unique_ptr<fb::Connection> loja;
  Lista chamadas;
  std::function<void()> aoChamar;
};

TEST_F(PaginaMovimentosTest, GradeEContagensSeguemATabelaPendente) {
  Circula("02.03.2024", "V01");
  Circula("05.03.2024", "V01");
  Circula("05.03.2024", "V02");
  Sql("insert into Pedi01 (Pedido, Tipo, Data, Loja) values ('D1', '5', '05.03.2024', '02')");
  auto* grade = Controle<QTableWidget>("DBGridMovExportar");
  auto* painel = Controle<QWidget>("PnlExportDados_Dados");

  Controle<QToolButton>("SpeedButton3")->click();  // "&Enviar movimento (Novo)"
  janela.SincronizarControles();
  EXPECT_EQ(janela.PaginaAtual(), TFrmAtualDad::pgMovimentosSicronizar);
  ASSERT_EQ(grade->rowCount(), 2);
  EXPECT_EQ(grade->item(0, 0)->text(), "02.03.2024");
  EXPECT_EQ(grade->item(1, 0)->text(), "05.03.2024");
  // The rows are in ascending date order, so row 1 is 05.03.2024, the latest date.
  EXPECT_EQ(grade->currentRow(), 1);  // the latest date
  EXPECT_FALSE(painel->isHidden());
  // The single type-5 order D1 on 05.03.2024 gives "1". Two traffic rows on that date give "2".
  EXPECT_EQ(Valor("LblExpPedi01_Tipo5"), "1");
  EXPECT_EQ(Valor("LblExpClie01Circula"), "2");
  EXPECT_EQ(Valor("LblExpClie01Circula2"), "2");
  EXPECT_EQ(Valor("LblExpNota01"), "");  // null shows empty

  // The operator's selection moves the table's current row and the counts.
  MemTable& tabela = TabelaPendentes(daLojaParaEcritorio);
  grade->setCurrentCell(0, 0);
  // RecNo starts at 1, so grid row 0 is record 1 (02.03.2024). That date has one traffic row and
  // no order, so the type-5 label becomes empty.
  EXPECT_EQ(tabela.RecNo(), 1);
  EXPECT_EQ(Valor("LblExpClie01Circula"), "1");
  EXPECT_EQ(Valor("LblExpPedi01_Tipo5"), "");
  // The core's move reaches the grid.
  tabela.Last();
  janela.SincronizarControles();
  EXPECT_EQ(grade->currentRow(), 1);
  EXPECT_EQ(Valor("LblExpClie01Circula"), "2");

  // Ctrl+Delete is swallowed: the row stays and the key goes no further; Delete alone passes on.
  ContadorDeTeclas pagina;
  // The filter sits on the grid's parent, so it only counts Delete presses the grid did not
  // swallow.
  grade->parentWidget()->installEventFilter(&pagina);
  QTest::keyClick(grade, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(pagina.teclas, 0);
  EXPECT_EQ(grade->rowCount(), 2);
  EXPECT_EQ(tabela.RecordCount(), 2);
  // Only Ctrl alone is swallowed. With Shift added, the key reaches the parent and the count
  // becomes 1.
  QTest::keyClick(grade, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(pagina.teclas, 1);

  // Nothing pending: an empty grid, empty counts and the panel hidden.
  Sql("delete from Clie01_Circula");
  Sql("delete from Pedi01");
  // The command re-reads the pending table. SincronizarControles then copies its state to the
  // widgets, which is why both calls are needed.
  ASSERT_TRUE(ComandoMostrarMovimentos());
  janela.SincronizarControles();
  EXPECT_EQ(grade->rowCount(), 0);
  EXPECT_TRUE(painel->isHidden());
  EXPECT_EQ(Valor("LblExpClie01Circula"), "");
}

TEST_F(PaginaMovimentosTest, BotoesEMenuRodamSeusComandos) {
  Circula("05.03.2024", "V01");
  Gravar();
  const QMenu* menu = Controle<QMenu>("PopupMenu1");
  // This loads the server time into DataHoraServidor. The commands that take no date of their own
  // use it, as the expected "receber"/"enviar"/"importar" entries show.
  HoraDoServidor(DmLoja().FDConnection1);
  const std::string servidor = FormatarData(DataHoraServidor);
  const struct {
    const char* nome;
    std::function<void()> clicar;
    Lista esperado;
  } casos[] = {
      {"BtnReceberCadastros", [&] { Controle<QToolButton>("BtnReceberCadastros")->click(); }, {"receber " + servidor}},
      {"Recebercadastos1", [&] { menu->findChild<QAction*>("Recebercadastos1")->trigger(); }, {"receber " + servidor}},
      {"BtnReceberCargaTotal", [&] { Controle<QToolButton>("BtnReceberCargaTotal")->click(); },
       {"receber 10.03.2024", "importar 01.01.2000"}},
      {"BtnReceberCargaInicioDoDia", [&] { Controle<QToolButton>("BtnReceberCargaInicioDoDia")->click(); },
       {"receber 24.02.2024", "receber 05.03.2024"}},
      {"BtnSincronizarMovimentosExportar", [&] { Controle<QToolButton>("BtnSincronizarMovimentosExportar")->click(); },
       {"enviar " + servidor}},
      {"BtnSincronizarMovimentosImportar", [&] { Controle<QToolButton>("BtnSincronizarMovimentosImportar")->click(); },
       {"importar " + servidor}},
      {"BtnSincronizarMovimentosExportarTodos",
       [&] { Controle<QToolButton>("BtnSincronizarMovimentosExportarTodos")->click(); }, {"enviar 05.03.2024"}},
      {"EnviarmovimentoNovo1", [&] { menu->findChild<QAction*>("EnviarmovimentoNovo1")->trigger(); },
       {"enviar 05.03.2024"}},
      {"btnMoviReevioConf (nada a liberar)", [&] { Controle<QToolButton>("btnMoviReevioConf")->click(); }, {}},
  };
  // After each case the receive button must be enabled again, which shows that the busy guard was
  // released once the command returned.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    chamadas.clear();
    c.clicar();
    EXPECT_EQ(chamadas, c.esperado);
    EXPECT_TRUE(janela.controles.BtnReceberCadastros.enabled);
  }

  // A click delivered inside a run (a message box pumping events) starts nothing, even on a
  // command that keeps its enabled look.
  chamadas.clear();
  // The hook clears itself first, so only the first driver call re-enters. The button click and
  // menu trigger it makes inside that run must add nothing to chamadas.
  aoChamar = [&] {
    aoChamar = nullptr;
    Controle<QToolButton>("BtnSincronizarMovimentosImportar")->click();
    menu->findChild<QAction*>("Recebercadastos1")->trigger();
  };
  Controle<QToolButton>("BtnSincronizarMovimentosExportarTodos")->click();
  // Only the outer send is recorded; the nested import and receive were refused by the busy guard.
  EXPECT_EQ(chamadas, Lista{"enviar 05.03.2024"});
}

TEST_F(PaginaMovimentosTest, VoltarECancelarDevolvemOsComandos) {
  // Each of the three buttons must return to the main page with the page-1 commands enabled again.
  // Every iteration first re-opens page 2 to start from the same state.
  for (const char* nome : {"SpeedButton4", "BtnVoltar", "BtnCancelar"}) {
    SCOPED_TRACE(nome);
    janela.MostrarPagina(TFrmAtualDad::pgMovimentosSicronizar);
    HabilitarTimerS(false);
    janela.controles.BtnVoltar.enabled = true;  // page 1's, switched off with the others
    janela.SincronizarControles();
    // QAbstractButton matches both tool buttons and push buttons, so one lookup serves all three
    // names.
    janela.findChild<QAbstractButton*>(nome)->click();
    EXPECT_TRUE(janela.controles.BtnSincronizarMovimentosExportar.enabled);
    EXPECT_TRUE(janela.controles.SpeedButton5.enabled);
    EXPECT_EQ(janela.PaginaAtual(), TFrmAtualDad::pgPrincipal);
  }
}

}  // namespace
}  // namespace quib
