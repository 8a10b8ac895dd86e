#pragma once
// The installation settings: the installation key's values, read once at start-up. Within this
// program only the store code, its number and the off-line flag are used afterwards; the others
// must be present all the same (a missing number or flag stops the reading).
#include <string>

#include "db/segredos.h"
#include "db/utilitarios.h"

namespace quib {

struct ConfiguracaoInstalacao {
  std::string Loja;    // LOJA as written (02 stays 02)
  int LojaNumero = 0;  // its whole-number value, 0 when it is not one

  std::string Usuario;
  Segredo Senha;
  std::string Porta;
  bool UsaBancoOffLine = false;
  bool UsaVariosBancos = false;
  int LocalServidorLetra = 0;
  std::string ServidorLetra, CaminhoA;
  std::string CaminhoLoja;  // multi-database mode: CAMINHO + LETRABANCO
  ListaTextos Servidores;   // multi-database mode: the office server, trimmed
  int LocalServidor = 0;    // single-database mode
  int CaixaNum = 0;

  bool NFCe = false;
  int NFePrint_Drive = 0;
  std::string NFePrint_DevicePorta;
  int NFePrint_DeviceBaud = 0, NFePrint_PaginaDeCodigo = 0;
  std::string NFCePrint_Windows;
  int NFeGeral_TpDanfe = 0, NFeGeral_FormaEmis = 0;
  bool NFeGeral_Salvar = false;
  std::string NFeGeral_PathSalvar, NFeGeral_PathSalvarMDFe, NFeGeral_LogoMarca;
  int NFeWebServ_TpAmb = 0;
  bool NFeWebServ_Visualizar = false, NFeWebServ_AjustarAut = false;
  int NFeWebServ_Aguardar = 0, NFeWebServ_Tentativas = 0, NFeWebServ_Intervalo = 0;
  std::string ProxyHost, ProxyPorta, ProxyUser;
  Segredo ProxySenha;
  bool PossuiBalanca = false;  // false when POSSUI_BALANCA does not exist
  int BalancaModelo = 0;
  std::string BalancaPorta;
  int BalancaBaud = 0, BalancaData = 0, BalancaParity = 0, BalancaStop = 0, BalancaHandShake = 0,
      BalancaTimeOut = 0;
  bool BalancaMonitorar = false;
  bool SAT = false;
  int SAT_Modelo = 0;
  Segredo SAT_CodAtivacao;
  std::string SAT_NomeDLL;
  bool SAT_UTF8 = false;
  int SAT_PagCod = 0;
  std::string SAT_SwHAssinatura;
};

// Reads the settings once; later calls answer true without reading. A missing key or an empty
// store code: the message, the application is asked to end, and Abortar. A number or flag that
// must exist and does not: ErroRegistro naming it, and the settings stay unread.
bool CarregarConfiguracaoInstalacao();
bool ConfiguracaoInstalacaoLida();
const ConfiguracaoInstalacao& ConfiguracaoAtual();
void EsquecerConfiguracaoInstalacao();  // the next call reads again

}  // namespace quib
