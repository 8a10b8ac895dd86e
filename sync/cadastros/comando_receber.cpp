/*
 * Turns the receive command's arguments into receive options and runs a receive with them.
 * LerOpcoesReceber starts from the boxes as the page opens them, with only-recent records on, then
 * applies each flag in order. ComandoReceber checks the store code and the office link, reloads
 * the store list, and takes the date from the server clock when none was given. It then calls
 * ReceberCadastros and returns 0 on success; every failure, and any exception, gives 1.
 */
#include "sync/cadastros/comando_receber.h"

#include "db/bibliotecaDB.h"
#include "db/enlace_escritorio.h"
#include "db/loja_atual.h"
#include "db/modulos.h"
#include "plataforma/abortar.h"
#include "plataforma/janela.h"
#include "sync/cadastros/catalogo_cadastros.h"

namespace quib {

namespace {

// What is wrong with the list; empty when every item names a table.
std::string LerCadastros(const std::string& lista, TOpcoesRecebimento& opcoes) {
  // The list is split on commas, and each item is trimmed and matched to a table name without
  // regard to case. For example, "clie01, Vend01" sets Clie01 and Vend01, while "clie01,,vend01"
  // or a trailing comma is an error. Options set before an error stay set.
  size_t inicio = 0;
  while (true) {
    const size_t fim = lista.find(',', inicio);
    const std::string item = Aparar(lista.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
    if (item.empty()) return "item vazio na lista de cadastros: " + lista;
    const TCadastroReceber* achado = nullptr;
    for (const auto& c : CadastrosReceber())
      if (IguaisSemCaixa(item, c.nome)) achado = &c;
    if (!achado) return "cadastro desconhecido: " + item;
    opcoes.*(achado->opcao) = true;
    if (fim == std::string::npos) return "";
    inicio = fim + 1;
  }
}

}  // namespace

std::string LerOpcoesReceber(const std::vector<std::string>& args, OpcoesReceber& lidas) {
  TOpcoesRecebimento& opcoes = lidas.cadastros;
  std::optional<TDateTime>& data = lidas.data;
  // The boxes the receive page opens with, until a list says otherwise.
  OpcoesDasCaixas(Controles::DoLayout(), opcoes);
  opcoes.SoDeHoje = true;
  bool lista = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool temValor = i + 1 < args.size();
    if (arg == "--todos-os-registros") {
      opcoes.SoDeHoje = false;
    } else if (arg == "--data" && temValor) {
      try {
        // ++i consumes the value, so the error names the value, not the flag.
        data = LerDataDoOperador(args[++i]);
      } catch (const ErroConversao&) {
        return "data inválida: " + args[i];
      }
    } else if (arg == "--cadastros" && temValor) {
      // The first list clears every option taken from the boxes, so only the listed tables run.
      // Later lists add to it: "--cadastros clie01 --cadastros forn01" takes both.
      if (!lista) {
        for (const auto& c : CadastrosReceber()) opcoes.*(c.opcao) = false;
        lista = true;
      }
      if (std::string erro = LerCadastros(args[++i], opcoes); !erro.empty()) return erro;
    } else {
      // A --data or --cadastros given as the last argument lacks its value; anything else is
      // unknown.
      return temValor || (arg != "--data" && arg != "--cadastros") ? "opção desconhecida: " + arg
                                                                  : "falta o valor de " + arg;
    }
  }
  // An empty answer means every argument was read.
  return "";
}

int ComandoReceber(OpcoesReceber lidas) {
  TOpcoesRecebimento& opcoes = lidas.cadastros;
  std::optional<TDateTime>& data = lidas.data;
  try {
    if (CodigoLoja().empty()) {
      JanelaAtual().AddLog("Código da loja (LOJA) não definido: nada foi recebido", true);
      return 1;
    }
    if (!EscritorioAcessivel(TTentativa::Manual)) return 1;  // reported by the office's link record
    DmLoja().Loja01_RetornaLista();  // the grid's stock columns follow the store list
    if (!data) {
      if (!HoraDoServidor(DmLoja().FDConnection1)) return 1;  // the message is already shown
      // Only the date part of the server clock is kept.
      data = DataSemHora(DataHoraServidor);
    }
    opcoes.Data = *data;
    return ReceberCadastros(opcoes) ? 0 : 1;
  } catch (const Abortar&) {
    return 1;
  } catch (const std::exception& e) {
    JanelaAtual().AddLog(e.what(), true);
    return 1;
  }
}

}  // namespace quib
