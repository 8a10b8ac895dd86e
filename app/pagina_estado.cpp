// The status page: what is wrong (or "Em dia") at the top, a table per kind, the refused units
// by name, the last log lines; it reloads itself and fits a phone's screen.
#include <sstream>

#include "app/servidor_estado.h"
#include "plataforma/formatos.h"

namespace quib {
namespace {

// Escapes the five characters HTML treats specially, so "a<b & 'c'" becomes "a&lt;b &amp;
// &#39;c&#39;". Every text taken from the state passes through it before entering the page.
std::string Html(const std::string& texto) {
  std::string r;
  for (char c : texto) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      case '\'': r += "&#39;"; break;
      default: r += c;
    }
  }
  return r;
}

// A zero date-time means never and is shown as a dash.
std::string Momento(TDateTime valor) { return valor == 0 ? "—" : FormatarDataHora(valor); }

constexpr const char* kEstilo =
    "body{font-family:sans-serif;margin:0;padding:.5em;max-width:60em}"
    "h1{font-size:1.2em;margin:.3em 0}"
    ".linha{padding:.6em;border-radius:.3em;font-weight:bold;margin:.5em 0}"
    ".ok{background:#d8f5d0;color:#174d0c}.erro{background:#fbd9d3;color:#7a1405}"
    "table{border-collapse:collapse;width:100%;margin:.5em 0}"
    "td,th{border-bottom:1px solid #ccc;padding:.3em;text-align:left;vertical-align:top}"
    "td.n{text-align:right}.atrasado{color:#7a1405;font-weight:bold}"
    "pre{white-space:pre-wrap;word-break:break-word;font-size:.8em;background:#f4f4f4;padding:.5em}";

void TabelaTipos(std::ostringstream& s, const TEstadoLoja& e) {
  s << "<table id=\"tipos\"><tr><th>Tipo</th><th>Pendentes</th><th>Último envio</th><th>Situação</th></tr>";
  for (const auto& t : e.tipos) {
    // A failure wins over being late, and being late wins over an empty result. A kind whose last
    // result is "falhou" shows since when it has been failing.
    const std::string situacao = t.ultimoResultado == "falhou" ? "falhando desde " + Momento(t.desdeFalha)
                                 : t.atrasado                  ? "atrasado"
                                 : t.ultimoResultado.empty()   ? "—"
                                                               : t.ultimoResultado;
    // data-tipo carries the kind's number. Late and failing rows get the highlighting class on
    // their situation cell.
    s << "<tr data-tipo=\"" << t.tipo << "\"><td>" << Html(t.nome) << "</td><td class=\"n pendentes\">" << t.pendentes
      << "</td><td>" << Momento(t.ultimoEnvio) << "</td><td" << (t.atrasado || t.ultimoResultado == "falhou" ? " class=\"atrasado\"" : "")
      << ">" << Html(situacao) << "</td></tr>";
  }
  s << "</table>";
}

}  // namespace

std::string PaginaDeEstado(const TEstadoLoja& e, const std::vector<std::string>& ultimasLinhas) {
  std::ostringstream s;
  // The browser reloads the page every 10 seconds, and the viewport line makes it fit a phone's
  // width.
  s << "<!DOCTYPE html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
       "<meta http-equiv=\"refresh\" content=\"10\">"
       "<title>Quib01 — loja " << Html(e.loja) << "</title><style>" << kEstilo << "</style></head><body>";
  s << "<div id=\"resumo\" class=\"linha " << (e.emDia ? "ok" : "erro") << "\">" << Html(e.resumo) << "</div>";
  s << "<h1>Loja " << Html(e.loja) << " — Quib01 " << Html(e.versao) << "</h1>";
  // The office's reachability is optional; no value means it has not been checked yet.
  s << "<p>Escritório: "
    << (!e.escritorioAcessivel ? "não verificado" : *e.escritorioAcessivel ? "acessível" : "inacessível")
    << " · atualizado " << Momento(e.geradoEm) << "</p>";
  TabelaTipos(s, e);
  // The refused-units section appears only when there are refused units.
  if (!e.falhas.empty()) {
    s << "<h1>Unidades recusadas</h1><ul id=\"falhas\">";
    for (const auto& f : e.falhas) s << "<li>" << Html(f.texto) << "</li>";
    s << "</ul>";
  }
  for (const auto& p : e.problemas) s << "<p class=\"atrasado\">" << Html(p) << "</p>";
  s << "<h1>Últimas linhas do log</h1><pre id=\"log\">";
  // Each log line is escaped and ends with a newline inside the pre block.
  for (const auto& l : ultimasLinhas) s << Html(l) << "\n";
  s << "</pre></body></html>\n";
  return s.str();
}

}  // namespace quib
