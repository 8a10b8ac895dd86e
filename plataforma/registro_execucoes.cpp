/*
 * Keeps the run record as a JSON state file. AlterarArquivoEstado reads the file, applies one
 * change and writes the file back, all under one mutex of the process. TMarcaExecucao takes the
 * start time in its constructor and collects rows and the first error while the run goes on. Its
 * destructor records the run through RegistrarExecucao, which hands AcrescentarExecucao to
 * AlterarArquivoEstado. ParaJson and EstadoDe convert between the structs and JSON, and
 * LerArquivoEstado turns any failure in EstadoDe into an empty state that carries a reason.
 */
#include "plataforma/registro_execucoes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "plataforma/leitura_limitada.h"
#include "plataforma/aplicacao.h"
#include "plataforma/pasta_dados.h"
#include "plataforma/texto.h"

namespace quib {
namespace {

using nlohmann::json;

// Read limit for the state file: 1 << 20 = 1048576 bytes.
constexpr uintmax_t kTamanhoMaximo = 1 << 20;

// A function-local static, so the mutex exists on first use whatever the order of static
// initialization; it orders the threads of this process only.
std::mutex& TravaDoArquivo() {
  static std::mutex trava;
  return trava;
}

// Inverse of NomeDoResultado. An unknown name throws invalid_argument, and through EstadoDe that
// makes LerArquivoEstado treat the whole file as unreadable.
TResultadoExecucao ResultadoPorNome(const std::string& nome) {
  if (nome == "ok") return TResultadoExecucao::Ok;
  if (nome == "interrompido") return TResultadoExecucao::Interrompido;
  if (nome == "falhou") return TResultadoExecucao::Falhou;
  throw std::invalid_argument("resultado desconhecido: " + nome);
}

json ParaJson(const TExecucao& e) {
  return {{"inicio", e.inicio}, {"fim", e.fim},         {"data", e.data},
          {"linhas", e.linhas}, {"resultado", NomeDoResultado(e.resultado)}, {"erro", e.erro}};
}

// The unit name is not stored inside each record; it comes from the record's key under "unidades".
// Each field must be present with its type, or at() or get() throws.
TExecucao ExecucaoDe(const std::string& unidade, const json& j) {
  TExecucao e;
  e.unidade = unidade;
  e.inicio = j.at("inicio").get<double>();
  e.fim = j.at("fim").get<double>();
  e.data = j.at("data").get<double>();
  e.linhas = j.at("linhas").get<long long>();
  e.resultado = ResultadoPorNome(j.at("resultado").get<std::string>());
  e.erro = j.at("erro").get<std::string>();
  return e;
}

json ParaJson(const TArquivoEstado& estado) {
  json unidades = json::object();
  for (const auto& [nome, u] : estado.unidades) {
    json ultimas = json::array();
    for (const auto& e : u.ultimas) ultimas.push_back(ParaJson(e));
    unidades[nome] = {{"ultimas", ultimas},
                      {"execucoes", u.execucoes},
                      {"linhas", u.linhas},
                      {"ultimoSucesso", u.ultimoSucesso},
                      {"desdeFalha", u.desdeFalha}};
  }
  // EstadoDe demands exactly this version on reading, so a file of another version is read as
  // empty and is replaced by the next record.
  return {{"versao", kVersaoArquivoEstado},
          {"atualizado", estado.atualizado},
          {"unidades", unidades},
          {"pendentes", estado.pendentes},
          {"pendentesEm", estado.pendentesEm}};
}

TArquivoEstado EstadoDe(const json& j) {
  if (!j.is_object() || !j.contains("versao")) throw std::invalid_argument("sem versão");
  // json compares type as well as value, so a version stored as the string "1" is refused just as
  // 2 is.
  if (j.at("versao") != kVersaoArquivoEstado)
    throw std::invalid_argument("versão " + j.at("versao").dump() + " do arquivo, esperada " +
                                std::to_string(kVersaoArquivoEstado));
  TArquivoEstado estado;
  estado.atualizado = j.at("atualizado").get<double>();
  estado.pendentes = j.at("pendentes").get<std::map<std::string, long long>>();
  estado.pendentesEm = j.at("pendentesEm").get<double>();
  for (const auto& [nome, u] : j.at("unidades").items()) {
    TUnidadeExecutada unidade;
    for (const auto& e : u.at("ultimas")) unidade.ultimas.push_back(ExecucaoDe(nome, e));
    unidade.execucoes = u.at("execucoes").get<std::map<std::string, long long>>();
    unidade.linhas = u.at("linhas").get<long long>();
    unidade.ultimoSucesso = u.at("ultimoSucesso").get<double>();
    unidade.desdeFalha = u.at("desdeFalha").get<double>();
    estado.unidades[nome] = std::move(unidade);
  }
  return estado;
}

// The unit that ran longest ago leaves first when there are too many.
void LimitarUnidades(TArquivoEstado& estado) {
  // Removes the unit whose newest record (ultimas.back()) ended earliest. With kUnidadesNoArquivo
  // = 200, adding a 201st unit removes exactly one.
  while (estado.unidades.size() > kUnidadesNoArquivo) {
    auto maisAntiga = std::min_element(estado.unidades.begin(), estado.unidades.end(), [](auto& a, auto& b) {
      return a.second.ultimas.back().fim < b.second.ultimas.back().fim;
    });
    estado.unidades.erase(maisAntiga);
  }
}

}  // namespace

const char* NomeDoResultado(TResultadoExecucao resultado) {
  switch (resultado) {
    case TResultadoExecucao::Ok: return "ok";
    case TResultadoExecucao::Interrompido: return "interrompido";
    default: return "falhou";
  }
}

std::string CaminhoArquivoEstado() { return ArquivoNaPastaDados("Log/Quib01.estado.json"); }

// A missing file (nullopt) gives an empty state with an empty problema. Any exception from
// reading, parsing or EstadoDe gives an empty state whose problema holds the reason on one line.
TArquivoEstado LerArquivoEstado(const std::string& caminho) {
  TArquivoEstado vazio;
  try {
    const std::optional<std::string> texto = LerArquivoLimitado(caminho, kTamanhoMaximo);
    if (!texto) return vazio;
    return EstadoDe(json::parse(*texto));
  } catch (const std::exception& erro) {
    vazio.problema = "arquivo de estado " + caminho + " ilegível (" + EmUmaLinha(erro.what()) + ")";
  }
  return vazio;
}

bool GravarArquivoEstado(const TArquivoEstado& estado, const std::string& caminho) {
  // The temporary file is in the same folder, so the rename replaces the state file in one step.
  // When writing fails, the old file stays untouched.
  const std::string temporario = caminho + ".novo";
  {
    std::ofstream saida(temporario, std::ios::trunc);
    saida << ParaJson(estado).dump(1) << '\n';
    // Flushing before the check makes a failed buffered write show up in !saida; the block then
    // closes the stream before the rename.
    saida.flush();
    if (!saida) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporario, caminho, ec);
  return !ec;
}

void AcrescentarExecucao(TArquivoEstado& estado, const TExecucao& execucao) {
  TUnidadeExecutada& u = estado.unidades[execucao.unidade];
  u.ultimas.push_back(execucao);
  // EmUmaLinha joins the error onto one line with " - ". substr then keeps at most
  // kCaracteresDoErro = 300 bytes of the result.
  u.ultimas.back().erro = EmUmaLinha(execucao.erro, " - ").substr(0, kCaracteresDoErro);
  // With kExecucoesPorUnidade = 5, a sixth record pushes out the oldest one, so ultimas keeps the
  // last five runs, oldest first.
  if (u.ultimas.size() > kExecucoesPorUnidade) u.ultimas.erase(u.ultimas.begin());
  u.execucoes[NomeDoResultado(execucao.resultado)]++;
  u.linhas += execucao.linhas;
  // Example: ok, falhou at t=10, falhou at t=20 leaves desdeFalha at 10; the next ok resets it to
  // 0. An interrupted run changes neither field.
  if (execucao.resultado == TResultadoExecucao::Ok) {
    u.ultimoSucesso = execucao.fim;
    u.desdeFalha = 0;
  } else if (execucao.resultado == TResultadoExecucao::Falhou && u.desdeFalha == 0) {
    u.desdeFalha = execucao.inicio;
  }
  // max keeps atualizado from moving back when this record ended before one already in the file.
  estado.atualizado = std::max(estado.atualizado, execucao.fim);
  estado.problema.clear();
  LimitarUnidades(estado);
}

// Read, changed and written again under the process's lock; a damaged file is started again.
void AlterarArquivoEstado(const std::function<void(TArquivoEstado&)>& alterar) {
  const std::string caminho = CaminhoArquivoEstado();
  std::error_code ec;
  // Nothing is recorded when the Log folder is missing; this code never creates the folder.
  if (!std::filesystem::is_directory(std::filesystem::path(caminho).parent_path(), ec)) return;
  // The lock covers the whole read, change and write, so two threads cannot each read the same old
  // state.
  std::lock_guard<std::mutex> guarda(TravaDoArquivo());
  TArquivoEstado estado = LerArquivoEstado(caminho);
  alterar(estado);
  // A damaged file was read as an empty state, and here it is overwritten by the new one. A failed
  // write leaves the old file in place.
  estado.problema.clear();
  GravarArquivoEstado(estado, caminho);
}

void RegistrarExecucao(const TExecucao& execucao) {
  AlterarArquivoEstado([&](TArquivoEstado& estado) { AcrescentarExecucao(estado, execucao); });
}

void RegistrarPendentes(const std::map<std::string, long long>& porCampo) {
  AlterarArquivoEstado([&](TArquivoEstado& estado) {
    estado.pendentes = porCampo;
    estado.pendentesEm = Agora();
  });
}

TMarcaExecucao::TMarcaExecucao(std::string unidade, TDateTime data) {
  execucao_.unidade = std::move(unidade);
  execucao_.data = data;
  execucao_.inicio = Agora();
}

// Concluir sets concluida_, so the result it chose is kept; only an unfinished run gets its result
// here.
TMarcaExecucao::~TMarcaExecucao() {
  if (!concluida_)
    execucao_.resultado = EncerramentoSolicitado() ? TResultadoExecucao::Interrompido : TResultadoExecucao::Falhou;
  execucao_.fim = Agora();
  try {
    RegistrarExecucao(execucao_);
  } catch (...) {  // the record never stops the work it records
  }
}

void TMarcaExecucao::Erro(const std::string& texto) {
  if (execucao_.erro.empty()) execucao_.erro = texto;
}

// EncerramentoSolicitado is checked when Concluir(false) is called, not at destruction.
void TMarcaExecucao::Concluir(bool ok) {
  concluida_ = true;
  execucao_.resultado = ok                        ? TResultadoExecucao::Ok
                        : EncerramentoSolicitado() ? TResultadoExecucao::Interrompido
                                                   : TResultadoExecucao::Falhou;
}

// Example: UnidadeEnvio(1) gives "enviar/1", the key under which that unit's records are kept.
std::string UnidadeEnvio(int tipo) { return "enviar/" + std::to_string(tipo); }
std::string UnidadeImportacao(int tipo) { return "importar/" + std::to_string(tipo); }
std::string UnidadeRecebimento(const std::string& passo) { return "receber/" + passo; }

}  // namespace quib
