// Progress and log texts of the import steps, and when a loop shows its position.
#include <algorithm>

#include "plataforma/janela.h"
#include "sync/cadastros/importacao_tabela.h"

namespace quib {

bool TExibicao::Mostrar(int linha, int total) const {
  if (cada < 0) return false;
  if (cada > 0) return (linha - 1) % cada == 0;
  // About a hundred updates per table; with fewer than 200 rows, every row.
  const int k = std::max(1, total / 100);
  return linha == 1 || linha % k == 0;
}

void MostrarAbrir(TDestinoAtualizacao pDestino, const std::string& titulo) {
  JanelaAtual().InicializarBarrasdePrograsso(true, TextoAcaoProgresso(pDestino, true) + titulo + " [ ABRIR ]", -1,
                                             100);
}

void MostrarPosicao(TDestinoAtualizacao pDestino, const std::string& titulo, int posicao, int total) {
  JanelaAtual().InicializarBarrasdePrograsso(true, TextoAcaoProgresso(pDestino, true) + titulo, posicao, total);
}

void OcultarContador() { JanelaAtual().InicializarBarrasdePrograsso(true, "", 0, 0); }

void RegistrarImportado(const std::string& titulo) { JanelaAtual().AddLog(TextoImportado(titulo), false); }

}  // namespace quib
