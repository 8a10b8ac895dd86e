// Finding the window's widgets by name: a missing or mistyped one throws in every build, with
// the widget's name, the type asked for and where it was looked for.
#include "app/controle_por_nome.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTableWidget>
#include <QWidget>
#include <memory>
#include <string>

namespace quib {
namespace {

// A panel with a label and an action inside it, and a label beside it (not inside).
struct Arvore {
  QWidget raiz;
  QWidget* painel = new QWidget(&raiz);
  QLabel* rotulo = new QLabel(painel);
  QAction* acao = new QAction(painel);
  QLabel* vizinho = new QLabel(&raiz);
  Arvore() {
    raiz.setObjectName("Raiz");
    painel->setObjectName("PnlContagens");
    rotulo->setObjectName("LblExpPedi01");
    acao->setObjectName("MostrarTela1");
    vizinho->setObjectName("LblVizinho");
  }
};

TEST(ControlePorNomeTest, AchaPeloNomeETipoOuFalhaDizendoQual) {
  struct Caso {
    const char* descricao;
    const char* nome;
    const QObject* (*procurar)(const QObject* pai, const QString& nome);
    bool achado;
    const char* tipo;  // in the message when not found
  };
  auto comoRotulo = [](const QObject* p, const QString& n) -> const QObject* { return ControlePorNome<QLabel>(p, n); };
  auto comoWidget = [](const QObject* p, const QString& n) -> const QObject* { return ControlePorNome<QWidget>(p, n); };
  auto comoGrade = [](const QObject* p, const QString& n) -> const QObject* {
    return ControlePorNome<QTableWidget>(p, n);
  };
  auto comoAcao = [](const QObject* p, const QString& n) -> const QObject* { return ControlePorNome<QAction>(p, n); };
  const Caso casos[] = {
      {"o tipo exato", "LblExpPedi01", comoRotulo, true, ""},
      {"uma classe base", "LblExpPedi01", comoWidget, true, ""},
      {"um objeto que não é widget", "MostrarTela1", comoAcao, true, ""},
      {"nome que não existe", "LblExpPedi02", comoRotulo, false, "QLabel"},
      {"outro tipo com o mesmo nome", "LblExpPedi01", comoGrade, false, "QTableWidget"},
      {"fora do painel procurado", "LblVizinho", comoRotulo, false, "QLabel"},
  };
  Arvore arvore;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.descricao);
    if (c.achado) {
      const QObject* w = c.procurar(arvore.painel, c.nome);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->objectName().toStdString(), c.nome);
      continue;
    }
    try {
      c.procurar(arvore.painel, c.nome);
      ADD_FAILURE() << "sem exceção";
    } catch (const ErroControleAusente& e) {
      const std::string texto = e.what();
      EXPECT_NE(texto.find(c.nome), std::string::npos) << texto;
      EXPECT_NE(texto.find(c.tipo), std::string::npos) << texto;
      EXPECT_NE(texto.find("PnlContagens"), std::string::npos) << texto;
    }
  }
}

}  // namespace
}  // namespace quib
