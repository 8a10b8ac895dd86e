#pragma once
// The movement kinds, one entry each: number, name, the Pedi01 TIPO of an order kind, its box
// on the movements page, whether the send of a pending date takes it, the interval that times
// its send with the countdown shown for it, and what the pending counts select for it. The
// table transfers each kind runs are in passos_movimento.cpp.
#include <vector>

#include "db/tipos.h"
#include "plataforma/controles.h"
#include "plataforma/datahora.h"
#include "sync/movimentos/pendentes.h"
#include "sync/movimentos/tipos_movimento.h"

namespace quib {

// A timed send: the interval's key in the settings (ChavesIntervalo), the counter's name, its
// countdown label (nullptr: none) and the 17 characters before the time.
struct TTimerTipo {
  const char* intervalo = nullptr;  // nullptr: the kind has no timer
  const char* contador = nullptr;
  Rotulo Controles::*rotulo = nullptr;
  const char* prefixo = "";
};

struct TTipoCatalogo;
// Adds the kind's pending selections, each as its gate allows.
using TPendentesDoTipo = void (*)(const TTipoCatalogo& t, TDestinoAtualizacao destino, const Controles& c,
                                  TDateTime hoje, std::vector<TSelecaoPendente>& selecoes);

struct TTipoCatalogo {
  TTipoMovimento tipo;
  const char* nome;        // its display name; nullptr: "Movimento não programado"
  const char* tipoPedido;  // Pedi01.TIPO of an order kind ("G", "1", ...); nullptr otherwise
  Caixa Controles::*caixa;
  const char* nomeCaixa;  // the box's object name
  const char* legenda;    // the box's caption
  bool envioDeUmaData;    // taken by the send of one pending date
  TTimerTipo timer;
  TPendentesDoTipo pendentes;  // nullptr: nothing counted for it
};

// Every kind once, in the order the pending counts run (deposits before vouchers); by number
// with TipoDoCatalogo.
const std::vector<TTipoCatalogo>& CatalogoMovimentos();
const TTipoCatalogo& TipoDoCatalogo(int tipo);  // 0 to kQuantidadeTiposMovimento - 1

}  // namespace quib
