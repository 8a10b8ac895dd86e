#pragma once
// The application title "Quib 01". The window system shows it after the caption of the main
// window ("Atualizador de Dados — Quib 01"), as Qt does for every window once the title is set;
// message boxes, the password dialog and the small progress window keep their own caption alone.
class QWidget;

namespace quib {

void DefinirTituloDaAplicacao();
// Makes the native window of `janela` now, under its own caption only.
void CriarComLegendaPropria(QWidget* janela);

}  // namespace quib
