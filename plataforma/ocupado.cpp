/*
 * A guard takes a clear busy flag and sets it, and only the guard that took it clears it.
 */
#include "plataforma/ocupado.h"

namespace quib {
namespace {

bool gOcupado = false;

}  // namespace

TOcupado::TOcupado() : TOcupado(gOcupado) {}
TOcupado::TOcupado(bool& ocupado) : ocupado_(ocupado), tomado_(!ocupado) { ocupado_ = true; }
bool TOcupado::Ocupado() { return gOcupado; }

}  // namespace quib
