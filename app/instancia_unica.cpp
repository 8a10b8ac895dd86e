#include "app/instancia_unica.h"

#include <QDir>
#include <QLockFile>
#include <unistd.h>

namespace quib {

InstanciaUnica::InstanciaUnica(const QString& caminho) : trava_(std::make_unique<QLockFile>(caminho)) {
  // A running copy keeps its lock however long it runs; only a dead owner makes it stale.
  trava_->setStaleLockTime(0);
}

InstanciaUnica::~InstanciaUnica() = default;

bool InstanciaUnica::Adquirir() { return trava_->isLocked() || trava_->tryLock(0); }

QString InstanciaUnica::CaminhoPadrao() {
  const QString pasta = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!pasta.isEmpty()) return pasta + "/" + kTituloAplicacao + ".lock";
  // Without a runtime folder the shared temporary folder serves, the user id in the name.
  return QDir::tempPath() + "/" + kTituloAplicacao + "-" + QString::number(::getuid()) + ".lock";
}

}  // namespace quib
