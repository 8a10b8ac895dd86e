/*
 * Runs the installation checks and renders their results as text or JSON. Each check returns one
 * LinhaDaVerificacao with its verdict, a detail, an optional correction, optional SQL and, for
 * timed checks, seconds. Verificar runs the registry key check first and the database checks only
 * when the key is usable. The schema check runs only for a side that connected, and the clock
 * check only when both did. The data folder and configuration checks always run.
 */
#include "sync/verificacao.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <memory>

#include <unistd.h>

#include "db/configuracao_arquivo.h"
#include "db/esquema_esperado.h"
#include "db/modulos.h"
#include "db/valores_instalacao.h"
#include "plataforma/controles.h"
#include "plataforma/pasta_dados.h"
#include "plataforma/registro.h"
#include "update/arquivos.h"
#include "update/manifesto.h"

namespace quib {
namespace {

using Linhas = std::vector<LinhaDaVerificacao>;

std::string Juntar(const std::vector<std::string>& partes, const std::string& separador) {
  std::string r;
  // The separator goes before each part once the result is non-empty: {"a","b"} gives "a; b",
  // while a leading empty part gets none.
  for (const auto& p : partes) r += (r.empty() ? "" : separador) + p;
  return r;
}

std::string Segundos(double s) {
  char t[32];
  // For example, 1.234 gives "1.23 s".
  std::snprintf(t, sizeof t, "%.2f s", s);
  return t;
}

LinhaDaVerificacao VerificarRegistro(bool& utilizavel) {
  const std::string caminho = RegistroVarMEL::CaminhoPadrao();
  LinhaDaVerificacao l = Item("Registro da instalação");
  // This is cleared first so every early return reports the key as unusable.
  utilizavel = false;
  RegistroVarMEL r;
  try {
    if (!r.AbrirChave(caminho)) {
      l.detalhe = "'" + caminho + "' não existe ou não tem a chave VarMEL";
      l.correcao = "escreva-o: quib01 registro --criar --loja NN --servidor-loja ... (quib01 help registro)";
      return l;
    }
  } catch (const ErroRegistro& e) {
    l.detalhe = e.what();
    l.correcao = "corrija a linha indicada, ou escreva a chave de novo com quib01 registro --criar --substituir";
    return l;
  }
  const std::vector<std::string> problemas = ProblemasDaChave(r);
  // The key is usable only with no problems; a missing key or a read error leaves it false.
  utilizavel = problemas.empty();
  l.ok = problemas.empty();
  l.detalhe = "'" + caminho + "'" + (l.ok ? ": completo" : ": " + Juntar(problemas, "; "));
  if (!l.ok) l.correcao = "grave o valor com quib01 registro --definir Nome=Valor [--dword]";
  return l;
}

// The connect, timed; the error text when it fails.
template <typename Modulo>
LinhaDaVerificacao Conectar(Modulo& modulo, const std::string& item, const std::string& correcao) {
  LinhaDaVerificacao l = Item(item);
  const auto inicio = std::chrono::steady_clock::now();
  try {
    modulo.FDConnection1.Open();
    l.ok = true;
  } catch (const std::exception& e) {
    l.detalhe = e.what();
  } catch (...) {
    l.detalhe = "o registro não permite conectar";
  }
  // The timing covers both a successful open and one that threw, so segundos is always set.
  l.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  const std::string onde = modulo.FDConnection1.Server + ":" + modulo.FDConnection1.Database;
  // The server and database lead the detail either way; on failure the caught message follows
  // them.
  l.detalhe = l.ok ? onde + " em " + Segundos(*l.segundos) : onde + ": " + l.detalhe;
  if (!l.ok) l.correcao = correcao;
  return l;
}

// The schema line and the ledger line of one side.
void VerificarEsquema(Connection& c, const std::string& lado, Linhas& linhas) {
  LinhaDaVerificacao esquema = Item("Esquema " + lado), razao = Item("Tabela de controle " + lado);
  std::vector<DiferencaDeEsquema> diferencas;
  // When the catalog cannot be read, both lines fail with the same detail and no SQL.
  if (!CompararEsquema(c, EsquemaDoPrograma(), diferencas)) {
    esquema.detalhe = "o catálogo do banco não pôde ser lido (veja o log)";
    razao.detalhe = esquema.detalhe;
    linhas.push_back(esquema);
    linhas.push_back(razao);
    return;
  }
  std::vector<std::string> faltas, faltasDaRazao;
  for (const auto& d : diferencas) {
    // Differences naming the control table go to the ledger line and the rest to the schema line,
    // each carrying its SQL.
    const bool daRazao = d.objeto.find("AC_SINCRONIZACAODEDADOS") != std::string::npos;
    (daRazao ? faltasDaRazao : faltas).push_back(d.objeto + " (" + d.problema + ")");
    (daRazao ? razao : esquema).sql.push_back(d.sql);
  }
  const EsquemaEsperado& e = EsquemaDoPrograma();
  esquema.ok = faltas.empty();
  esquema.detalhe = esquema.ok ? std::to_string(e.tabelas.size()) + " tabelas, " + std::to_string(e.geradores.size()) +
                                     " geradores e " + std::to_string(e.indices.size()) + " índices conferidos"
                               : Juntar(faltas, "; ");
  if (!esquema.ok) esquema.correcao = "acrescente o que falta com o SQL abaixo (isql-fb, com o programa parado)";
  razao.ok = faltasDaRazao.empty();
  razao.detalhe = razao.ok ? "AC_SINCRONIZACAODEDADOS e seu gerador presentes" : Juntar(faltasDaRazao, "; ");
  if (!razao.ok) razao.correcao = "crie a tabela de controle e o gerador com o SQL abaixo";
  linhas.push_back(esquema);
  linhas.push_back(razao);
}

LinhaDaVerificacao VerificarRelogio(Connection& loja, Connection& escritorio, const OpcoesVerificacao& o) {
  LinhaDaVerificacao l = Item("Relógio loja–escritório");
  const std::optional<double> desvio = o.desvio(loja, escritorio);
  if (!desvio) {
    l.detalhe = "a hora dos servidores não pôde ser lida (veja o log)";
    return l;
  }
  // A positive offset means the store's clock is ahead. With -12 s and a 5 s tolerance, the detail
  // reads "a loja está 12 s atrás do escritório (tolerância 5 s)" and the check fails.
  l.ok = std::abs(*desvio) <= o.desvioMaximoSegundos;
  char t[96];
  std::snprintf(t, sizeof t, "a loja está %.0f s %s do escritório (tolerância %.0f s)", std::abs(*desvio),
                *desvio >= 0 ? "adiante" : "atrás", o.desvioMaximoSegundos);
  l.detalhe = t;
  if (!l.ok) l.correcao = "acerte o relógio do servidor da loja ou do escritório (timedatectl, NTP)";
  return l;
}

LinhaDaVerificacao VerificarPastaDeDados() {
  LinhaDaVerificacao l = Item("Pasta de dados");
  const std::string pasta = PastaDados();
  std::string modelo = pasta + "/.quib01-verificar-XXXXXX";
  // mkstemp replaces the XXXXXX and creates the file; ok needs both the creation and a two-byte
  // write.
  const int fd = ::mkstemp(modelo.data());
  l.ok = fd >= 0 && ::write(fd, "ok", 2) == 2;
  // errno is taken before close and unlink can change it, so it names the mkstemp or write
  // failure.
  const int erro = errno;
  if (fd >= 0) {
    ::close(fd);
    ::unlink(modelo.c_str());
  }
  l.detalhe = "'" + pasta + "'" + (l.ok ? " gravável" : ": " + std::string(std::strerror(erro)));
  if (!l.ok) l.correcao = "crie a pasta e dê ao usuário do programa o direito de gravar nela (VARMEL_HOME)";
  return l;
}

LinhaDaVerificacao VerificarConfiguracao() {
  LinhaDaVerificacao l = Item("Configuração");
  TConfiguracao config;
  Controles controles;
  const std::string caminho = CaminhoConfiguracao();
  LerConfiguracao(config, controles, caminho);
  const std::vector<std::string>& problemas = ProblemasDaConfiguracao();
  l.ok = problemas.empty();
  l.detalhe = l.ok ? "'" + caminho + "' válido (ou ausente: os valores do programa)" : Juntar(problemas, "; ");
  if (!l.ok) l.correcao = "corrija o arquivo (exemplo em /usr/share/doc/quib01/examples/Quib01.cfg)";
  return l;
}

LinhaDaVerificacao VerificarAtualizacao() {
  LinhaDaVerificacao l = Item("Endereço de atualização");
  const std::string url = UrlDoManifesto();
  // An address that is not set counts as passing.
  if (url.empty()) {
    l.ok = true;
    l.detalhe = "AtualizacaoUrl não definido: nada a verificar";
    return l;
  }
  std::string texto, erro;
  const auto inicio = std::chrono::steady_clock::now();
  // Both the download and the parse of the manifest count toward ok and toward the timing.
  l.ok = BaixarTexto(url, texto, erro, kTemposManifesto) && LerManifesto(texto, "Quib01", &erro).has_value();
  l.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  l.detalhe = url + (l.ok ? " lido em " + Segundos(*l.segundos) : ": " + erro);
  if (!l.ok) l.correcao = "confira o endereço (quib01 registro --definir AtualizacaoUrl=...) e a rede até ele";
  return l;
}

}  // namespace

std::optional<double> DesvioDosServidores(Connection& loja, Connection& escritorio) {
  auto hora = [](Connection& c) -> std::optional<double> {
    auto q = CriarQuery(c);
    if (AbrirSelecao(*q, "select current_timestamp as agora from rdb$database", true) != TResultadoSelecao::ComLinhas)
      return std::nullopt;
    return q->FieldByName("AGORA").AsDateTime();
  };
  const std::optional<double> a = hora(loja), b = hora(escritorio);
  if (!a || !b) return std::nullopt;
  // The server times come as day-based date values, so the difference is scaled to seconds: 0.0001
  // day apart gives 8.64 s.
  return (*a - *b) * 86400.0;
}

std::vector<LinhaDaVerificacao> Verificar(const OpcoesVerificacao& opcoes) {
  Linhas linhas;
  bool registroUtilizavel = false;
  linhas.push_back(VerificarRegistro(registroUtilizavel));
  if (registroUtilizavel) {
    TDmLoja loja(true, false);
    TDmEscritorio escritorio(true, false);
    linhas.push_back(Conectar(loja, "Banco da loja",
                              "confira SERVIDOR, CAMINHO, USER e a senha (quib01 registro --senha) e se o servidor roda"));
    linhas.push_back(Conectar(escritorio, "Banco do escritório",
                              "confira SERVIDORLETRA, CAMINHOA, USER e a senha, e a rede até o escritório (porta 3050)"));
    // Positions follow the push order: the registry line at 0, the store at 1 and the office at 2.
    const bool lojaOk = linhas[1].ok, escritorioOk = linhas[2].ok;
    if (lojaOk) VerificarEsquema(loja.FDConnection1, "da loja", linhas);
    if (escritorioOk) VerificarEsquema(escritorio.FDConnection1, "do escritório", linhas);
    // The clock check needs both servers' time, so it runs only when both sides connected.
    if (lojaOk && escritorioOk) linhas.push_back(VerificarRelogio(loja.FDConnection1, escritorio.FDConnection1, opcoes));
  }
  linhas.push_back(VerificarPastaDeDados());
  linhas.push_back(VerificarConfiguracao());
  // Like the database checks, the update address is checked only with a usable registry key.
  if (registroUtilizavel) linhas.push_back(VerificarAtualizacao());
  return linhas;
}

std::string TextoDaVerificacao(const std::vector<LinhaDaVerificacao>& linhas) {
  std::string t;
  for (const auto& l : linhas) {
    // Each line prints its mark, item and detail, then the correction and each SQL statement
    // indented below it.
    t += std::string(l.ok ? "✔ " : "✘ ") + l.item + ": " + l.detalhe + "\n";
    if (!l.correcao.empty()) t += "    → " + l.correcao + "\n";
    for (const auto& s : l.sql) t += "      " + s + "\n";
  }
  return t;
}

namespace {

std::string Json(const std::string& s) {
  std::string r = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      r += '\\';
      r += static_cast<char>(c);
    } else if (c == '\n') {
      r += "\\n";
    } else if (c < 0x20) {
      char u[8];
      std::snprintf(u, sizeof u, "\\u%04x", c);
      r += u;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r + '"';
}

}  // namespace

std::string JsonDaVerificacao(const std::vector<LinhaDaVerificacao>& linhas) {
  bool tudo = true;
  std::string itens;
  for (const auto& l : linhas) {
    // The overall ok is true only when every line passed, and also for an empty list.
    tudo = tudo && l.ok;
    std::string sql;
    for (const auto& s : l.sql) sql += (sql.empty() ? "" : ",") + Json(s);
    // segundos appears only for timed lines, written by std::to_string with six decimals.
    itens += std::string(itens.empty() ? "" : ",\n    ") + "{\"item\":" + Json(l.item) +
             ",\"ok\":" + (l.ok ? "true" : "false") + ",\"detalhe\":" + Json(l.detalhe) +
             ",\"correcao\":" + Json(l.correcao) + ",\"sql\":[" + sql + "]" +
             (l.segundos ? ",\"segundos\":" + std::to_string(*l.segundos) : "") + "}";
  }
  return std::string("{\"ok\":") + (tudo ? "true" : "false") + ",\"verificacoes\":[\n    " + itens + "\n]}\n";
}

}  // namespace quib
