/*
 * Turns the gathered sources into the store's state report. That report holds each kind's send
 * status, the refused units sorted oldest first, the receive units, the problems, and one summary
 * line. MontarEstado drives it: Tipos builds each kind through EstadoDoTipo, the state file's
 * units are split by name, and OQueEstaErrado then decides emDia and the summary. The other
 * functions map pending-field counts to kinds, give tables readable names and format times as ISO
 * text or Unix seconds.
 */
#include "sync/estado_loja.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "sync/movimentos/catalogo_movimentos.h"
#include "sync/movimentos/pendentes.h"

namespace quib {
namespace {

constexpr const char* kPrefixoEnvio = "enviar/";
// State-file units whose names start with this are receives; the prefix is cut off for display.
constexpr const char* kPrefixoRecebimento = "receber/";

// "12.03 10:02": when something went wrong, short enough for a status line.
std::string Quando(TDateTime valor) {
  // No year and no seconds: for example day 12, month 3, 10:02 gives "12.03 10:02".
  const Data d = DecodificarData(valor);
  const Hora h = DecodificarHora(valor);
  char texto[32];
  std::snprintf(texto, sizeof texto, "%02d.%02d %02d:%02d", d.dia, d.mes, h.hora, h.minuto);
  return texto;
}

// Pending rows come from the per-kind map when it was counted. History comes from the unit
// UnidadeEnvio(tipo). The error text is kept only when the last run was not Ok.
TEstadoTipo EstadoDoTipo(int tipo, const TFontesEstado& f) {
  TEstadoTipo t;
  t.tipo = tipo;
  t.nome = NomeDoTipoNoEstado(tipo);
  if (f.pendentesPorTipo) {
    const auto p = f.pendentesPorTipo->find(tipo);
    if (p != f.pendentesPorTipo->end()) t.pendentes = p->second;
  }
  const auto u = f.arquivo.unidades.find(UnidadeEnvio(tipo));
  if (u != f.arquivo.unidades.end()) {
    const TUnidadeExecutada& r = u->second;
    t.ultimoEnvio = r.ultimoSucesso;
    t.desdeFalha = r.desdeFalha;
    if (!r.ultimas.empty()) {
      t.ultimoResultado = NomeDoResultado(r.ultimas.back().resultado);
      if (r.ultimas.back().resultado != TResultadoExecucao::Ok) t.erro = r.ultimas.back().erro;
    }
    // A counter missing from the map reads as 0; count before at avoids any throw.
    const auto n = [&r](const char* nome) { return r.execucoes.count(nome) ? r.execucoes.at(nome) : 0; };
    t.execucoesOk = n("ok");
    t.execucoesFalhou = n("falhou");
    t.execucoesInterrompido = n("interrompido");
    t.linhas = r.linhas;
  }
  // TDateTime counts days, so minutes become a fraction of a day: 60 minutes gives 60/1440 ≈
  // 0.0417.
  const TDateTime limite = f.minutosSemEnvio / (24.0 * 60.0);
  // Late only with rows waiting and either no success ever or an older one. With a 60-minute
  // limit, a last send 0.05 day (72 min) ago is late.
  t.atrasado = t.pendentes > 0 && (t.ultimoEnvio == 0 || f.agora - t.ultimoEnvio > limite);
  return t;
}

// The kinds the send of a pending date takes, and any other that ran or has rows waiting.
std::vector<TEstadoTipo> Tipos(const TFontesEstado& f) {
  std::vector<TEstadoTipo> tipos;
  for (int tipo = 0; tipo < kQuantidadeTiposMovimento; ++tipo) {
    TEstadoTipo t = EstadoDoTipo(tipo, f);
    // A kind is listed when the one-date send takes it, when it has rows waiting, or when it has
    // run.
    if (TipoDoCatalogo(tipo).envioDeUmaData || t.pendentes > 0 || !t.ultimoResultado.empty())
      tipos.push_back(std::move(t));
  }
  return tipos;
}

// Fields of the last run are filled only when there is a history; otherwise only ultimoSucesso is
// set.
TEstadoUnidade EstadoDaUnidade(const std::string& nome, const TUnidadeExecutada& r) {
  TEstadoUnidade u;
  u.unidade = nome;
  u.ultimoSucesso = r.ultimoSucesso;
  if (!r.ultimas.empty()) {
    u.fim = r.ultimas.back().fim;
    u.resultado = NomeDoResultado(r.ultimas.back().resultado);
    u.erro = r.ultimas.back().erro;
  }
  return u;
}

// What is wrong, each with since when; empty when the store is in step.
std::vector<std::string> OQueEstaErrado(const TEstadoLoja& e) {
  std::vector<std::string> errado;
  if (e.escritorioAcessivel == false)
    errado.push_back("Escritório inacessível" + (e.escritorioDesde.empty() ? "" : " desde " + e.escritorioDesde));
  for (const auto& t : e.tipos) {
    // A failing last run wins over lateness, so each kind adds at most one line.
    if (t.ultimoResultado == "falhou")
      errado.push_back(t.nome + ": envio falhando desde " + Quando(t.desdeFalha));
    else if (t.atrasado)
      errado.push_back(t.nome + ": " + std::to_string(t.pendentes) + " pendentes, " +
                       (t.ultimoEnvio == 0 ? "nenhum envio registrado" : "último envio " + Quando(t.ultimoEnvio)));
  }
  // Front is the oldest, because MontarEstado sorts falhas before calling this.
  if (!e.falhas.empty())
    errado.push_back(std::to_string(e.falhas.size()) + (e.falhas.size() == 1 ? " unidade recusada" : " unidades recusadas") +
                     " desde " + Quando(e.falhas.front().unidade.primeiraFalha));
  for (const auto& r : e.recebimentos)
    if (r.resultado == "falhou") errado.push_back("Recebimento " + r.unidade + " falhou em " + Quando(r.fim));
  for (const auto& p : e.problemas) errado.push_back(p);
  return errado;
}

// The newest success over all kinds. When none was ever recorded it stays 0 and the suffix is
// empty.
std::string UltimoEnvio(const std::vector<TEstadoTipo>& tipos) {
  TDateTime ultimo = 0;
  for (const auto& t : tipos) ultimo = std::max(ultimo, t.ultimoEnvio);
  return ultimo == 0 ? "" : " — último envio " + Quando(ultimo);
}

}  // namespace

TEstadoLoja MontarEstado(const TFontesEstado& f) {
  TEstadoLoja e;
  e.loja = f.loja;
  e.versao = f.versao;
  e.geradoEm = f.agora;
  e.emExecucao = f.emExecucao;
  e.escritorioAcessivel = f.escritorioAcessivel;
  e.escritorioDesde = f.escritorioDesde;
  e.diferencaRelogioSegundos = f.diferencaRelogioSegundos;
  e.tipos = Tipos(f);
  for (const auto& u : f.falhas) e.falhas.push_back({NomeDaTabelaDaUnidade(u.tabela) + " " + u.chave, u, TextoFalhaMostrada(u)});
  // Ascending by first failure; OQueEstaErrado takes front() as the oldest.
  std::sort(e.falhas.begin(), e.falhas.end(),
            [](const auto& a, const auto& b) { return a.unidade.primeiraFalha < b.unidade.primeiraFalha; });
  // "receber/x" becomes receive unit x and "atualizacao" becomes the update unit. Other names are
  // skipped here; send units were read per kind in EstadoDoTipo.
  for (const auto& [nome, r] : f.arquivo.unidades) {
    if (nome.rfind(kPrefixoRecebimento, 0) == 0)
      e.recebimentos.push_back(EstadoDaUnidade(nome.substr(std::string(kPrefixoRecebimento).size()), r));
    else if (nome == "atualizacao")
      e.atualizacao = EstadoDaUnidade(nome, r);
  }
  e.problemas = f.problemas;
  if (!f.arquivo.problema.empty()) e.problemas.push_back(f.arquivo.problema);
  // An uncounted pending list is a problem, so emDia becomes false.
  if (!f.pendentesPorTipo) e.problemas.push_back("pendências não contadas");
  const std::vector<std::string> errado = OQueEstaErrado(e);
  e.emDia = errado.empty();
  if (e.emDia) {
    e.resumo = "Em dia" + UltimoEnvio(e.tipos);
  } else {
    // The wrong lines are joined with "; ", with no leading separator.
    for (const auto& linha : errado) e.resumo += (e.resumo.empty() ? "" : "; ") + linha;
  }
  return e;
}

std::string NomeDoTipoNoEstado(int tipo) {
  const TTipoCatalogo& t = TipoDoCatalogo(tipo);
  return t.nome ? t.nome : t.legenda;
}

// The map is built once from a layout control model with every kind's box enabled. Each kind's
// pending-selection builder runs toward the office with date 0, and every field it adds maps to
// that kind. A name not found gives -1.
int TipoDoCampoPendente(const std::string& campo) {
  // What each kind's pending selections add into, with every box enabled; a field two kinds
  // share (Paga01) goes to the one the send of a pending date takes.
  static const std::map<std::string, int> campos = [] {
    Controles c = Controles::DoLayout();
    for (const auto& t : CatalogoMovimentos()) (c.*t.caixa).enabled = true;
    std::map<std::string, int> m;
    for (const auto& t : CatalogoMovimentos()) {
      if (!t.pendentes) continue;
      std::vector<TSelecaoPendente> selecoes;
      t.pendentes(t, daLojaParaEcritorio, c, 0, selecoes);
      for (const auto& s : selecoes) {
        const auto it = m.find(s.campo);
        // The field goes to the first kind that adds it. Later, a kind in the one-date send
        // replaces an owner outside it, never the other way round.
        if (it == m.end() || (!TipoDoCatalogo(it->second).envioDeUmaData && t.envioDeUmaData)) m[s.campo] = t.tipo;
      }
    }
    return m;
  }();
  const auto it = campos.find(campo);
  return it == campos.end() ? -1 : it->second;
}

// Fields of one kind are summed; fields with no kind (-1) are dropped.
std::map<int, long long> PendentesPorTipo(const std::map<std::string, long long>& porCampo) {
  std::map<int, long long> porTipo;
  for (const auto& [campo, n] : porCampo)
    if (const int tipo = TipoDoCampoPendente(campo); tipo >= 0) porTipo[tipo] += n;
  return porTipo;
}

std::string NomeDaTabelaDaUnidade(const std::string& tabela) {
  static const std::map<std::string, std::string> kNomes = {
      {"Pedi01", "Pedido"},           {"Rece01", "Conta a receber"},
      {"Paga01", "Conta a pagar"},    {"Historico_Paga01", "Conta a pagar apagada"},
      {"Nota01", "Nota fiscal"},      {"Mov_Contas", "Movimento de conta"},
      {"Cheq01", "Fechamento de caixa"}, {"Vales", "Vale"},
      {"Clie01_Circula", "Circulação de cliente"}};
  const auto it = kNomes.find(tabela);
  // Unknown tables show under their own name.
  return it == kNomes.end() ? tabela : it->second;
}

std::string TextoFalhaMostrada(const TFalhaUnidade& u) {
  return NomeDaTabelaDaUnidade(u.tabela) + " " + u.chave + ": " + std::to_string(u.tentativas) +
         (u.tentativas == 1 ? " tentativa" : " tentativas") + " desde " + Quando(u.primeiraFalha) + " — " +
         u.ultimoErro;
}

std::string DataHoraIso(TDateTime valor) {
  // A zero date gives empty text instead of 1899-12-30.
  if (valor == 0) return "";
  const Data d = DecodificarData(valor);
  const Hora h = DecodificarHora(valor);
  char texto[32];
  std::snprintf(texto, sizeof texto, "%04d-%02d-%02dT%02d:%02d:%02d", d.ano, d.mes, d.dia, h.hora, h.minuto,
                h.segundo);
  return texto;
}

long long SegundosUnix(TDateTime valor) {
  const Data d = DecodificarData(valor);
  const Hora h = DecodificarHora(valor);
  std::tm tm{};
  tm.tm_year = d.ano - 1900;
  tm.tm_mon = d.mes - 1;
  tm.tm_mday = d.dia;
  tm.tm_hour = h.hora;
  tm.tm_min = h.minuto;
  tm.tm_sec = h.segundo;
  // -1 lets mktime decide daylight saving, so the fields are read as local time.
  tm.tm_isdst = -1;
  return static_cast<long long>(std::mktime(&tm));
}

}  // namespace quib
