// Window tests run inside the program's own application object, offscreen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/aplicacao_qt.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // also when the test list is read at build time
  quib::TAplicacao aplicacao(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
