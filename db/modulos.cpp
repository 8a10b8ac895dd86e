/*
 * Owns the three process-wide data modules behind unique pointers. The accessors throw
 * std::logic_error for a module that was never installed, and InstalarModulos replaces all three
 * in one call.
 */
#include "db/modulos.h"

#include <stdexcept>

#include "db/enlace_escritorio.h"

namespace quib {

ListaTextos LojasCadastradas;

namespace {
std::unique_ptr<TDmLoja> gLoja;
std::unique_ptr<TDmEscritorio> gEscritorio;
std::unique_ptr<TDmMaster> gMaster;

// Shared by the three accessors, so a missing module fails with its own name instead of a null
// dereference.
template <typename T>
T& Exigir(const std::unique_ptr<T>& m, const char* nome) {
  if (!m) throw std::logic_error(std::string("Módulo de dados não criado: ") + nome);
  return *m;
}
}  // namespace

TDmLoja& DmLoja() { return Exigir(gLoja, "DmLoja"); }
TDmEscritorio& DmEscritorio() { return Exigir(gEscritorio, "DmEscritorio"); }
TDmMaster& DmMaster() { return Exigir(gMaster, "DmMaster"); }
bool ModulosCriados() { return gLoja && gEscritorio && gMaster; }

void InstalarModulos(std::unique_ptr<TDmLoja> loja, std::unique_ptr<TDmEscritorio> escritorio,
                     std::unique_ptr<TDmMaster> master) {
  gLoja = std::move(loja);
  gEscritorio = std::move(escritorio);
  gMaster = std::move(master);
}

void LiberarModulos() {
  // Reset in the reverse order of installation, master first. ModulosCriados turns false from the
  // first reset on.
  gMaster.reset();
  gEscritorio.reset();
  gLoja.reset();
  DefinirEnlaceEscritorio(TEnlaceEscritorio{});  // what the office connection found goes with it
}

}  // namespace quib
