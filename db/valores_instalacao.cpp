/*
 * Holds the table of installation values and checks a registry key against it. ProblemasDaChave
 * walks the table in order. It reports each missing value whose requirement holds (Exigido) and
 * each present value that cannot be read with its declared type, then adds two checks on content.
 * ValorParaMostrar renders one value for display without ever exposing a secret one. The table is
 * built once and handed out by reference or pointer, so those stay valid for the process's life.
 */
#include "db/valores_instalacao.h"

#include "plataforma/texto.h"

namespace quib {
namespace {

// Short aliases that keep each table row on one line.
constexpr TipoDoValor T = TipoDoValor::Texto;
constexpr TipoDoValor D = TipoDoValor::Dword;
constexpr Exigencia Op = Exigencia::Opcional;
constexpr Exigencia Sem = Exigencia::Sempre;

// Whether a missing value is a problem, given the rest of the key. UmBanco values are needed
// unless USA_VARIOS_BANCOS exists and reads true. ComBalanca values are needed whenever
// POSSUI_BALANCA exists, whatever it holds.
bool Exigido(const RegistroVarMEL& r, const ValorDaInstalacao& v) {
  switch (v.exigencia) {
    case Exigencia::Sempre: return true;
    case Exigencia::UmBanco:
      // An unreadable USA_VARIOS_BANCOS makes the value required.
      try {
        return !(r.ValorExiste("USA_VARIOS_BANCOS") && r.LerBooleano("USA_VARIOS_BANCOS"));
      } catch (const ErroRegistro&) {
        return true;  // named as a problem of its own
      }
    case Exigencia::ComBalanca: return r.ValorExiste("POSSUI_BALANCA");
    case Exigencia::Opcional: return false;
  }
  return false;
}

// Also the type word of the "falta o valor" message.
const char* NomeDoTipo(TipoDoValor t) { return t == TipoDoValor::Texto ? "texto" : "dword"; }

}  // namespace

// A function-local static, built on the first call and never changed; its row order is the order
// of the problems and of display.
const std::vector<ValorDaInstalacao>& ValoresDaInstalacao() {
  static const std::vector<ValorDaInstalacao> tabela = {
      {"LOJA", T, Sem, false, "código da loja (2 caracteres)"},
      {"UsaBancoOffLine", D, Sem, false, "1: o banco da loja é off-line (exigido)"},
      {"LJ_CODCLI", D, Op, false, "1: códigos de cliente com a loja"},
      {"USER", T, Op, false, "usuário dos bancos (SYSDBA quando vazio)"},
      {"CNH", T, Op, true, "senha dos bancos, guardada embaralhada"},
      {"DbPorta", T, Op, false, "porta dos bancos (3050 quando vazia)"},
      {"USA_VARIOS_BANCOS", D, Sem, false, "1: o banco da loja fica no servidor do escritório"},
      {"LETRABANCO", T, Op, false, "com USA_VARIOS_BANCOS: a letra do valor CAMINHO<letra>"},
      {"SERVIDOR", T, Op, false, "servidor do banco da loja (host ou host/porta)"},
      {"CAMINHO", T, Op, false, "pasta do banco da loja (VARMEL.GDB)"},
      {"LOCAL_SERVER", D, Exigencia::UmBanco, false, "0: o banco da loja em LOCALHOST"},
      {"SERVIDORLETRA", T, Op, false, "servidor do banco do escritório"},
      {"CAMINHOA", T, Op, false, "pasta do banco do escritório (VARMEL.GDB)"},
      {"LOCAL_SERVERLETRA", D, Sem, false, "0: o banco do escritório em LOCALHOST"},
      {"Caixa_Num", D, Sem, false, "número do caixa"},
      {"NFCe", D, Sem, false, ""},
      {"NFePrint_Drive", D, Sem, false, ""},
      {"NFePrint_DevicePorta", T, Op, false, ""},
      {"NFePrint_DeviceBaud", D, Sem, false, ""},
      {"NFePrint_PaginaDeCodigo", D, Sem, false, ""},
      {"NFCePrint_Windows", T, Op, false, ""},
      {"NFeGeral_TpDanfe", D, Sem, false, ""},
      {"NFeGeral_FormaEmis", D, Sem, false, ""},
      {"NFeGeral_Salvar", D, Sem, false, ""},
      {"NFeGeral_PathSalvar", T, Op, false, ""},
      {"NFeGeral_LogoMarca", T, Op, false, ""},
      {"NFeWebServ_TpAmb", D, Sem, false, ""},
      {"NFeWebServ_Visualizar", D, Sem, false, ""},
      {"NFeWebServ_AjustarAut", D, Sem, false, ""},
      {"NFeWebServ_Aguardar", D, Sem, false, ""},
      {"NFeWebServ_Tentativas", D, Sem, false, ""},
      {"NFeWebServ_Intervalo", D, Sem, false, ""},
      {"ProxyHost", T, Op, false, ""},
      {"ProxyPorta", T, Op, false, ""},
      {"ProxyUser", T, Op, false, ""},
      {"ProxySenha", T, Op, true, ""},
      {"POSSUI_BALANCA", D, Op, false, ""},
      {"BalancaModelo", D, Exigencia::ComBalanca, false, ""},
      {"BalancaPorta", T, Op, false, ""},
      {"BalancaBaud", D, Exigencia::ComBalanca, false, ""},
      {"BalancaData", D, Exigencia::ComBalanca, false, ""},
      {"BalancaParity", D, Exigencia::ComBalanca, false, ""},
      {"BalancaStop", D, Exigencia::ComBalanca, false, ""},
      {"BalancaHandShake", D, Exigencia::ComBalanca, false, ""},
      {"BalancaTimeOut", D, Exigencia::ComBalanca, false, ""},
      {"BalancaMonitorar", D, Exigencia::ComBalanca, false, ""},
      {"SAT", D, Sem, false, ""},
      {"SAT_Modelo", D, Sem, false, ""},
      {"SAT_CodAtivacao", T, Op, true, ""},
      {"SAT_NomeDLL", T, Op, false, ""},
      {"SAT_UTF8", D, Sem, false, ""},
      {"SAT_PagCod", D, Sem, false, ""},
      {"SAT_SwHAssinatura", T, Op, false, ""},
      {"Quib01_TempoConexao", D, Op, false, "segundos para conectar (15)"},
      {"Quib01_TempoMaximoResposta", D, Op, false, "segundos de espera por uma resposta do banco (120)"},
      {"Quib01_SenhaDeslocamento", D, Op, false, "deslocamento do embaralhamento de CNH (0)"},
      {"Quib01_SenhaReservada", T, Op, true, "regra de senha"},
      {"Quib01_SenhaSubstituta", T, Op, true, "regra de senha"},
      {"Quib01_SenhaSufixo", T, Op, true, "regra de senha: o sufixo somado à senha"},
      {"Quib01_SenhaFechar", T, Op, true, "senha para fechar a janela"},
      {"AtualizacaoUrl", T, Op, false, "endereço do manifesto de atualização"},
      {"AtualizacaoTamanhoMaximoMB", D, Op, false, "tamanho máximo do pacote de atualização (64)"},
  };
  return tabela;
}

// Linear search that compares lowercase forms; nullptr when the name is not in the table.
const ValorDaInstalacao* ProcurarValorDaInstalacao(const std::string& nome) {
  for (const auto& v : ValoresDaInstalacao())
    if (Minusculas(v.nome) == Minusculas(nome)) return &v;
  return nullptr;
}

// At most one message per table row, in table order, then the content checks.
std::vector<std::string> ProblemasDaChave(const RegistroVarMEL& r) {
  std::vector<std::string> problemas;
  for (const auto& v : ValoresDaInstalacao()) {
    const std::string tipo = NomeDoTipo(v.tipo);
    try {
      if (!r.ValorExiste(v.nome)) {
        if (Exigido(r, v)) problemas.push_back("falta o valor '" + std::string(v.nome) + "' (" + tipo + ")");
      } else if (v.tipo == TipoDoValor::Texto) {
        // The value read is discarded: the read is made only to see whether it throws.
        r.LerTexto(v.nome);
      } else {
        r.LerInteiro(v.nome);
      }
    } catch (const ErroRegistro&) {
      // Any ErroRegistro while checking the row, from the existence test or from the typed read,
      // is reported as the wrong type.
      problemas.push_back("o valor '" + std::string(v.nome) + "' não é " + (v.tipo == T ? "um texto" : "um dword"));
    }
  }
  // An ErroRegistro here ends this block without a message of its own.
  try {
    // A LOJA of blanks only counts as empty.
    if (Aparar(r.LerTexto("LOJA")).empty() && r.ValorExiste("LOJA")) problemas.push_back("o valor 'LOJA' está vazio");
    if (r.ValorExiste("UsaBancoOffLine") && !r.LerBooleano("UsaBancoOffLine"))
      problemas.push_back("o valor 'UsaBancoOffLine' é 0 (o banco da loja precisa estar off-line)");
  } catch (const ErroRegistro&) {
  }
  return problemas;
}

// Absence is tested before secrecy, so a missing secret shows "(ausente)" and a present one shows
// "***" without being read. A value of the wrong type shows the type expected instead of throwing.
std::string ValorParaMostrar(const RegistroVarMEL& r, const ValorDaInstalacao& v) {
  if (!r.ValorExiste(v.nome)) return "(ausente)";
  if (v.secreto) return "***";
  try {
    return v.tipo == TipoDoValor::Texto ? r.LerTexto(v.nome) : std::to_string(r.LerInteiro(v.nome));
  } catch (const ErroRegistro&) {
    return v.tipo == TipoDoValor::Texto ? "(não é um texto)" : "(não é um dword)";
  }
}

}  // namespace quib
