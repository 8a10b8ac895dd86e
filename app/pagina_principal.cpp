// Page 0 "Principal": the log.
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/paginas.h"

namespace quib {

// Builds page 0 as three stacked rows with no margins or spacing: the header strip, the one-line
// status label and the log. Everything is parented to pai, so Qt deletes the page along with it.
QWidget* CriarPaginaPrincipal(Montagem& m, QWidget* pai) {
  auto* pagina = new QWidget(pai);
  pagina->setObjectName("Principal");
  auto* coluna = new QVBoxLayout(pagina);
  coluna->setContentsMargins(0, 0, 0, 0);
  coluna->setSpacing(0);
  // The {nullptr, nullptr} entry is a stretch, which pushes Minimizar and Sair to the right edge.
  // Only those two entries name a Controles member; the others keep the default nullptr.
  coluna->addWidget(NovoCabecalho(m, "PnlCabecalhoPrincipal",
                                  {{"SpeedButton10", "Configuração"},
                                   {"SpeedButton2", "&Receber cadastos"},
                                   {"SpeedButton3", "&Enviar movimento (Novo)"},
                                   {nullptr, nullptr},
                                   {"BtnMinimizarParaBandeija", "Minimizar", &Controles::BtnMinimizarParaBandeija},
                                   {"SpeedButton5", "&Sair", &Controles::SpeedButton5}},
                                  pagina));

  // The store's state in one line: "Em dia — último envio 14:32", or what is wrong since when.
  auto* estado = new QLabel(pagina);
  estado->setObjectName("LblEstado");
  estado->setWordWrap(true);
  estado->setContentsMargins(4, 2, 4, 2);
  coluna->addWidget(estado);

  auto* memo1 = new QPlainTextEdit(pagina);
  memo1->setObjectName("Memo1");
  memo1->setReadOnly(true);
  memo1->setFont(FonteFixa());
  memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Stretch factor 1 gives the log all the height that the header and the status label leave over.
  coluna->addWidget(memo1, 1);
  return pagina;
}

}  // namespace quib
