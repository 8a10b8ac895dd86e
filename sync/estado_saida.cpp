/*
 * Renders one TEstadoLoja three ways: an indented JSON document, a Portuguese table for the shell,
 * and Prometheus exposition text. The helpers in the unnamed namespace turn a zero time or an
 * empty optional into JSON null, show an unknown yes/no as "não verificado", pad table cells by
 * character count and escape label values. Times reach JSON through DataHoraIso, the table through
 * FormatarDataHora and the metrics through SegundosUnix. The three public functions only read the
 * state and keep nothing between calls.
 */
#include "sync/estado_saida.h"

#include <cmath>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>

#include "plataforma/formatos.h"

namespace quib {
namespace {

using nlohmann::json;

// A zero TDateTime means "none recorded" in the state, so it becomes null rather than a date at
// the epoch of TDateTime.
json Momento(TDateTime valor) { return valor == 0 ? json(nullptr) : json(DataHoraIso(valor)); }

template <typename T>
json Opcional(const std::optional<T>& valor) {
  return valor ? json(*valor) : json(nullptr);
}

// TDateTime counts days, so the difference times 86400 is seconds, rounded to the nearest: a send
// half a day before agora gives 43200. A valor later than agora gives a negative age; a zero valor
// gives null.
json IdadeSegundos(TDateTime agora, TDateTime valor) {
  return valor == 0 ? json(nullptr) : json(std::llround((agora - valor) * 86400.0));
}

json UnidadeJson(const TEstadoUnidade& u) {
  return {{"unidade", u.unidade}, {"ultimoSucesso", Momento(u.ultimoSucesso)}, {"fim", Momento(u.fim)},
          {"resultado", u.resultado}, {"erro", u.erro}};
}

json TiposJson(const TEstadoLoja& e) {
  json tipos = json::array();
  for (const auto& t : e.tipos)
    tipos.push_back({{"tipo", t.tipo},
                     {"nome", t.nome},
                     {"ultimoEnvio", Momento(t.ultimoEnvio)},
                     {"idadeSegundos", IdadeSegundos(e.geradoEm, t.ultimoEnvio)},
                     {"pendentes", t.pendentes},
                     {"atrasado", t.atrasado},
                     {"ultimoResultado", t.ultimoResultado},
                     {"desdeFalha", Momento(t.desdeFalha)},
                     {"erro", t.erro}});
  return tipos;
}

json FalhasJson(const TEstadoLoja& e) {
  json falhas = json::array();
  for (const auto& f : e.falhas)
    falhas.push_back({{"nome", f.nome},
                      {"tabela", f.unidade.tabela},
                      {"chave", f.unidade.chave},
                      {"data", Momento(f.unidade.data)},
                      {"primeiraFalha", Momento(f.unidade.primeiraFalha)},
                      {"tentativas", f.unidade.tentativas},
                      {"erro", f.unidade.ultimoErro},
                      {"texto", f.texto}});
  return falhas;
}

std::string Celula(const std::string& texto, size_t largura) {
  // Width in characters, not bytes: the accented letters are two bytes in UTF-8.
  size_t caracteres = 0;
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "Último" is 7 bytes but 6
  // characters.
  for (unsigned char c : texto) caracteres += (c & 0xC0) != 0x80;
  // A text as wide as the column or wider still gets one space, so neighbouring cells never run
  // together; "Pendentes" (9 characters) in a width of 11 gets 2 spaces.
  return texto + std::string(caracteres < largura ? largura - caracteres : 1, ' ');
}

// An empty optional means the value was not checked, which is shown apart from the negative
// answer.
std::string SimNao(const std::optional<bool>& valor, const char* sim, const char* nao) {
  return !valor ? "não verificado" : *valor ? sim : nao;
}

// Label values in the exposition format: backslash, quote and line end escaped.
std::string Rotulo(const std::string& valor) {
  std::string r;
  for (char c : valor) {
    if (c == '\\' || c == '"') r += '\\';
    // A line end is replaced by the two characters backslash and n, and the continue keeps the raw
    // newline out; backslash and quote were prefixed above and then copied.
    if (c == '\n') {
      r += "\\n";
      continue;
    }
    r += c;
  }
  return r;
}

// Each metric family's samples follow its HELP and TYPE lines, so this is called just before that
// family's samples.
void Metrica(std::ostringstream& s, const char* nome, const char* tipo, const char* ajuda) {
  s << "# HELP " << nome << ' ' << ajuda << "\n# TYPE " << nome << ' ' << tipo << '\n';
}

}  // namespace

std::string EstadoEmJson(const TEstadoLoja& e) {
  json recebimentos = json::array();
  for (const auto& r : e.recebimentos) recebimentos.push_back(UnidadeJson(r));
  json j = {{"versaoEsquema", kVersaoEsquemaEstado},
            {"loja", e.loja},
            {"versao", e.versao},
            {"geradoEm", Momento(e.geradoEm)},
            {"emDia", e.emDia},
            {"resumo", e.resumo},
            {"emExecucao", Opcional(e.emExecucao)},
            {"escritorioAcessivel", Opcional(e.escritorioAcessivel)},
            {"tipos", TiposJson(e)},
            {"falhas", FalhasJson(e)},
            {"recebimentos", recebimentos},
            {"atualizacao", e.atualizacao ? UnidadeJson(*e.atualizacao) : json(nullptr)},
            {"diferencaRelogioSegundos", Opcional(e.diferencaRelogioSegundos)},
            {"problemas", e.problemas}};
  // Two-space indentation, and a final line end so the answer ends like a text file.
  return j.dump(2) + "\n";
}

std::string EstadoEmTexto(const TEstadoLoja& e) {
  std::ostringstream s;
  s << "Loja " << e.loja << " — Quib01 " << e.versao << "\n" << e.resumo << "\n\n";
  s << "Em execução para esta loja: " << SimNao(e.emExecucao, "sim", "não") << "\n";
  s << "Escritório: " << SimNao(e.escritorioAcessivel, "acessível", "inacessível") << "\n";
  if (e.diferencaRelogioSegundos)
    s << "Diferença de relógio loja − escritório: " << std::llround(*e.diferencaRelogioSegundos) << " s\n";
  s << "\n" << Celula("Tipo", 32) << Celula("Pendentes", 11) << Celula("Último envio", 22) << "Situação\n";
  for (const auto& t : e.tipos) {
    // A failed last run outranks being late, and being late outranks a plain result; a kind never
    // run shows "-".
    const std::string situacao = t.ultimoResultado == "falhou" ? "falhando: " + t.erro
                                 : t.atrasado                  ? "atrasado"
                                 : t.ultimoResultado.empty()   ? "-"
                                                               : t.ultimoResultado;
    s << Celula(t.nome, 32) << Celula(std::to_string(t.pendentes), 11)
      << Celula(t.ultimoEnvio == 0 ? "nunca" : FormatarDataHora(t.ultimoEnvio), 22) << situacao << "\n";
  }
  if (!e.falhas.empty()) s << "\nUnidades recusadas:\n";
  for (const auto& f : e.falhas) s << "  " << f.texto << "\n";
  if (!e.recebimentos.empty()) s << "\nÚltimo recebimento por tabela:\n";
  for (const auto& r : e.recebimentos)
    s << "  " << Celula(r.unidade, 30) << (r.fim == 0 ? "-" : FormatarDataHora(r.fim)) << " " << r.resultado << "\n";
  s << "\nVerificação de atualização: "
    << (e.atualizacao ? FormatarDataHora(e.atualizacao->fim) + " " + e.atualizacao->resultado : "nenhuma registrada")
    << "\n";
  for (const auto& p : e.problemas) s << "Problema: " << p << "\n";
  return s.str();
}

std::string EstadoEmMetricas(const TEstadoLoja& e) {
  std::ostringstream s;
  const std::string loja = "loja=\"" + Rotulo(e.loja) + "\"";
  Metrica(s, "quib01_info", "gauge", "Versao do programa e codigo da loja.");
  s << "quib01_info{" << loja << ",versao=\"" << Rotulo(e.versao) << "\"} 1\n";
  Metrica(s, "quib01_em_dia", "gauge", "1 quando a loja esta em dia com o escritorio.");
  s << "quib01_em_dia{" << loja << "} " << (e.emDia ? 1 : 0) << "\n";
  Metrica(s, "quib01_escritorio_acessivel", "gauge", "1 quando o escritorio respondeu a ultima conexao.");
  // When the link was not checked, the family keeps its HELP and TYPE lines but has no sample, so
  // an unknown is never reported as 0.
  if (e.escritorioAcessivel) s << "quib01_escritorio_acessivel{" << loja << "} " << (*e.escritorioAcessivel ? 1 : 0) << "\n";
  Metrica(s, "quib01_pendentes", "gauge", "Linhas ainda por enviar, por tipo de movimento.");
  for (const auto& t : e.tipos)
    s << "quib01_pendentes{" << loja << ",tipo=\"" << t.tipo << "\",nome=\"" << Rotulo(t.nome) << "\"} " << t.pendentes << "\n";
  Metrica(s, "quib01_execucoes", "counter", "Envios por tipo de movimento e resultado.");
  // Three samples per kind, one for each result, zero counts included, so every series exists from
  // the first scrape.
  for (const auto& t : e.tipos)
    for (const auto& [resultado, n] : {std::pair{"ok", t.execucoesOk}, std::pair{"falhou", t.execucoesFalhou},
                                       std::pair{"interrompido", t.execucoesInterrompido}})
      s << "quib01_execucoes_total{" << loja << ",tipo=\"" << t.tipo << "\",resultado=\"" << resultado << "\"} " << n
        << "\n";
  Metrica(s, "quib01_linhas", "counter", "Linhas enviadas por tipo de movimento.");
  for (const auto& t : e.tipos) s << "quib01_linhas_total{" << loja << ",tipo=\"" << t.tipo << "\"} " << t.linhas << "\n";
  Metrica(s, "quib01_ultimo_envio_timestamp_seconds", "gauge", "Fim do ultimo envio bem-sucedido por tipo.");
  // A kind never sent has no timestamp sample rather than one at zero.
  for (const auto& t : e.tipos)
    if (t.ultimoEnvio != 0)
      s << "quib01_ultimo_envio_timestamp_seconds{" << loja << ",tipo=\"" << t.tipo << "\"} " << SegundosUnix(t.ultimoEnvio)
        << "\n";
  Metrica(s, "quib01_unidades_recusadas", "gauge", "Unidades que o escritorio recusou na ultima tentativa.");
  // The number of failing units shown, not their attempts.
  s << "quib01_unidades_recusadas{" << loja << "} " << e.falhas.size() << "\n";
  return s.str();
}

}  // namespace quib
