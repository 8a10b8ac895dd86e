// Window tests run inside the program's own application object, offscreen.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/aplicacao_qt.h"
#include "plataforma/trava_da_loja.h"

int main(int argc, char** argv) {
  // A second copy for the lock tests: holds the lock file it is given until it is killed.
  if (const char* trava = std::getenv("QUIB01_TESTE_SEGURAR_TRAVA")) {
    quib::TravaDaLoja segurada;
    const auto r = segurada.Adquirir(trava);
    std::printf("%s\n", r == quib::TravaDaLoja::Resultado::Adquirida ? "ok"
                        : r == quib::TravaDaLoja::Resultado::Ocupada ? "ocupada"
                                                                      : segurada.Erro().c_str());
    std::fflush(stdout);
    if (r != quib::TravaDaLoja::Resultado::Adquirida) return 1;
    for (;;) pause();
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // also when the test list is read at build time
  // The single-instance locks of this run (and of the programs it starts) stay out of the
  // machine's lock folder, where another run of the same tests would meet them.
  QTemporaryDir travas;
  setenv("QUIB01_PASTA_TRAVAS", travas.path().toUtf8().constData(), 0);
  quib::TAplicacao aplicacao(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
