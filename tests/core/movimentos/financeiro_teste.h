#pragma once
// Store and office databases for the financial transfers: the driver run for chosen kinds, one
// transfer run on its own working set, fixtures' DDL, and row readers.
#include <functional>
#include <initializer_list>

#include "movimentos_teste.h"
#include "sync/movimentos/conjunto_sincronizacao.h"
#include "sync/movimentos/sincronizar_movimentos.h"

namespace quib::teste {

using Lista = std::vector<std::string>;

class FinanceiroBanco : public MovimentosBanco {
 protected:
  static TTiposMovimento Tipos(std::initializer_list<TTipoMovimento> tipos) {
    TTiposMovimento t{};
    for (auto tipo : tipos) t[tipo] = true;
    return t;
  }
  bool Enviar(std::initializer_list<TTipoMovimento> tipos, bool filtrarPorData = true) {
    return SincronizarMovimentos(daLojaParaEcritorio, filtrarPorData, Tipos(tipos), d);
  }
  // One transfer on a working set of its own, as the worker would run it.
  bool Rodar(TDestinoAtualizacao destino, TTipoMovimento tipo, const std::function<bool(TExecucaoTipo&)>& f) {
    auto conjunto = PrepararSincronizacao(destino);
    TExecucaoTipo e{destino, true, tipo, d, DescricaoMovimento(tipo), *conjunto};
    return f(e);
  }
  // DDL of a fixture goes in while the modules are not attached.
  void ComModulosDesconectados(const std::function<void()>& f) {
    DmLoja().FDConnection1.Close();
    DmEscritorio().FDConnection1.Close();
    f();
  }
  // A trigger on the office table that refuses rows whose column holds 'RUIM'.
  void RecusarNoEscritorio(const std::string& tabela, const std::string& coluna) {
    ComModulosDesconectados([&] {
      Executar(*escritorio, "create or alter exception E_RUIM 'linha recusada'");
      Executar(*escritorio, "create trigger T_RUIM for " + tabela + " before insert or update as begin if (new." +
                                coluna + " = 'RUIM') then exception E_RUIM; end");
    });
  }
  void AceitarNoEscritorio() {
    ComModulosDesconectados([&] { Executar(*escritorio, "drop trigger T_RUIM"); });
  }
  // Every column of every row, in key order.
  static Lista Tabela(Connection& c, const std::string& tabela, const std::string& ordem) {
    return Linhas(c, "select * from " + tabela + " order by " + ordem);
  }
  std::vector<std::string> Titulos() const {
    std::vector<std::string> t;
    for (const auto& p : janela->progresso) t.push_back(p.titulo);
    return t;
  }
  bool TemTitulo(const std::string& titulo) const {
    for (const auto& p : janela->progresso)
      if (p.titulo == titulo) return true;
    return false;
  }

  const TDateTime d = CodificarData(2024, 3, 5);
};

}  // namespace quib::teste
