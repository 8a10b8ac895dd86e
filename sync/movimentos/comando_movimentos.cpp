#include "sync/movimentos/comando_movimentos.h"

#include <optional>

#include "db/bibliotecaDB.h"
#include "db/loja_atual.h"
#include "db/modulos.h"
#include "plataforma/abortar.h"
#include "plataforma/janela.h"
#include "sync/movimentos/sincronizar_movimentos.h"

namespace quib {

namespace {

struct OpcoesMovimentos {
  std::optional<TDateTime> data;
  bool filtrarPorData = true;
  TTiposMovimento tipos{};
};

bool LerTipos(const std::string& lista, TTiposMovimento& tipos) {
  size_t inicio = 0;
  while (true) {
    const size_t fim = lista.find(',', inicio);
    const std::string item = Aparar(lista.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
    if (item.empty() || item.size() > 2 || item.find_first_not_of("0123456789") != std::string::npos) return false;
    const int tipo = std::stoi(item);
    if (tipo >= kQuantidadeTiposMovimento) return false;
    tipos[tipo] = true;
    if (fim == std::string::npos) return true;
    inicio = fim + 1;
  }
}

// What is wrong with the options; empty when they are right.
std::string LerOpcoes(const std::vector<std::string>& args, OpcoesMovimentos& opcoes) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool temValor = i + 1 < args.size();
    if (arg == "--todas-as-datas") {
      opcoes.filtrarPorData = false;
    } else if (arg == "--data" && temValor) {
      try {
        opcoes.data = LerData(args[++i]);
      } catch (const ErroConversao&) {
        return "data inválida: " + args[i];
      }
    } else if (arg == "--tipos" && temValor) {
      if (!LerTipos(args[++i], opcoes.tipos))
        return "tipos inválidos: " + args[i] + " (números de 0 a " + std::to_string(kQuantidadeTiposMovimento - 1) +
               " separados por vírgula)";
    } else {
      return temValor || (arg != "--data" && arg != "--tipos") ? "opção desconhecida: " + arg
                                                              : "falta o valor de " + arg;
    }
  }
  return "";
}

std::string NomeDoComando(TDestinoAtualizacao destino) {
  return destino == daLojaParaEcritorio ? "enviar" : "importar-movimentos";
}

}  // namespace

int ComandoMovimentos(TDestinoAtualizacao destino, const std::vector<std::string>& args) {
  OpcoesMovimentos opcoes;
  if (const std::string erro = LerOpcoes(args, opcoes); !erro.empty()) {
    JanelaAtual().MostrarErro(erro + "\nUso: quib01 " + NomeDoComando(destino) +
                              " [--data DD.MM.AAAA] [--todas-as-datas] [--tipos 0,1,13]");
    return 2;
  }
  try {
    if (CodigoLoja().empty()) {
      JanelaAtual().AddLog("Código da loja (LOJA) não definido: nada foi sincronizado", true);
      return 1;
    }
    if (!opcoes.data) {
      if (!HoraDoServidor(DmLoja().FDConnection1)) return 1;  // the message is already shown
      opcoes.data = DataSemHora(DataHoraServidor);
    }
    return SincronizarMovimentos(destino, opcoes.filtrarPorData, opcoes.tipos, *opcoes.data) ? 0 : 1;
  } catch (const Abortar&) {
    return 1;
  } catch (const std::exception& e) {
    JanelaAtual().AddLog(e.what(), true);
    return 1;
  }
}

}  // namespace quib
