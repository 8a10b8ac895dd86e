// `quib01` with no display to open its window on: a plain explanation and exit status 2, not an
// abort.
#include "app/sem_tela.h"

#include <gtest/gtest.h>

#include "pasta_temporaria.h"
#include "processo.h"

namespace quib {
namespace {

TEST(SemTelaTest, JanelaSemTelaExplicaESai2) {
  const struct {
    const char* caso;
    std::map<std::string, std::string> ambiente;
  } casos[] = {
      {"sem DISPLAY", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}},
      {"um DISPLAY que não responde", {{"DISPLAY", ":87"}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", "xcb"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    teste::PastaTemporaria pasta{"sem_tela"};
    auto ambiente = c.ambiente;
    ambiente["VARMEL_HOME"] = pasta.caminho.string();
    const teste::Resultado r = teste::Rodar({QUIB01_EXECUTAVEL}, ambiente, pasta.caminho);
    EXPECT_EQ(r.status, kSaidaSemTela) << r.erros;
    EXPECT_NE(r.erros.find(std::string(kMensagemSemTela) + "\n"), std::string::npos) << r.erros;
    EXPECT_EQ(r.saida, "");
  }
}

}  // namespace
}  // namespace quib
