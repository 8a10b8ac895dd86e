/*
 * Collects, per table and reason, the ledger keys of rows the pending counts cannot place on any
 * date. Each collecting method runs a key-only SELECT through Adicionar, which merges the keys
 * into one sorted list without duplicates. RegistrarNovos logs only keys not logged before, using
 * a set that lasts the whole process. The finished list is stored per direction through
 * DefinirProblemasPendentes, and ProblemasPendentes reads it back.
 */
#include "sync/movimentos/pendentes_problemas.h"

#include <algorithm>
#include <set>
#include <utility>

#include "plataforma/janela.h"
#include "sync/movimentos/chaves_sincronizacao.h"

namespace quib {

namespace {

// A log line stays readable with thousands of broken rows.
constexpr size_t kChavesNoTexto = 20;

// Every destination other than daLojaParaEcritorio shares the import list.
std::vector<TProblemaPendente>& Guardados(TDestinoAtualizacao destino) {
  static std::vector<TProblemaPendente> exportar, importar;
  return destino == daLojaParaEcritorio ? exportar : importar;
}

// What this run has logged already: table, reason and key.
std::set<std::string>& JaRegistrados() {
  // Lives for the whole process and is not cleared here, so a key logged once stays silent on
  // later refreshes.
  static std::set<std::string> registrados;
  return registrados;
}

}  // namespace

std::string TextoProblemaPendente(const TProblemaPendente& p) {
  std::string texto = "Dados com problema - " + p.tabela + " " + p.motivo + ":";
  // With 25 keys the text lists the first 20, comma-separated, and then appends " e mais 5".
  for (size_t i = 0; i < p.chaves.size() && i < kChavesNoTexto; ++i) texto += (i ? ", " : " ") + p.chaves[i];
  if (p.chaves.size() > kChavesNoTexto) texto += " e mais " + std::to_string(p.chaves.size() - kChavesNoTexto);
  return texto;
}

void TProblemasPendentes::Adicionar(Query& consulta, const std::string& tabela, const std::string& motivo,
                                    const std::string& sql) {
  // A SELECT that fails leaves the collected problems unchanged.
  if (!AbrirSQL(consulta, sql, true)) return;  // reported by the toolkit
  ListaTextos novas;
  for (consulta.First(); !consulta.Eof(); consulta.Next()) novas.push_back(consulta.Fields(0).AsString());
  consulta.Close();
  // A selection with no rows adds no empty problem entry.
  if (novas.empty()) return;
  // Several selections read one table (the order kinds): one problem per table and reason.
  auto existente = std::find_if(problemas_.begin(), problemas_.end(),
                                [&](const auto& q) { return q.tabela == tabela && q.motivo == motivo; });
  if (existente == problemas_.end())
    existente = problemas_.insert(problemas_.end(), TProblemaPendente{tabela, motivo, {}});
  ListaTextos& chaves = existente->chaves;
  chaves.insert(chaves.end(), novas.begin(), novas.end());
  // Sorting and then std::unique removes keys that two selections of the same table both returned.
  std::sort(chaves.begin(), chaves.end());
  chaves.erase(std::unique(chaves.begin(), chaves.end()), chaves.end());
}

void TProblemasPendentes::SemData(Query& consulta, const std::string& tabela, unsigned codigo,
                                  const std::string& selecao) {
  // Bare keys whatever the direction: they name rows for the operator.
  const std::string chave = ExpressaoChaveSincronizacao(daLojaParaEcritorio, codigo, "x");
  // The selection is wrapped as derived table x, so it must expose Data and the columns the key
  // expression reads.
  Adicionar(consulta, tabela, "sem Data",
            "select distinct " + chave + " from (" + selecao + ") x where x.Data is null order by 1");
}

void TProblemasPendentes::PedidosSemLoja(Query& consulta, TDestinoAtualizacao destino) {
  // The ledger condition keeps orders the source already recorded as sent out of the report.
  Adicionar(consulta, "Pedi01", "sem Loja",
            "select p.Pedido from Pedi01 p where (p.Loja is null)\r\n" +
                FiltroNaoSincronizado(destino, tsPedi01, "p") + " order by p.Pedido");
}

void TProblemasPendentes::RegistrarNovos() const {
  for (const auto& p : problemas_) {
    TProblemaPendente novos{p.tabela, p.motivo, {}};
    for (const auto& chave : p.chaves)
      if (JaRegistrados().insert(p.tabela + "|" + p.motivo + "|" + chave).second) novos.chaves.push_back(chave);
    // A problem whose keys were all logged before writes no line.
    if (!novos.chaves.empty()) JanelaAtual().AddLog(TextoProblemaPendente(novos), false);
  }
}

const std::vector<TProblemaPendente>& ProblemasPendentes(TDestinoAtualizacao destino) { return Guardados(destino); }

void DefinirProblemasPendentes(TDestinoAtualizacao destino, std::vector<TProblemaPendente> problemas) {
  // Replaces the direction's stored list as a whole.
  Guardados(destino) = std::move(problemas);
}

}  // namespace quib
