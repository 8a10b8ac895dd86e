#pragma once
// The state of the main window's controls that the drivers read and write. The Qt window binds
// these to its widgets; the headless runner and the tests use the model alone.
#include <string>

namespace quib {

struct Caixa {           // check box
  bool checked = false;
  bool enabled = true;
};

struct Comando {         // button or menu command
  bool enabled = true;
  bool visible = true;
};

struct CampoHora {       // time picker (hh:mm:ss), value as a fraction of a day
  double valor = 0.0;
  bool enabled = true;
};

struct Controles {
  // Page 1: receive master data.
  Caixa cbImportarCad_UfCidade, cbImportarParam01, cbImportarLoja01, cbImportarUsuario,
      cbImportarPlanoConta, cbImportarArea01, cbImportarCond01, cbImportarTipoDoc, cbImportarVend01,
      cbImportarClie01, cbImportarClie01Promo, cbImportarForn01, cbImportarProd01, cbImportarQtda01,
      cbImportarDev01ApagarCodBarras, cbImportarSoDeHoje;
  Comando BtnReceberCadastros, BtnReceberCargaTotal, BtnReceberCargaInicioDoDia;

  // Page 2: movements.
  Caixa cbSicronizarPedi01_Tp1, cbSicronizarPedi01_Tp2, cbSicronizarPedi01_Tp3,
      cbSicronizarPedi01_Tp5, cbSicronizarPedi01_Tp6, cbSicronizarPedi01_TpG, cbSicronizarRece01,
      cbSicronizarRece01_ApenasDeFuncionarios, cbSicronizarPaga01, cbSicronizarPaga01DespLoja,
      cbSicronizarPaga01Deposito, cbSicronizarVales, cbSicronizarCheq01, cbSicronizarClie01Circula,
      cbSincronizarSoDeHoje, cbMovimentoExportarAll, cbMovimentoImportarAll;
  Comando BtnSincronizarMovimentosExportar, BtnSincronizarMovimentosExportarTodos,
      BtnSincronizarMovimentosImportar;

  // Page 3: configuration.
  Caixa cbConfigReceberAtivado, cbConfigReceberCargaDiaIniPrg, cbConfigEnviarAtivado,
      cbConfigEnviarMovIniPrg;
  CampoHora edtConfigEnviarPedi01_TpG, edtConfigEnviarPedi01_Tp1, edtConfigEnviarPedi01_Tp3,
      edtConfigEnviarPedi01_Tp5, edtConfigEnviarPaga01DespLoja, edtConfigEnviarPaga01Deposito,
      edtConfigEnviarVales, edtConfigEnviarCheq01, edtConfigEnviarClie01Circula;

  // Header commands shared by the pages.
  Comando BtnVoltar, BtnMinimizarParaBandeija;
};

}  // namespace quib
