#pragma once
// The window's working commands, its menu's and page 0's "&Enviar movimento (Novo)", each wired
// to its core command body.
namespace quib {

class TFrmAtualDad;

void LigarComandos(TFrmAtualDad& janela);

}  // namespace quib
