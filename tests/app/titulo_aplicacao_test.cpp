// The application title as a window system shows it: the test runs itself again on a virtual X
// server (Xvfb) through the xcb platform and reads each window's title from the server.
#include "app/titulo_aplicacao.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frm_atual_dad.h"
#include "app/frm_senha.h"
#include "app/programa.h"
#include "pasta_temporaria.h"
#include "processo.h"

namespace quib {
namespace {

const char* const kDentroDoX = "QUIB01_TESTE_TITULO_X11";

// _NET_WM_NAME of a window, as the X server holds it.
std::string TituloNoServidor(QWidget* janela) {
  QCoreApplication::processEvents();  // what Qt queued for the server goes out
  teste::PastaTemporaria pasta("titulo");
  const auto r = teste::Rodar({"xprop", "-notype", "-id", std::to_string(janela->winId()), "_NET_WM_NAME"},
                              {{"LC_ALL", "C.UTF-8"}}, pasta.caminho);
  const auto inicio = r.saida.find('"'), fim = r.saida.rfind('"');
  if (r.status != 0 || inicio == fim) return "(xprop: " + r.saida + r.erros + ")";
  return r.saida.substr(inicio + 1, fim - inicio - 1);
}

// The modal box or dialog up now: its title, then it is closed with `fechar`.
void AoAbrir(std::vector<std::string>& titulos, std::function<void(QDialog*)> fechar) {
  QTimer::singleShot(0, [&titulos, fechar] {
    auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialogo) {
      titulos.push_back("(nenhum diálogo)");
      return;
    }
    titulos.push_back(TituloNoServidor(dialogo));
    fechar(dialogo);
  });
}

void ConferirNoX() {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  DefinirTituloDaAplicacao();
  TFrmAtualDad janela;
  InstalarJanela(janela);
  TFrmSenhaN senha(Segredo("LUPO392"), &janela);
  janela.DefinirSenha(&senha);
  janela.show();
  EXPECT_EQ(TituloNoServidor(&janela), "Atualizador de Dados — Quib 01");

  std::vector<std::string> titulos;
  const auto responder = [](QDialog* d) { d->done(0); };
  AoAbrir(titulos, responder);
  janela.MostrarInformacao("Senha digitada não dá direito a encerrar o aplicativo!");
  AoAbrir(titulos, responder);
  janela.MostrarErro("Erro de teste");
  AoAbrir(titulos, [&senha](QDialog*) { senha.btnCancelar->click(); });
  janela.close();
  EXPECT_EQ(titulos, (std::vector<std::string>{"VarMEL", "Erro", "Digite a senha"}));
  DefinirJanela(nullptr);
}

TEST(TituloDaAplicacaoTest, NaJanelaPrincipalEAsCaixasSoComASuaLegenda) {
  if (qEnvironmentVariableIsSet(kDentroDoX)) {
    ConferirNoX();
    return;
  }
  int canal[2];
  ASSERT_EQ(pipe(canal), 0);
  teste::Processo xvfb({"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x800x24"}, canal[1]);
  close(canal[1]);
  std::string numero;
  for (char c; read(canal[0], &c, 1) == 1 && c != '\n';) numero += c;
  close(canal[0]);
  ASSERT_FALSE(numero.empty()) << "Xvfb não informou o display";

  teste::PastaTemporaria pasta("titulo_x11");
  const auto r = teste::Rodar(
      {std::filesystem::read_symlink("/proc/self/exe").string(),
       "--gtest_filter=TituloDaAplicacaoTest.NaJanelaPrincipalEAsCaixasSoComASuaLegenda"},
      {{kDentroDoX, "1"}, {"DISPLAY", ":" + numero}, {"QT_QPA_PLATFORM", "xcb"}}, pasta.caminho);
  EXPECT_EQ(r.status, 0) << r.saida << r.erros;
  EXPECT_NE(r.saida.find("[  PASSED  ] 1 test"), std::string::npos) << r.saida;
}

}  // namespace
}  // namespace quib
