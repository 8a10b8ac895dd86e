// Page 1 "ReceberCadastros": the receive options and the receive commands.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "app/paginas.h"

namespace quib {
namespace {

// In the driver's order of options; the product grid box exists but is never shown.
const CaixaDaPagina kOpcoes[] = {
    {"cbImportarCad_UfCidade", "Cad. UF e Cidade", &Controles::cbImportarCad_UfCidade},
    {"cbImportarParam01", "Parametro inicial", &Controles::cbImportarParam01},
    {"cbImportarLoja01", "Loja", &Controles::cbImportarLoja01},
    {"cbImportarPlanoConta", "Plano de contas", &Controles::cbImportarPlanoConta},
    {"cbImportarArea01", "Area", &Controles::cbImportarArea01},
    {"cbImportarCond01", "Condições de Pagto", &Controles::cbImportarCond01},
    {"cbImportarTipoDoc", "Tipos de documento", &Controles::cbImportarTipoDoc},
    {"cbImportarUsuario", "Usuario", &Controles::cbImportarUsuario},
    {"cbImportarVend01", "Cadastro de vendedor", &Controles::cbImportarVend01},
    {"cbImportarClie01", "Cadastro de cliente", &Controles::cbImportarClie01},
    {"cbImportarForn01", "Cadastro de fornecedor", &Controles::cbImportarForn01},
    {"cbImportarProd01", "Cadastro de produto", &Controles::cbImportarProd01},
    {"cbImportarDev01ApagarCodBarras", "Apagar Cod.Barras inexistente no servidor",
     &Controles::cbImportarDev01ApagarCodBarras},
    {"cbImportarClie01Promo", "Cadastro de promoção por campanha  / Feed Back",
     &Controles::cbImportarClie01Promo},
};
const CaixaDaPagina kSoDeHoje = {"cbImportarSoDeHoje", "Importar somente cadastros realizados hoje",
                                 &Controles::cbImportarSoDeHoje};
const CaixaDaPagina kGrade = {"cbImportarQtda01", "Grade de Produto", &Controles::cbImportarQtda01};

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
  const int linhas = (std::size(kOpcoes) + 1) / 2;
  for (size_t i = 0; i < std::size(kOpcoes); ++i)
    grade->addWidget(NovaCaixa(m, kOpcoes[i], grupo), i % linhas, i / linhas);
  NovaCaixa(m, kGrade, grupo)->hide();
  corpo->addWidget(grupo);
  corpo->addStretch();
  coluna->addLayout(corpo, 1);
  return pagina;
}

}  // namespace quib
