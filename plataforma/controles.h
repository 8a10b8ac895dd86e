#pragma once
// The state of the main window's controls that the drivers read and write. The Qt window binds
// these to its widgets; the headless runner and the tests use the model alone.
#include <initializer_list>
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

struct CampoData {       // date picker, value as days since 30.12.1899
  double valor = 0.0;
  bool enabled = true;
};

struct Rotulo {          // label whose text the core writes
  std::string texto;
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
  // Resend panel: the date to release and its "Confimar"; the pending counts panel.
  CampoData edtMoviReenvioData;
  Comando btnMoviReevioConf, PnlExportDados_Dados;

  // Page 3: configuration.
  Caixa cbConfigReceberAtivado, cbConfigReceberCargaDiaIniPrg, cbConfigEnviarAtivado,
      cbConfigEnviarMovIniPrg;
  CampoHora edtConfigEnviarPedi01_TpG, edtConfigEnviarPedi01_Tp1, edtConfigEnviarPedi01_Tp3,
      edtConfigEnviarPedi01_Tp5, edtConfigEnviarPaga01DespLoja, edtConfigEnviarPaga01Deposito,
      edtConfigEnviarVales, edtConfigEnviarCheq01, edtConfigEnviarClie01Circula;

  // Header commands shared by the pages.
  Comando BtnVoltar, BtnMinimizarParaBandeija;
  Comando SpeedButton5;  // "&Sair" of page 0

  // Below the pages: the progress panel and the countdown labels of the status panel.
  Comando PnlProgressBar;
  Rotulo LblTimerEnviarPedi01TpG, LblTimerEnviarPedi01Tp1, LblTimerEnviarPedi01Tp5,
      LblTimerEnviarPaga01DespLoja, LblTimerEnviarDeposito, LblTimerEnviarCheq01,
      LblTimerEnviarClie01Circula, LblTimerProd01Import, LblTimerUsuarioImport;

  // The state the window opens with (what the drivers see before anyone touches a control).
  static Controles DoLayout() {
    Controles c;
    for (Caixa* x : {&c.cbImportarSoDeHoje, &c.cbImportarProd01, &c.cbImportarClie01Promo,
                     &c.cbSicronizarRece01_ApenasDeFuncionarios, &c.cbSincronizarSoDeHoje,
                     &c.cbMovimentoExportarAll, &c.cbMovimentoImportarAll})
      x->checked = true;
    for (Caixa* x : {&c.cbSicronizarPedi01_Tp2, &c.cbSicronizarPedi01_Tp3, &c.cbSicronizarPedi01_Tp6,
                     &c.cbSicronizarRece01, &c.cbSicronizarPaga01, &c.cbSicronizarVales})
      x->enabled = false;
    for (CampoHora* x : {&c.edtConfigEnviarPedi01_TpG, &c.edtConfigEnviarPedi01_Tp1,
                         &c.edtConfigEnviarPedi01_Tp3, &c.edtConfigEnviarPedi01_Tp5,
                         &c.edtConfigEnviarPaga01DespLoja, &c.edtConfigEnviarPaga01Deposito,
                         &c.edtConfigEnviarVales, &c.edtConfigEnviarCheq01,
                         &c.edtConfigEnviarClie01Circula})
      x->valor = 1.0 / 24;  // 01:00:00
    c.PnlProgressBar.visible = false;
    c.PnlExportDados_Dados.visible = false;
    return c;
  }
};

}  // namespace quib
