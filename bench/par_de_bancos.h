#pragma once
// What the transfer benchmarks share: the store/office pair installed as the program's modules,
// a failure that ends the run with the last SQL error, elapsed seconds, and the per-row
// baseline's binding of a source row to a statement's parameters by name.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "banco_teste.h"
#include "db/modulos.h"
#include "plataforma/janela.h"

namespace quib::bench {

using Relogio = std::chrono::steady_clock;

[[noreturn]] inline void Falhar(const std::string& oque) {
  std::fprintf(stderr, "%s failed: %s\n%s\n", oque.c_str(), UltimoErroSQL.c_str(), JanelaAtual().Memo2().c_str());
  std::exit(1);
}

inline double Segundos(Relogio::time_point inicio) {
  return std::chrono::duration<double>(Relogio::now() - inicio).count();
}

// An empty server keeps the pair's own; a proxy's server puts that side behind it.
inline void InstalarPar(const teste::BancoDeTeste& loja, const teste::BancoDeTeste& escritorio,
                        const std::string& servidorEscritorio, const std::string& servidorLoja = "") {
  auto dmLoja = std::make_unique<TDmLoja>(false, false);
  loja.Configurar(dmLoja->FDConnection1);
  if (!servidorLoja.empty()) dmLoja->FDConnection1.Server = servidorLoja;
  auto dmEscritorio = std::make_unique<TDmEscritorio>(false, false);
  escritorio.Configurar(dmEscritorio->FDConnection1);
  if (!servidorEscritorio.empty()) dmEscritorio->FDConnection1.Server = servidorEscritorio;
  InstalarModulos(std::move(dmLoja), std::move(dmEscritorio), std::make_unique<TDmMaster>());
}

// Row 0 of every parameter from the source field of its name.
inline void Vincular(Dataset& origem, Query& destino) {
  destino.SetArraySize(1);
  for (auto& p : destino.Params()) {
    fb::Field f = origem.FieldByName(p.Name());
    if (f.IsNull()) continue;
    switch (f.Kind()) {
      case fb::FieldKind::String: p.SetString(0, f.AsString()); break;
      case fb::FieldKind::SmallInt:
      case fb::FieldKind::Integer: p.SetInteger(0, f.AsInteger()); break;
      case fb::FieldKind::Currency: p.SetCurrency(0, f.AsCurrency()); break;
      case fb::FieldKind::Date:
      case fb::FieldKind::DateTime: p.SetDateTime(0, f.AsDateTime()); break;
      default: p.SetFloat(0, f.AsFloat()); break;
    }
  }
}

}  // namespace quib::bench
