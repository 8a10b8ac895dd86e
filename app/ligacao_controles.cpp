/*
 * Binds plain model structs to Qt widgets. Each Ligar shows the model once and adds a closure to
 * sincronizar_ that repaints the widget only when the model differs from the last state seen. For
 * the check box, date and time, the widget's change signal writes the new value back into both the
 * model and that seen copy. Sincronizar runs every closure and is what carries the core's changes
 * to the screen. The models are captured by reference, so they must outlive this object.
 */
#include "app/ligacao_controles.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QTime>
#include <QTimeEdit>
#include <memory>

#include "plataforma/datahora.h"

namespace quib {
namespace {

// Each comparison covers only the fields its Mostrar shows, so a change elsewhere in a model
// causes no repaint.
bool operator!=(const Caixa& a, const Caixa& b) { return a.checked != b.checked || a.enabled != b.enabled; }
bool operator!=(const Comando& a, const Comando& b) { return a.enabled != b.enabled || a.visible != b.visible; }
bool operator!=(const Rotulo& a, const Rotulo& b) { return a.texto != b.texto || a.enabled != b.enabled; }
bool operator!=(const CampoData& a, const CampoData& b) { return a.valor != b.valor || a.enabled != b.enabled; }
bool operator!=(const CampoHora& a, const CampoHora& b) { return a.valor != b.valor || a.enabled != b.enabled; }

void Mostrar(const Caixa& m, QCheckBox* w) {
  w->setChecked(m.checked);
  w->setEnabled(m.enabled);
}
void Mostrar(const Comando& m, QWidget* w) {
  w->setEnabled(m.enabled);
  w->setHidden(!m.visible);
}
void Mostrar(const Rotulo& m, QLabel* w) {
  w->setText(QString::fromStdString(m.texto));
  w->setEnabled(m.enabled);
}
void Mostrar(const CampoData& m, QDateEdit* w) {
  Data d = DecodificarData(m.valor);
  w->setDate(QDate(d.ano, d.mes, d.dia));
  w->setEnabled(m.enabled);
}

// A time picker with the label that names it.
struct CampoComRotulo {
  QTimeEdit* campo;
  QLabel* rotulo;
};

void Mostrar(const CampoHora& m, CampoComRotulo* w) {
  Hora h = DecodificarHora(m.valor);
  w->campo->setTime(QTime(h.hora, h.minuto, h.segundo, h.milissegundo));
  w->campo->setEnabled(m.enabled);
  w->rotulo->setEnabled(m.enabled);
}

}  // namespace

// The last state shown is remembered per binding, so only what the core changed is carried over
// and an operator's change in between is never overwritten by a stale model value.
template <typename Modelo, typename Widget>
static void Registrar(std::vector<std::function<void()>>& lista, Modelo& modelo, Widget* widget,
                      std::shared_ptr<Modelo> visto) {
  Mostrar(modelo, widget);
  // The closure holds the model by reference, the widget by raw pointer and the seen copy by
  // shared ownership. The copy is shared with the signal handler that Ligar connects.
  lista.push_back([&modelo, widget, visto] {
    if (modelo != *visto) {
      *visto = modelo;
      Mostrar(modelo, widget);
    }
  });
}

void LigacaoControles::Ligar(Caixa& modelo, QCheckBox* caixa) {
  auto visto = std::make_shared<Caixa>(modelo);
  Registrar(sincronizar_, modelo, caixa, visto);
  connect(caixa, &QCheckBox::toggled, this, [&modelo, visto](bool marcada) {
    // Updating the seen copy as well keeps the next Sincronizar from writing the operator's choice
    // back to the widget. The toggled signal that Mostrar's setChecked emits only writes the same
    // value again.
    modelo.checked = visto->checked = marcada;
  });
}

void LigacaoControles::Ligar(Comando& modelo, QWidget* comando) {
  // Commands and labels are one-way: the core sets them and no signal writes back.
  Registrar(sincronizar_, modelo, comando, std::make_shared<Comando>(modelo));
}

void LigacaoControles::Ligar(Rotulo& modelo, QLabel* rotulo) {
  Registrar(sincronizar_, modelo, rotulo, std::make_shared<Rotulo>(modelo));
}

void LigacaoControles::Ligar(CampoData& modelo, QDateEdit* campo) {
  auto visto = std::make_shared<CampoData>(modelo);
  Registrar(sincronizar_, modelo, campo, visto);
  connect(campo, &QDateEdit::dateChanged, this, [&modelo, visto](const QDate& d) {
    modelo.valor = visto->valor = CodificarData(d.year(), d.month(), d.day());
  });
}

void LigacaoControles::Ligar(CampoHora& modelo, QTimeEdit* campo, QLabel* rotulo) {
  auto visto = std::make_shared<CampoHora>(modelo);
  // Held by shared_ptr because the closure outlives this call and needs both the picker and its
  // label.
  auto par = std::make_shared<CampoComRotulo>(CampoComRotulo{campo, rotulo});
  Mostrar(modelo, par.get());
  sincronizar_.push_back([&modelo, par, visto] {
    if (modelo != *visto) {
      *visto = modelo;
      Mostrar(modelo, par.get());
    }
  });
  connect(campo, &QTimeEdit::timeChanged, this, [&modelo, visto](QTime t) {
    // The time is stored in the model's own encoding, down to the millisecond.
    modelo.valor = visto->valor = CodificarHora(t.hour(), t.minute(), t.second(), t.msec());
  });
}

void LigacaoControles::Sincronizar() {
  // Runs in binding order; each closure only compares values when its model is unchanged.
  for (auto& f : sincronizar_) f();
}

}  // namespace quib
