/*
 * Runs one movement command for a direction. It first requires a store code, an office that
 * answers and a date, then runs SincronizarMovimentos and turns every outcome, including thrown
 * errors, into exit code 0 or 1.
 */
#include "sync/movimentos/comando_movimentos.h"

#include "db/bibliotecaDB.h"
#include "db/enlace_escritorio.h"
#include "db/loja_atual.h"
#include "db/modulos.h"
#include "plataforma/abortar.h"
#include "plataforma/janela.h"
#include "sync/movimentos/sincronizar_movimentos.h"

namespace quib {

int ComandoMovimentos(TDestinoAtualizacao destino, OpcoesMovimentos opcoes) {
  try {
    if (CodigoLoja().empty()) {
      JanelaAtual().AddLog("Código da loja (LOJA) não definido: nada foi sincronizado", true);
      return 1;
    }
    if (!EscritorioAcessivel(TTentativa::Manual)) return 1;  // reported by the office's link record
    if (!opcoes.data) {
      if (!HoraDoServidor(DmLoja().FDConnection1)) return 1;  // the message is already shown
      // Without a date option, the store server's current date is used with its time dropped.
      opcoes.data = DataSemHora(DataHoraServidor);
    }
    return SincronizarMovimentos(destino, opcoes.filtrarPorData, opcoes.tipos, *opcoes.data) ? 0 : 1;
  } catch (const Abortar&) {
    return 1;
  } catch (const std::exception& e) {
    JanelaAtual().AddLog(e.what(), true);
    return 1;
  }
}

}  // namespace quib
