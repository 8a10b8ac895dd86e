/*
 * Loads the installation settings from the registry key once into a file-level copy guarded by
 * gLida. Leitor wraps the open key so each field takes one call, and LerBanco and
 * LerFiscalEPerifericos fill their groups after the store code has been checked. The result is
 * assigned only after every read has returned, so a throw part-way leaves gConfiguracao and gLida
 * as they were. EsquecerConfiguracaoInstalacao resets both so the next load reads again.
 */
#include "db/configuracao_instalacao.h"

#include "db/modulos.h"
#include "plataforma/abortar.h"
#include "plataforma/aplicacao.h"
#include "plataforma/mensagens.h"
#include "plataforma/registro.h"

namespace quib {
namespace {

ConfiguracaoInstalacao gConfiguracao;
// Set only after a full read; later loads return at once.
bool gLida = false;

// Texts absent read as empty; numbers and flags must exist.
struct Leitor {
  const RegistroVarMEL& r;
  void Texto(const char* nome, std::string& destino) const { destino = r.LerTexto(nome); }
  // The password-type fields take the text wrapped in Segredo.
  void Texto(const char* nome, Segredo& destino) const { destino = Segredo(r.LerTexto(nome)); }
  void Numero(const char* nome, int& destino) const { destino = r.LerInteiro(nome); }
  void Flag(const char* nome, bool& destino) const { destino = r.LerBooleano(nome); }
};

void LerBanco(const Leitor& l, ConfiguracaoInstalacao& c) {
  l.Texto("USER", c.Usuario);
  if (c.Usuario.empty()) c.Usuario = "SYSDBA";
  c.Senha = SenhaDoBanco(l.r.LerTexto("CNH"), LerRegraSenha(l.r));
  l.Texto("DbPorta", c.Porta);
  if (c.Porta.empty()) c.Porta = "3050";
  l.Flag("UsaBancoOffLine", c.UsaBancoOffLine);
  l.Flag("USA_VARIOS_BANCOS", c.UsaVariosBancos);
  l.Numero("LOCAL_SERVERLETRA", c.LocalServidorLetra);
  l.Texto("SERVIDORLETRA", c.ServidorLetra);
  // A local flag of 0 or an empty server both give LOCALHOST. Example: LOCAL_SERVERLETRA=0 with
  // SERVIDORLETRA "srv" still gives LOCALHOST.
  if (c.LocalServidorLetra == 0 || c.ServidorLetra.empty()) c.ServidorLetra = "LOCALHOST";
  l.Texto("CaminhoA", c.CaminhoA);
  if (c.UsaVariosBancos) {
    // The value name is built from LETRABANCO; for example, LETRABANCO "B" reads CAMINHOB.
    c.CaminhoLoja = l.r.LerTexto("CAMINHO" + l.r.LerTexto("LETRABANCO"));
    AdicionarTexto(c.Servidores, Aparar(c.ServidorLetra));
  } else {
    // LOCAL_SERVER is read, and so must exist, only in single-database mode.
    l.Numero("LOCAL_SERVER", c.LocalServidor);
  }
}

void LerFiscalEPerifericos(const Leitor& l, ConfiguracaoInstalacao& c) {
  l.Flag("NFCe", c.NFCe);
  l.Numero("NFePrint_Drive", c.NFePrint_Drive);
  l.Texto("NFePrint_DevicePorta", c.NFePrint_DevicePorta);
  // AUTO is matched in any letter case.
  if (IguaisSemCaixa(c.NFePrint_DevicePorta, "AUTO")) c.NFePrint_DevicePorta = "USB:DARUMA";
  l.Numero("NFePrint_DeviceBaud", c.NFePrint_DeviceBaud);
  l.Numero("NFePrint_PaginaDeCodigo", c.NFePrint_PaginaDeCodigo);
  l.Texto("NFCePrint_Windows", c.NFCePrint_Windows);
  l.Numero("NFeGeral_TpDanfe", c.NFeGeral_TpDanfe);
  l.Numero("NFeGeral_FormaEmis", c.NFeGeral_FormaEmis);
  l.Flag("NFeGeral_Salvar", c.NFeGeral_Salvar);
  l.Texto("NFeGeral_PathSalvar", c.NFeGeral_PathSalvar);
  c.NFeGeral_PathSalvar = Aparar(c.NFeGeral_PathSalvar);
  // Built from the already trimmed path; an empty path gives "\MDFe".
  c.NFeGeral_PathSalvarMDFe = Aparar(c.NFeGeral_PathSalvar + "\\MDFe");
  l.Texto("NFeGeral_LogoMarca", c.NFeGeral_LogoMarca);
  l.Numero("NFeWebServ_TpAmb", c.NFeWebServ_TpAmb);
  l.Flag("NFeWebServ_Visualizar", c.NFeWebServ_Visualizar);
  l.Flag("NFeWebServ_AjustarAut", c.NFeWebServ_AjustarAut);
  l.Numero("NFeWebServ_Aguardar", c.NFeWebServ_Aguardar);
  l.Numero("NFeWebServ_Tentativas", c.NFeWebServ_Tentativas);
  l.Numero("NFeWebServ_Intervalo", c.NFeWebServ_Intervalo);
  l.Texto("ProxyHost", c.ProxyHost);
  l.Texto("ProxyPorta", c.ProxyPorta);
  l.Texto("ProxyUser", c.ProxyUser);
  l.Texto("ProxySenha", c.ProxySenha);
  // The existence check comes first, so an absent POSSUI_BALANCA means no scale instead of a
  // failed flag read. The flag's own value then decides, and the scale values must exist only when
  // it is read.
  c.PossuiBalanca = l.r.ValorExiste("POSSUI_BALANCA");
  if (c.PossuiBalanca) {
    l.Flag("POSSUI_BALANCA", c.PossuiBalanca);
    l.Numero("BalancaModelo", c.BalancaModelo);
    l.Texto("BalancaPorta", c.BalancaPorta);
    l.Numero("BalancaBaud", c.BalancaBaud);
    l.Numero("BalancaData", c.BalancaData);
    l.Numero("BalancaParity", c.BalancaParity);
    l.Numero("BalancaStop", c.BalancaStop);
    l.Numero("BalancaHandShake", c.BalancaHandShake);
    l.Numero("BalancaTimeOut", c.BalancaTimeOut);
    l.Flag("BalancaMonitorar", c.BalancaMonitorar);
  }
  l.Flag("SAT", c.SAT);
  l.Numero("SAT_Modelo", c.SAT_Modelo);
  l.Texto("SAT_CodAtivacao", c.SAT_CodAtivacao);
  l.Texto("SAT_NomeDLL", c.SAT_NomeDLL);
  l.Flag("SAT_UTF8", c.SAT_UTF8);
  l.Numero("SAT_PagCod", c.SAT_PagCod);
  l.Texto("SAT_SwHAssinatura", c.SAT_SwHAssinatura);
}

// Asks the application to end, then throws Abortar so the load stops here; it never returns.
[[noreturn]] void Encerrar() {
  SolicitarEncerramento();
  throw Abortar();
}

}  // namespace

bool CarregarConfiguracaoInstalacao() {
  if (gLida) return true;
  RegistroVarMEL registro;  // released on every way out
  if (!registro.AbrirChave()) {
    MensagemErro("Erro de inicialização do Banco de Dados. Execute o VarMEL Config");
    Encerrar();
  }
  const Leitor leitor{registro};
  ConfiguracaoInstalacao c;
  leitor.Texto("LOJA", c.Loja);
  // LojaNumero is 0 when LOJA is not a whole number; "02" gives 2 while Loja stays "02".
  if (!TextoEhInteiro(c.Loja, c.LojaNumero)) c.LojaNumero = 0;
  // The emptiness test runs on trimmed text, so a LOJA of only blanks also stops the program.
  if (Aparar(c.Loja).empty()) {
    MensagemInformacao("Loja não atribuida - Execute o VarmelConfig");
    Encerrar();
  }
  LerBanco(leitor, c);
  leitor.Numero("Caixa_Num", c.CaixaNum);
  LerFiscalEPerifericos(leitor, c);
  // The copy is published only here, after every group has been read.
  gConfiguracao = std::move(c);
  gLida = true;
  return true;
}

bool ConfiguracaoInstalacaoLida() { return gLida; }
const ConfiguracaoInstalacao& ConfiguracaoAtual() { return gConfiguracao; }

void EsquecerConfiguracaoInstalacao() {
  gConfiguracao = ConfiguracaoInstalacao();
  gLida = false;
}

}  // namespace quib
