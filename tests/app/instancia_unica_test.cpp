#include "app/instancia_unica.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

namespace quib {
namespace {

TEST(InstanciaUnicaTest, SegundaCopiaRecusadaAteAPrimeiraSair) {
  QTemporaryDir pasta;
  const QString trava = pasta.filePath("Quib 01.lock");
  auto primeira = std::make_unique<InstanciaUnica>(trava);
  ASSERT_TRUE(primeira->Adquirir());
  EXPECT_TRUE(primeira->Adquirir());  // asking again keeps it
  EXPECT_FALSE(InstanciaUnica(trava).Adquirir());
  primeira.reset();
  EXPECT_TRUE(InstanciaUnica(trava).Adquirir());
}

TEST(InstanciaUnicaTest, TravaDeUmaCopiaQueMorreuEhRetomada) {
  QTemporaryDir pasta;
  const QString trava = pasta.filePath("Quib 01.lock");
  QFile arquivo(trava);
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  // pid_max on Linux is at most 4194304: this process cannot exist.
  arquivo.write("4194305\nquib01\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  arquivo.close();
  EXPECT_TRUE(InstanciaUnica(trava).Adquirir());
}

}  // namespace
}  // namespace quib
