// Page 1 "ReceberCadastros": the receive options and the receive commands.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "app/paginas.h"
#include "sync/cadastros/catalogo_cadastros.h"

namespace quib {
namespace {

// The only box outside the catalogue group. NovaCaixa binds it to Controles::cbImportarSoDeHoje,
// and it sits above the "Cadastros" group.
const CaixaDaPagina kSoDeHoje = {"cbImportarSoDeHoje", "Importar somente cadastros realizados hoje",
                                 &Controles::cbImportarSoDeHoje};

}  // namespace

QWidget* CriarPaginaReceber(Montagem& m, QWidget* pai) {
  auto* pagina = new QWidget(pai);
  pagina->setObjectName("ReceberCadastros");
  auto* coluna = new QVBoxLayout(pagina);
  coluna->setContentsMargins(0, 0, 0, 0);
  coluna->addWidget(NovoCabecalho(m, "PnlCabecalhoReceber",
                                  {{"BtnVoltar", "&Voltar", &Controles::BtnVoltar},
                                   {"BtnReceberCadastros", "&Receber cadastos", &Controles::BtnReceberCadastros},
                                   {"BtnReceberCargaTotal", "Carga total", &Controles::BtnReceberCargaTotal},
                                   {"BtnReceberCargaInicioDoDia", "Carga do inicio do dia",
                                    &Controles::BtnReceberCargaInicioDoDia},
                                   {nullptr, nullptr}},
                                  pagina));

  auto* corpo = new QVBoxLayout();
  corpo->setContentsMargins(12, 8, 12, 8);
  corpo->addWidget(NovaCaixa(m, kSoDeHoje, pagina));
  auto* grupo = new QGroupBox("Cadastros", pagina);
  grupo->setObjectName("GrpImportarCadastros");
  auto* grade = new QGridLayout(grupo);
  // The catalogue's boxes in two columns; a box that is never shown still holds its option.
  int visiveis = 0;
  // Counts the visible entries first, because the number of rows depends on that total and not on
  // the catalogue's full size.
  for (const auto& t : CadastrosReceber()) visiveis += t.visivel;
  // Rounds up, so the first column takes the odd box: 5 visible gives 3 rows, with boxes 0–2 in
  // column 0 and 3–4 in column 1. With none visible, linhas is 0, but the i % linhas line is then
  // never reached.
  const int linhas = (visiveis + 1) / 2;
  int i = 0;
  for (const auto& t : CadastrosReceber()) {
    // A box is made and bound for every entry, hidden or not, so a hidden option still carries its
    // value in Controles.
    QCheckBox* caixa = NovaCaixa(m, {t.nomeCaixa, t.legenda, t.caixa}, grupo);
    if (!t.visivel) {
      caixa->hide();
      continue;
    }
    // i counts only visible boxes, so hidden ones leave no gap in the grid. With 5 visible and 3
    // rows, i = 4 lands at row 1, column 1.
    grade->addWidget(caixa, i % linhas, i / linhas);
    ++i;
  }
  corpo->addWidget(grupo);
  // The stretch keeps the option box and the group at the top of the page.
  corpo->addStretch();
  coluna->addLayout(corpo, 1);
  return pagina;
}

}  // namespace quib
