/*
 * Reads and checks the store's values from the installation key, then runs the first start-up
 * steps in a fixed order. It clears the panels, verifies the store, publishes the store code and
 * client-code flag, sets up the SQL source texts, creates the data modules and resets the
 * reprocess flag. A failed check shows a message, requests the end and makes IniciarPrograma
 * return false before anything connects. A connection module whose connect throws is reported and
 * built again without connecting.
 */
#include "app/inicializacao.h"

#include "db/loja_atual.h"
#include "db/modulos.h"
#include "plataforma/mensagens.h"
#include "sync/cadastros/sql_origem.h"
#include "db/utilitarios.h"
#include "plataforma/aplicacao.h"
#include "plataforma/janela.h"

namespace quib {
namespace {

// Reset on each VerificarRegistroLoja call and read through LojaDaInstalacao.
ValoresDaLoja gLoja;

template <typename Modulo>
std::unique_ptr<Modulo> CriarModuloDeConexao(bool conectarAoCriar = true) {
  try {
    return std::make_unique<Modulo>(true, conectarAoCriar);
  } catch (const std::exception& e) {
    EventoDeExcecao(e);
    return std::make_unique<Modulo>(true, false);
  }
}

void LimparPaineis() {
  Janela& janela = JanelaAtual();
  janela.SetLblMsgUser("");
  janela.SetMemo2("");
  Controles& c = janela.controles;
  for (Rotulo* r : {&c.LblTimerEnviarPedi01TpG, &c.LblTimerEnviarPedi01Tp1, &c.LblTimerEnviarPedi01Tp5,
                    &c.LblTimerEnviarPaga01DespLoja, &c.LblTimerEnviarDeposito, &c.LblTimerEnviarCheq01,
                    &c.LblTimerEnviarClie01Circula, &c.LblTimerProd01Import, &c.LblTimerUsuarioImport})
    r->texto.clear();
}

// Every Loja column of both databases holds two characters: a longer code could never be sent
// or matched, so a hand-edited one is refused before anything connects.
constexpr size_t kCaracteresCodigoLoja = 2;

size_t Caracteres(const std::string& utf8) {
  size_t n = 0;
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives the character
  // count. For example, "Ç1" is the three bytes C3 87 31 and counts as 2.
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Always returns false, so a check can end with return Recusar(...).
bool Recusar(const std::string& mensagem) {
  MensagemInformacao(mensagem);
  SolicitarEncerramento();
  return false;
}

}  // namespace

std::string LinhaDoRegistroAusente(const std::string& caminhoRegistro) {
  return "Registro da instalação não encontrado: " + caminhoRegistro +
         " (escreva-o com: quib01 registro --criar ...; veja quib01 help registro)";
}

const ValoresDaLoja& LojaDaInstalacao() { return gLoja; }

bool VerificarRegistroLoja(const std::string& caminhoRegistro) {
  // Cleared first, so values from an earlier call never survive a key that fails to open.
  gLoja = ValoresDaLoja{};
  RegistroVarMEL registro;
  const bool aberta = registro.AbrirChave(caminhoRegistro);
  if (aberta) {
    gLoja.loja = registro.LerTexto("LOJA");
    gLoja.offLine = registro.LerBooleano("UsaBancoOffLine");
    // LJ_CODCLI is read only when present, so an absent value keeps the default false instead of
    // going to LerBooleano.
    if (registro.ValorExiste("LJ_CODCLI")) gLoja.codigoClienteLoja = registro.LerBooleano("LJ_CODCLI");
  }
  // On Linux the installation tool is this program: the message names the file and the command.
  if (!aberta)
    return Recusar(std::string("Loja não atribuida - Execute o VarmelConfig") + "\n" + LinhaDoRegistroAusente(caminhoRegistro));
  if (gLoja.loja.empty()) return Recusar("Loja não atribuida - Execute o VarmelConfig");
  // A code of "001" counts 3 and is refused; "01" counts 2 and passes.
  if (const size_t n = Caracteres(gLoja.loja); n > kCaracteresCodigoLoja)
    return Recusar("O valor 'LOJA' do registro '" + caminhoRegistro + "' tem " + std::to_string(n) +
                   " caracteres e o código da loja comporta " + std::to_string(kCaracteresCodigoLoja) +
                   " - Execute o VarmelConfig");
  if (!gLoja.offLine)
    return Recusar("Esse banco não está em off-line - verifique a configuaração do VarmelConfig");
  return true;
}

namespace {

void CriarModulos(bool testarEscritorio) {
  auto loja = CriarModuloDeConexao<TDmLoja>();
  auto escritorio = CriarModuloDeConexao<TDmEscritorio>(testarEscritorio);
  InstalarModulos(std::move(loja), std::move(escritorio), std::make_unique<TDmMaster>());
}

}  // namespace

void CriarModulosDaInstalacao() { CriarModulos(true); }

void CriarModulosSemTestarEscritorio() { CriarModulos(false); }

bool IniciarPrograma(const std::function<void()>& criarModulos) {
  // The version text (VersaoDoPrograma) is compiled in and holds for the whole run.
  LimparPaineis();
  // The store code and flag are published only after the check passes. A refused start therefore
  // leaves them unset and creates no module.
  if (!VerificarRegistroLoja()) return false;
  DefinirCodigoLoja(gLoja.loja);
  DefinirCodigoClienteComLoja(gLoja.codigoClienteLoja);
  InicializarSqlOrigem();
  criarModulos();
  // DmMaster() is reached only after criarModulos, so a replacement criarModulos must install the
  // master module.
  DmMaster().vReprocessar = false;
  return true;
}

}  // namespace quib
