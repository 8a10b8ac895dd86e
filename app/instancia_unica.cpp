#include "app/instancia_unica.h"

#include <exception>

#include "db/banco_da_loja.h"
#include "plataforma/registro.h"

namespace quib {

IdentidadeDaLoja IdentidadeDaInstalacao() {
  IdentidadeDaLoja identidade;
  try {
    RegistroVarMEL registro;
    if (!registro.AbrirChave()) return identidade;
    identidade.loja = registro.LerTexto("LOJA");
    const BancoDaLoja banco = LocalDoBancoDaLoja(registro);
    identidade.servidor = banco.servidor;
    identidade.banco = banco.banco;
  } catch (const std::exception&) {
    // A bad value is the start-up's to report; the lock goes by what could be read.
  }
  return identidade;
}

InstanciaUnica::InstanciaUnica(std::string pasta) : pasta_(std::move(pasta)) {}

bool InstanciaUnica::Adquirir() { return trava_.Adquirida() || Adquirir(IdentidadeDaInstalacao()); }

bool InstanciaUnica::Adquirir(const IdentidadeDaLoja& loja) {
  if (trava_.Adquirida()) return true;
  caminho_ = pasta_ + "/" + TravaDaLoja::NomeDoArquivo(loja.loja, loja.servidor, loja.banco);
  outraCopia_ = false;
  switch (trava_.Adquirir(caminho_)) {
    case TravaDaLoja::Resultado::Adquirida:
      recusa_.clear();
      return true;
    case TravaDaLoja::Resultado::Ocupada: {
      const OcupanteDaTrava& outra = trava_.Ocupante();
      recusa_ = kMensagemOutraCopia;
      outraCopia_ = true;
      if (outra.pid > 0)
        recusa_ += " (em execução: pid " + std::to_string(outra.pid) + ", usuário " +
                   (outra.usuario.empty() ? "?" : outra.usuario) + ")";
      return false;
    }
    case TravaDaLoja::Resultado::Falhou:
      break;
  }
  // Without the lock this copy cannot know it is alone with the store: it does not start.
  recusa_ = "Não foi possível usar a trava de cópia única '" + caminho_ + "': " + trava_.Erro();
  return false;
}

}  // namespace quib
