// The store and office connections. Their parameters are worked out afresh from the installation
// key before every connect, so a change made by the installation tool counts at the next one.
#include <functional>

#include "db/banco_da_loja.h"
#include "db/enlace_escritorio.h"
#include "db/firebird/espera_conexao.h"
#include "db/modulos.h"
#include "db/segredos.h"
#include "plataforma/abortar.h"
#include "plataforma/aplicacao.h"
#include "plataforma/janela.h"
#include "plataforma/mensagens.h"
#include "plataforma/registro.h"

namespace quib {
namespace {

const char* const kChaveAusente = "Erro de inicialização do Banco de Dados. Execute o VarMEL Config";
const char* const kSemServidor =
    "ATENÇÃO NÃO EXISTE NENHUM SERVIDOR COM O BANCO DE DADOS DISPONÍVEL  VERIFIQUE A CONFIGURAÇÃO "
    "NO VARMELCONFIG OU SUA CONEXÃO DA INTERNET.";

// Where a database lives, as the installation key tells: server text, folder, and the local flag
// (0 sends the connection to LOCALHOST).
struct LocalDoBanco {
  std::string servidor, pasta;
  int local = 1;
};
using LerLocal = std::function<LocalDoBanco(const RegistroVarMEL&)>;

int InteiroOuPadrao(const RegistroVarMEL& registro, const std::string& nome, int padrao) {
  return registro.ValorExiste(nome) ? registro.LerInteiro(nome) : padrao;
}

// The office database, and the store database in multi-database mode, live on SERVIDORLETRA.
LocalDoBanco NoServidorLetra(const RegistroVarMEL& registro, const std::string& valorPasta) {
  return {registro.LerTexto("SERVIDORLETRA"), registro.LerTexto(valorPasta),
          InteiroOuPadrao(registro, "LOCAL_SERVERLETRA", 1)};
}

LocalDoBanco LocalDoEscritorio(const RegistroVarMEL& registro) { return NoServidorLetra(registro, "CAMINHOA"); }

// The store database's place without a word to the operator (the single-instance lock reads it too).
LocalDoBanco LocalDaLojaSemAviso(const RegistroVarMEL& registro) {
  if (registro.ValorExiste("USA_VARIOS_BANCOS") && registro.LerBooleano("USA_VARIOS_BANCOS"))
    return NoServidorLetra(registro, "CAMINHO" + registro.LerTexto("LETRABANCO"));
  LocalDoBanco local;
  local.pasta = registro.LerTexto("CAMINHO");
  local.servidor = registro.LerTexto("SERVIDOR");
  if (local.servidor.empty()) local.servidor = "LOCALHOST";
  local.local = InteiroOuPadrao(registro, "LOCAL_SERVER", 1);
  return local;
}

LocalDoBanco LocalDaLoja(const RegistroVarMEL& registro) {
  if (registro.ValorExiste("USA_VARIOS_BANCOS") && registro.LerBooleano("USA_VARIOS_BANCOS"))
    return LocalDaLojaSemAviso(registro);
  LocalDoBanco local = LocalDaLojaSemAviso(registro);
  if (Aparar(local.servidor).empty()) {
    // The connect still goes on with the blank server; the end takes effect in the message loop.
    MensagemInformacao(kSemServidor);
    SolicitarEncerramento();
  }
  return local;
}

// "/" after a server written host/port, and after a folder written the Unix way (a Linux server
// would not open "/srv/varmel\VARMEL.GDB"); otherwise the Windows separator. A folder with
// backslashes reaches the server unchanged: a Windows server opens it, a Linux one needs "/".
std::string CaminhoDoBanco(const std::string& servidor, const std::string& pasta) {
  bool pastaUnix = pasta.find('/') != std::string::npos && pasta.find('\\') == std::string::npos;
  bool barra = servidor.find('/') != std::string::npos || pastaUnix;
  return pasta + (barra ? "/" : "\\") + "VARMEL.GDB";
}

std::string ServidorDaConexao(const LocalDoBanco& local) { return local.local == 0 ? "LOCALHOST" : local.servidor; }

void ConfigurarConexao(Connection& conexao, const LerLocal& lerLocal) {
  RegistroVarMEL registro;  // released on every way out
  if (!registro.AbrirChave()) {
    MensagemInformacao(kChaveAusente);
    SolicitarEncerramento();
    throw Abortar();
  }
  std::string usuario = registro.LerTexto("USER");
  Segredo senha = SenhaDoBanco(registro.LerTexto("CNH"), LerRegraSenha(registro));
  conexao.User_Name = usuario.empty() ? "SYSDBA" : usuario;
  conexao.Password = senha.Revelar();

  // Optional bounds in seconds: connecting, and one call waiting for the server.
  auto segundos = [&registro](const char* nome, int padrao) {
    const int valor = InteiroOuPadrao(registro, nome, padrao);
    return valor > 0 ? valor : padrao;
  };
  conexao.ConnectTimeoutSeconds = segundos("Quib01_TempoConexao", 15);
  conexao.StallSeconds = segundos("Quib01_TempoMaximoResposta", 120);

  const LocalDoBanco local = lerLocal(registro);
  conexao.Server = ServidorDaConexao(local);
  conexao.Database = CaminhoDoBanco(conexao.Server, local.pasta);
  // The client would cut the text at the NUL and open another database: the key must be mended.
  for (const std::string* valor : {&conexao.Server, &conexao.Database, &conexao.User_Name}) {
    if (valor->find('\0') == std::string::npos) continue;
    std::string visivel;
    for (char c : *valor) visivel += c ? std::string(1, c) : std::string("\\0");
    MensagemInformacao("O registro traz um caractere nulo em \"" + visivel + "\". Execute o VarMEL Config");
    SolicitarEncerramento();
    throw Abortar();
  }
}

// Queries bound to the connection, the setup hook, and one connect at creation so that a bad
// installation shows at start-up. A connect error there goes to the exception event (the office's
// to its link record) and the module is still created. From then on a connect waits on a worker
// thread while the window handles its events.
void CriarModulo(Connection& conexao, std::unique_ptr<Query>& consulta, bool usarRegistro, bool conectarAoCriar,
                 std::function<void()> configurar, const std::function<void()>& conectar) {
  consulta = CriarQuery(conexao);
  if (usarRegistro) conexao.BeforeConnect = [configurar](Connection&) { configurar(); };
  fb::DefinirEsperaDeConexao([] { JanelaAtual().ProcessarMensagens(); });
  if (!conectarAoCriar) return;
  try {
    conectar();
    conexao.Close();
  } catch (const std::exception& e) {
    EventoDeExcecao(e);
  }
}

}  // namespace

TDmLoja::TDmLoja(bool usarRegistro, bool conectarAoCriar) {
  FDConnection1.Description = "loja";
  CriarModulo(FDConnection1, QryConsulta, usarRegistro, conectarAoCriar, [this] { FDConnection1BeforeConnect(); },
              [this] { FDConnection1.Open(); });
}

void TDmLoja::FDConnection1BeforeConnect() { ConfigurarConexao(FDConnection1, LocalDaLoja); }

bool TDmLoja::BancoLimpo() {
  struct Contagem {
    const char* sql;
    const char* mensagem;
  };
  static const Contagem kContagens[] = {
      {"select count(*) as qt from Param01",
       "Esse banco está faltando \"Parâmetros do Sistema\" e deverá ser cadastrados, verifique!"},
      {"select count(*) as qt from Param01_Modulo",
       "Esse banco está faltando \"Parâmetros do Sistema[Parâmetros]\" e deverá ser cadastrados, verifique!"},
  };
  for (const auto& contagem : kContagens) {
    AbrirSQL(*QryConsulta, contagem.sql, true);
    // A failed count leaves the query closed: the field lookup fails and goes to the caller.
    if (!(QryConsulta->FieldByName("Qt").AsInteger() > 0)) {
      MensagemInformacao(contagem.mensagem);
      return true;
    }
  }
  Loja01_RetornaLista();
  return false;
}

bool TDmLoja::Loja01_RetornaLista() {
  auto query = CriarQuery(FDConnection1);
  LojasCadastradas.clear();
  if (!AbrirSQL(*query, "select * from Loja01\r\norder by CodLoja", true)) return false;
  for (query->First(); !query->Eof(); query->Next())
    AdicionarTexto(LojasCadastradas, query->FieldByName("CodLoja").AsString());
  return true;
}

TDmEscritorio::TDmEscritorio(bool usarRegistro, bool conectarAoCriar) {
  FDConnection1.Description = "escritório";
  CriarModulo(FDConnection1, QryConsulta, usarRegistro, conectarAoCriar, [this] { FDConnection1BeforeConnect(); },
              [this] { EnlaceEscritorio().Conectar(FDConnection1, TTentativa::Manual); });
}

void TDmEscritorio::FDConnection1BeforeConnect() { ConfigurarConexao(FDConnection1, LocalDoEscritorio); }

BancoDaLoja LocalDoBancoDaLoja(const RegistroVarMEL& registro) {
  const LocalDoBanco local = LocalDaLojaSemAviso(registro);
  const std::string servidor = ServidorDaConexao(local);
  return {servidor, CaminhoDoBanco(servidor, local.pasta)};
}

}  // namespace quib
