// `quib01 estado [--json] [--sem-escritorio]`: the store's state at a glance for support staff
// and monitors. Run from the shell it also reads the databases: the pending rows of the store, the
// office with a bounded connect, both servers' clocks. Only reads, so it runs beside the service.
#include <cmath>

#include "app/instancia_unica.h"
#include "app/janela_headless.h"
#include "app/subcomandos.h"
#include "db/bibliotecaDB.h"
#include "db/configuracao_estado.h"
#include "db/enlace_escritorio.h"
#include "db/modulos.h"
#include "plataforma/janela.h"
#include "sync/estado_fontes.h"
#include "sync/estado_saida.h"
#include "sync/movimentos/pendentes.h"

namespace quib {
namespace {

struct OpcoesEstado {
  bool json = false;
  bool semEscritorio = false;
};

void Responder(const std::string& texto) {
  Janela& janela = JanelaAtual();
  if (auto* headless = dynamic_cast<JanelaHeadless*>(&janela))
    headless->Texto(texto);
  else
    janela.AddLog(texto, false);
}

// Whether a window or the service holds this store's lock now: taken for an instant when free.
std::optional<bool> EmExecucao() {
  InstanciaUnica instancia;
  if (instancia.Adquirir()) return false;
  return instancia.Recusa().rfind(kMensagemOutraCopia, 0) == 0 ? std::optional<bool>(true) : std::nullopt;
}

std::optional<TDateTime> HoraDe(Connection& conexao) {
  if (!HoraDoServidor(conexao)) return std::nullopt;
  return DataHoraServidor;
}

void LerBancos(TFontesEstado& f, const OpcoesEstado& opcoes) {
  try {
    if (ContarPendentes(daLojaParaEcritorio)) f.pendentesPorTipo = PendentesPorTipo(TotaisPendentes(daLojaParaEcritorio));
    // With the count just recorded; a file that could not be read was started again by that
    // record, and is still reported.
    const std::string problema = f.arquivo.problema;
    f.arquivo = LerArquivoEstado(CaminhoArquivoEstado());
    if (f.arquivo.problema.empty()) f.arquivo.problema = problema;
  } catch (const std::exception& e) {
    f.problemas.push_back(std::string("pendências não contadas: ") + e.what());
  }
  if (opcoes.semEscritorio) {
    f.escritorioAcessivel.reset();
    return;
  }
  f.escritorioAcessivel = EscritorioAcessivel(TTentativa::Manual);
  if (!*f.escritorioAcessivel) return;
  const auto loja = HoraDe(DmLoja().FDConnection1);
  const auto escritorio = HoraDe(DmEscritorio().FDConnection1);
  if (loja && escritorio) f.diferencaRelogioSegundos = std::round((*loja - *escritorio) * 86400.0);
}

int MostrarEstado(const OpcoesEstado& opcoes) {
  TFontesEstado f = FontesDoProcesso();
  f.emExecucao = EmExecucao();
  LerBancos(f, opcoes);
  const TEstadoLoja estado = MontarEstado(f);
  Responder(opcoes.json ? EstadoEmJson(estado) : EstadoEmTexto(estado));
  return StatusDoEstado(estado);
}

}  // namespace

Operacao SubcomandoEstado(const ArgumentosDoSubcomando& argumentos) {
  OpcoesEstado opcoes;
  for (const auto& arg : argumentos) {
    if (arg == "--json")
      opcoes.json = true;
    else if (arg == "--sem-escritorio")
      opcoes.semEscritorio = true;
    else
      throw ErroDeUso("opção desconhecida: " + arg);
  }
  return [opcoes] { return MostrarEstado(opcoes); };
}

}  // namespace quib
