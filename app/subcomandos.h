#pragma once
// The one-shot subcommands: `quib01 <nome> [opções]` runs one operation the way its window
// command runs it, prints the log and exits 0 when the operation answered true, 1 when it
// answered false, 2 on bad usage. Each subcommand is one entry of the table in subcomandos.cpp.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "plataforma/datahora.h"
#include "sync/movimentos/comando_movimentos.h"
#include "sync/movimentos/tipos_movimento.h"

namespace quib {

using ArgumentosDoSubcomando = std::vector<std::string>;  // what follows the name
using Operacao = std::function<int()>;                    // 0 or 1

struct Subcomando {
  std::string nome;
  std::string uso;        // its options, as the usage text shows them after the name
  std::string descricao;  // one line for the usage text
  // Reads the options before anything starts (ErroDeUso when one is wrong) and gives the
  // operation to run once the start-up went through.
  std::function<Operacao(const ArgumentosDoSubcomando&)> preparar;
  bool comInicializacao = true;  // runs the program's start-up before the operation
  bool exclusivo = true;         // one copy at a time; false for what only reads
  bool testarEscritorio = true;  // the start-up's connect to the office; false for what reads the store alone
  // True for the options that make standard output the answer alone (JSON): the log goes to
  // standard error.
  std::function<bool(const ArgumentosDoSubcomando&)> soARespostaNaSaida = nullptr;
};

// Thrown while the options are read: the usage goes to standard error, exit 2. The one way a
// subcommand reports bad usage.
class ErroDeUso : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The exit status of an operation that answers a boolean.
inline int StatusDe(bool resultado) { return resultado ? 0 : 1; }

// Every handler takes no option unless it says so.
void ExigirSemArgumentos(const ArgumentosDoSubcomando& argumentos);
// Option values: a date dd.mm.aaaa, a comma list of kind numbers 0 to 13 (ErroDeUso otherwise).
TDateTime LerDataDaOpcao(const std::string& texto);
// Kinds by number or by name (NomeDoTipoNaLinhaDeComando; case and accents ignored).
TTiposMovimento LerTiposDaOpcao(const std::string& lista);
// "fundo-de-caixa", "venda", ...: the kind's name for --tipos, the help and the shell completion.
std::string NomeDoTipoNaLinhaDeComando(int tipo);

const std::vector<Subcomando>& Subcomandos();
const Subcomando* ProcurarSubcomando(const std::string& nome);

// Subcommand "registro": the store values of the installation registry; 0 when the start-up
// would accept them.
Operacao SubcomandoRegistro(const ArgumentosDoSubcomando& argumentos);
// "verificar [--json]": the self-check; 0 when every line passed.
Operacao SubcomandoVerificar(const ArgumentosDoSubcomando& argumentos);
// "enviar" / "importar-movimentos": the movement driver for one direction, with
// [--data DD.MM.AAAA] [--todas-as-datas] [--tipos 0,1,13].
// Without --tipos: the kinds the window sends for a pending date, or, to receive, those its
// receive command takes with the boxes the page opens with.
Operacao SubcomandoEnviar(const ArgumentosDoSubcomando& argumentos);
Operacao SubcomandoImportarMovimentos(const ArgumentosDoSubcomando& argumentos);
OpcoesMovimentos LerOpcoesMovimentos(TDestinoAtualizacao destino, const ArgumentosDoSubcomando& argumentos);
// "receber": one receive of master data.
Operacao SubcomandoReceber(const ArgumentosDoSubcomando& argumentos);
// "pendentes", "liberar-reenvio", "enviar-pendentes", "carga-total", "carga-inicio-dia": the
// pending sends and the window's commands (subcomandos_pendentes.cpp).
Operacao SubcomandoPendentes(const ArgumentosDoSubcomando& argumentos);
Operacao SubcomandoLiberarReenvio(const ArgumentosDoSubcomando& argumentos);
Operacao SubcomandoEnviarPendentes(const ArgumentosDoSubcomando& argumentos);
Operacao SubcomandoCargaTotal(const ArgumentosDoSubcomando& argumentos);
Operacao SubcomandoCargaInicioDoDia(const ArgumentosDoSubcomando& argumentos);
// "estado": the store's state, [--json] [--sem-escritorio]; 0 in step, 1 something failing or behind.
Operacao SubcomandoEstado(const ArgumentosDoSubcomando& argumentos);
// True when the arguments hold --json.
bool PedeJson(const ArgumentosDoSubcomando& argumentos);
// "atualizar": the update check and update in the foreground.
Operacao SubcomandoAtualizar(const ArgumentosDoSubcomando& argumentos);

}  // namespace quib
