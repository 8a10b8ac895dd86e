// The window keeps handling its events while the office connection waits for a server that
// accepts and never answers: the connect waits on a worker thread, not on the window's.
#include <gtest/gtest.h>

#include <QTimer>

#include "app/frm_atual_dad.h"
#include "app/programa.h"
#include "banco_teste.h"
#include "db/modulos.h"
#include "rele_cortavel.h"

namespace quib {
namespace {

TEST(ConexaoResponsivaTest, JanelaTrataEventosDuranteAConexaoDoEscritorio) {
  TFrmAtualDad janela;
  InstalarJanela(janela);
  janela.show();
  teste::ReleCortavel mudo;
  const teste::BancoDeTeste banco = teste::NovoBancoDeTeste("responsiva");
  TDmEscritorio escritorio(false, false);
  Connection& c = escritorio.FDConnection1;
  banco.Configurar(c);
  c.Server = mudo.Servidor();
  c.ConnectTimeoutSeconds = 2;

  int disparos = 0;
  QTimer relogio;
  QObject::connect(&relogio, &QTimer::timeout, [&disparos] { ++disparos; });
  relogio.start(100);
  EXPECT_THROW(c.Open(), fb::ErroBanco);
  EXPECT_GE(disparos, 5);  // about 20 in the two seconds; a blocked window would see none
  EXPECT_FALSE(c.Connected());
}

}  // namespace
}  // namespace quib
