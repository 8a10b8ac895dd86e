// `quib01 pendentes`, `liberar-reenvio`, `enviar-pendentes`, `carga-total` and
// `carga-inicio-dia`: the window's commands from the command line, on the same control model.
#include <nlohmann/json.hpp>
#include <optional>

#include "app/janela_headless.h"
#include "app/subcomandos.h"
#include "db/enlace_escritorio.h"
#include "db/loja_atual.h"
#include "db/modulos.h"
#include "plataforma/janela.h"
#include "sync/comandos.h"
#include "sync/estado_loja.h"
#include "sync/movimentos/falhas_envio.h"
#include "sync/movimentos/pendentes_problemas.h"

namespace quib {

namespace {

// The subcommand's own output: plain lines beside the log's.
void Escrever(const std::string& linha) {
  Janela& janela = JanelaAtual();
  if (auto* headless = dynamic_cast<JanelaHeadless*>(&janela))
    headless->Texto(linha);
  else
    janela.AddLog(linha, false);
}

// The work needs the store code; without it nothing is read or sent.
bool LojaDefinida() {
  if (!CodigoLoja().empty()) return true;
  JanelaAtual().AddLog("Código da loja (LOJA) não definido: nada foi feito", true);
  return false;
}

// One pending date: "dd.mm.aaaa Campo=n ..." with the counts that have a value, in field order.
std::string LinhaPendente(MemTable& tabela) {
  std::string linha = FormatarData(tabela.FieldByName("Data").AsDateTime());
  for (const auto& campo : CamposPendentes(daLojaParaEcritorio)) {
    fb::Field f = tabela.FieldByName(campo);
    if (!f.IsNull()) linha += " " + campo + "=" + std::to_string(f.AsLargeInt());
  }
  return linha;
}

// The units the office refused on their last try (of the date, when one is given), with their
// key: the rows for the operator to look at.
void ListarRecusados(std::optional<TDateTime> data) {
  for (const auto& u : FalhasDeEnvio().Unidades())
    if (!data || u.data == *data) Escrever(TextoFalhaUnidade(u));
}

// The rows no send can take, by their keys.
void EscreverProblemas() {
  for (const auto& p : ProblemasPendentes(daLojaParaEcritorio)) Escrever(TextoProblemaPendente(p));
}

// The office is tried once, after the list: what piles up while it is out of reach is listed,
// and a line says that the office could not be reached (the office link logs why).
void AvisarSeEscritorioForaDeAlcance() {
  if (!EscritorioAcessivel(TTentativa::Manual))
    Escrever("Escritório inacessível: pendências contadas só no banco da loja");
}

int ListarPendentes(std::optional<TDateTime> data) {
  if (!LojaDefinida()) return 1;
  const bool atualizado = ContarPendentes(daLojaParaEcritorio);  // the store alone
  MemTable& tabela = TabelaPendentes(daLojaParaEcritorio);
  if (data) {
    if (tabela.Locate("Data", {fb::Cell(*data)}))
      Escrever(LinhaPendente(tabela));
    else
      Escrever("Nenhum movimento pendente em " + FormatarData(*data));
  } else if (tabela.IsEmpty()) {
    Escrever("Nenhum movimento pendente");
  } else {
    for (tabela.First(); !tabela.Eof(); tabela.Next()) Escrever(LinhaPendente(tabela));
  }
  ListarRecusados(data);
  EscreverProblemas();
  AvisarSeEscritorioForaDeAlcance();
  return StatusDe(atualizado);
}

// The same list for scripts: one JSON object on standard output (the log goes to standard error).
int ListarPendentesJson(std::optional<TDateTime> data) {
  if (!LojaDefinida()) return 1;
  const bool atualizado = ContarPendentes(daLojaParaEcritorio);
  MemTable& tabela = TabelaPendentes(daLojaParaEcritorio);
  nlohmann::json datas = nlohmann::json::array();
  for (tabela.First(); !tabela.Eof(); tabela.Next()) {
    const TDateTime dia = tabela.FieldByName("Data").AsDateTime();
    if (data && dia != *data) continue;
    nlohmann::json contagens = nlohmann::json::object();
    for (const auto& campo : CamposPendentes(daLojaParaEcritorio))
      if (fb::Field f = tabela.FieldByName(campo); !f.IsNull()) contagens[campo] = f.AsLargeInt();
    datas.push_back({{"data", DataHoraIso(dia).substr(0, 10)}, {"pendentes", contagens}});
  }
  nlohmann::json tipos = nlohmann::json::array();
  for (const auto& [tipo, n] : PendentesPorTipo(TotaisPendentes(daLojaParaEcritorio)))
    tipos.push_back({{"tipo", tipo}, {"nome", DescricaoMovimento(tipo)}, {"pendentes", n}});
  nlohmann::json recusados = nlohmann::json::array();
  for (const auto& u : FalhasDeEnvio().Unidades())
    if (!data || u.data == *data) recusados.push_back(TextoFalhaMostrada(u));
  nlohmann::json problemas = nlohmann::json::array();
  for (const auto& p : ProblemasPendentes(daLojaParaEcritorio)) problemas.push_back(TextoProblemaPendente(p));
  const bool acessivel = EscritorioAcessivel(TTentativa::Manual);
  Escrever(nlohmann::json{{"versaoEsquema", kVersaoEsquemaEstado}, {"loja", CodigoLoja()}, {"datas", datas},
                          {"tipos", tipos}, {"recusados", recusados}, {"problemas", problemas},
                          {"escritorioAcessivel", acessivel}}
               .dump(2));
  return StatusDe(atualizado);
}

int LiberarEEnviar(TDateTime data, const TTiposMovimento& tipos) {
  if (!LojaDefinida()) return 1;
  JanelaAtual().controles.edtMoviReenvioData.valor = data;
  const TResultadoReenvio r = ConfirmarReenvio(tipos);
  const std::string d = FormatarData(data);
  if (!r.liberado)
    Escrever("Reenvio de " + d + " não liberado");
  else if (r.pendente)
    Escrever(d + (r.concluido ? " liberada e enviada" : " liberada; o envio falhou"));
  else
    Escrever("Nenhum movimento pendente em " + d + ": nada foi enviado");
  return StatusDe(r.concluido);
}

Operacao ComandoSemOpcoes(const ArgumentosDoSubcomando& argumentos, bool (*comando)()) {
  ExigirSemArgumentos(argumentos);
  return [comando] { return StatusDe(LojaDefinida() && comando()); };
}

}  // namespace

Operacao SubcomandoPendentes(const ArgumentosDoSubcomando& argumentos) {
  std::optional<TDateTime> data;
  bool json = false;
  for (size_t i = 0; i < argumentos.size(); ++i) {
    if (argumentos[i] == "--json")
      json = true;
    else if (argumentos[i] == "--data" && i + 1 < argumentos.size())
      data = LerDataDaOpcao(argumentos[++i]);
    else if (argumentos[i] == "--data")
      throw ErroDeUso("falta o valor de --data");
    else
      throw ErroDeUso("opção desconhecida: " + argumentos[i]);
  }
  if (json) return [data] { return ListarPendentesJson(data); };
  return [data] { return ListarPendentes(data); };
}

Operacao SubcomandoLiberarReenvio(const ArgumentosDoSubcomando& argumentos) {
  std::optional<TDateTime> data;
  TTiposMovimento tipos = TiposDoEnvioDeUmaData();
  for (size_t i = 0; i < argumentos.size(); ++i) {
    const std::string& arg = argumentos[i];
    const bool temValor = i + 1 < argumentos.size();
    if (arg == "--data" && temValor)
      data = LerDataDaOpcao(argumentos[++i]);
    else if (arg == "--tipos" && temValor)
      tipos = LerTiposDaOpcao(argumentos[++i]);
    else if (arg == "--data" || arg == "--tipos")
      throw ErroDeUso("falta o valor de " + arg);
    else
      throw ErroDeUso("opção desconhecida: " + arg);
  }
  if (!data) throw ErroDeUso("falta a opção --data");
  return [data = *data, tipos] { return LiberarEEnviar(data, tipos); };
}

Operacao SubcomandoEnviarPendentes(const ArgumentosDoSubcomando& argumentos) {
  ExigirSemArgumentos(argumentos);
  return [] {
    if (!LojaDefinida()) return 1;
    JanelaAtual().controles.cbMovimentoExportarAll.checked = true;
    return StatusDe(ComandoEnviarPendentes());
  };
}

Operacao SubcomandoCargaTotal(const ArgumentosDoSubcomando& argumentos) {
  return ComandoSemOpcoes(argumentos, ComandoCargaTotal);
}

Operacao SubcomandoCargaInicioDoDia(const ArgumentosDoSubcomando& argumentos) {
  return ComandoSemOpcoes(argumentos, ComandoCargaInicioDoDia);
}

}  // namespace quib
