#pragma once
// The window's widgets are built in code and then found again by their object names. A name
// that finds no widget of the asked type is a fault of the window's own construction: it throws
// in every build, naming the widget, the type and where it was looked for, instead of leaving a
// null pointer for the first click to crash on.
#include <QObject>
#include <stdexcept>
#include <type_traits>
#include <string>

namespace quib {

class ErroControleAusente : public std::logic_error {
 public:
  ErroControleAusente(const std::string& nome, const char* tipo, const QObject& pai)
      : std::logic_error("Controle ausente na janela: " + nome + " (" + tipo + ") dentro de " +
                         (pai.objectName().isEmpty() ? std::string(pai.metaObject()->className())
                                                     : pai.objectName().toStdString())) {}
};

// The descendant of pai named nome, of type T (a QWidget, QAction or other QObject subclass).
template <typename T>
T* ControlePorNome(const QObject* pai, const QString& nome) {
  T* w = pai->findChild<T*>(nome);
  if (!w) throw ErroControleAusente(nome.toStdString(), std::remove_pointer_t<T*>::staticMetaObject.className(), *pai);
  return w;
}

}  // namespace quib
