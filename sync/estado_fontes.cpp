/*
 * Collects, from the running copy only, the inputs that MontarEstado turns into the store's state:
 * store code, version, time, state file, failing units, office link, settings and problems.
 * EstadoDoProcesso just feeds these sources into MontarEstado.
 */
#include "sync/estado_fontes.h"

#include "db/configuracao_arquivo.h"
#include "db/configuracao_estado.h"
#include "db/enlace_escritorio.h"
#include "db/loja_atual.h"
#include "plataforma/formatos.h"
#include "plataforma/versao.h"

namespace quib {

TFontesEstado FontesDoProcesso() {
  TFontesEstado f;
  f.loja = CodigoLoja();
  f.versao = VersaoDoPrograma();
  f.agora = Agora();
  f.arquivo = LerArquivoEstado(CaminhoArquivoEstado());
  f.falhas = FalhasDeEnvio().Unidades();
  // Counts by kind are made only when the file records when pending rows were counted. Otherwise
  // they stay unset, which MontarEstado reports as "pendências não contadas".
  if (f.arquivo.pendentesEm != 0) f.pendentesPorTipo = PendentesPorTipo(f.arquivo.pendentes);
  const TEnlaceEscritorio& enlace = EnlaceEscritorio();
  // Reachability is set only once at least one connect was tried; until then it keeps its initial
  // value.
  if (enlace.Tentativas() > 0) f.escritorioAcessivel = !enlace.Ausente();
  if (enlace.Ausente()) f.escritorioDesde = FormatarHora(enlace.AusenteDesde()).substr(0, 5);
  f.minutosSemEnvio = ConfiguracaoEstado().MinutosSemEnvio;
  f.problemas = ProblemasDaConfiguracao();
  return f;
}

TEstadoLoja EstadoDoProcesso() { return MontarEstado(FontesDoProcesso()); }

}  // namespace quib
