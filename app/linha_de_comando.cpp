/*
 * Turns the program's arguments into a LinhaDeComando and runs the modes that need no window:
 * help, version, bad usage and subcommands. InterpretarLinha picks the mode by testing
 * --porta-estado first, then a list made only of Qt's own options (the window), then the fixed
 * words and the subcommand names. ExecutarLinhaDeComando answers help, version and bad usage
 * itself and hands subcommands to ExecutarSubcomando. That function reads the options, takes the
 * single-instance lock when the subcommand is exclusive, installs a headless window, and runs
 * start-up and the operation before turning the result into an exit status. The two window modes
 * are left to the caller.
 */
#include "app/linha_de_comando.h"

#include <algorithm>
#include <sstream>

#include "app/aplicacao_qt.h"
#include "app/inicializacao.h"
#include "app/instancia_unica.h"
#include "app/janela_headless.h"
#include "app/programa.h"
#include "db/bibliotecaDB.h"
#include "plataforma/parada.h"
#include "plataforma/versao.h"

namespace quib {
namespace {

// Both spellings ask for help; ExecutarSubcomando checks every argument with it, so "--help"
// anywhere among a subcommand's options shows that subcommand's usage.
bool PedeAjuda(const std::string& a) { return a == "--help" || a == "-h"; }

// "--opcao=valor" as "--opcao valor", the way administrators write either.
ArgumentosDoSubcomando SepararIgual(const ArgumentosDoSubcomando& argumentos) {
  ArgumentosDoSubcomando separados;
  for (const auto& a : argumentos) {
    const size_t igual = a.find('=');
    // Only a long option with a name before the sign is split, at the first '=': "--tipos=3,5"
    // becomes "--tipos" and "3,5", and "--a=" becomes "--a" and an empty value. "--=x" (igual is
    // 2) and "-d=1" pass through whole.
    if (a.starts_with("--") && igual != std::string::npos && igual > 2) {
      separados.push_back(a.substr(0, igual));
      separados.push_back(a.substr(igual + 1));
    } else {
      separados.push_back(a);
    }
  }
  return separados;
}

// Qt's own options, which the window's application object takes for itself ("-platform xcb").
bool OpcoesDoQt(const std::vector<std::string>& argumentos) {
  // The options in this list take the next argument as their value; those in the second list stand
  // alone. A name is matched with one dash or two.
  static const std::vector<std::string> comValor = {
      "platform", "platformpluginpath", "platformtheme", "plugin", "style", "stylesheet", "session", "display",
      "geometry", "title", "name", "qwindowgeometry", "qwindowtitle", "qwindowicon", "qmljsdebugger"};
  static const std::vector<std::string> sozinhas = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
  const auto contem = [](const std::vector<std::string>& lista, const std::string& nome) {
    return std::find(lista.begin(), lista.end(), nome) != lista.end();
  };
  // Every argument must be one of these options for the line to mean the window. "-platform xcb
  // -reverse" gives true; "-platform" with no value, a bare "-" or "--", or any other word gives
  // false, and InterpretarLinha then tries its own options.
  for (size_t i = 0; i < argumentos.size(); ++i) {
    const std::string& a = argumentos[i];
    if (!a.starts_with("-") || a == "-" || a == "--") return false;
    const std::string nome = a.substr(a.starts_with("--") ? 2 : 1);
    if (contem(comValor, nome)) {
      // Skips the value. A value option in the last place has none, and that fails the whole list.
      if (++i == argumentos.size()) return false;
    } else if (!contem(sozinhas, nome)) {
      return false;
    }
  }
  return true;
}

// Carries the message to ExecutarLinhaDeComando, which prints it with the general usage and
// returns 2.
LinhaDeComando UsoErrado(const std::string& erro) {
  LinhaDeComando l;
  l.modo = ModoDeExecucao::UsoErrado;
  l.erro = erro;
  return l;
}

int ExecutarSubcomando(const Subcomando& s, const ArgumentosDoSubcomando& dados, std::ostream& saida,
                       std::ostream& erros) {
  // Help wins over every other option and is checked before preparar reads them, so "--help" next
  // to bad options still exits 0.
  const ArgumentosDoSubcomando argumentos = SepararIgual(dados);
  for (const auto& a : argumentos)
    if (PedeAjuda(a)) {
      saida << TextoDeUso(s);
      return 0;
    }
  // The options are read before anything starts: a bad one changes nothing.
  Operacao operacao;
  // preparar checks the options and returns the operation to run later. An ErroDeUso prints the
  // message and the subcommand's usage and returns 2, before any lock, window or start-up.
  try {
    operacao = s.preparar(argumentos);
  } catch (const ErroDeUso& e) {
    erros << "quib01 " << s.nome << ": " << e.what() << "\n" << TextoDeUso(s);
    return 2;
  }
  // It is declared before the window, so C++'s reverse order of destruction destroys it after the
  // window when the function returns.
  InstanciaUnica instancia;  // held until the port has awaited the update worker
  JanelaHeadless janela(saida, erros);
  janela.ErrosTambemNaSaidaDeErros(true);
  // For subcommands whose answer is their output, the log goes to the error stream so that
  // standard output holds only the answer.
  if (s.soARespostaNaSaida && s.soARespostaNaSaida(argumentos)) janela.LogEm(erros);
  InstalarJanela(janela);
  // Only exclusive subcommands take the lock. A refusal is shown through the window, and the run
  // exits with the status the lock gives.
  if (s.exclusivo && !instancia.Adquirir()) {
    janela.Aviso(kTituloAplicacao, instancia.Recusa());
    return instancia.StatusDaRecusa();
  }
  // A database error logged anywhere in the run fails the command, also when the operation
  // went on past it (a source selection that failed leaves its kind with nothing to send).
  const int errosAntes = ErrosSQLReportados();
  // The count is taken before start-up, so errors logged during start-up count too. This closure
  // is replaced at the end by one that looks only at the final status.
  DefinirFalhaPropria([errosAntes] { return ErrosSQLReportados() != errosAntes; });
  // Subcommands without start-up go straight to the operation. The rest start either fully or with
  // CriarModulosSemTestarEscritorio, as testarEscritorio chooses.
  const Inicio inicio = !s.comInicializacao ? Inicio::Pronto
                        : s.testarEscritorio ? Inicializar()
                                             : Inicializar(CriarModulosSemTestarEscritorio);
  // A start-up ended by a stop signal exits with the stop's status. Any other start-up that is not
  // Pronto fails with 1.
  if (inicio == Inicio::Encerrar && SinalDeParada() != 0) return StatusDaParada();
  if (inicio != Inicio::Pronto) return 1;
  int status = 1;
  // An exception from the operation goes to TratarExcecaoAtual and leaves status at 1.
  try {
    status = operacao();
  } catch (...) {
    TratarExcecaoAtual();
  }
  // A stop asked by a signal is not a failed run: the unit in flight completed or rolled back,
  // and the run fails only for a reason of its own (a database error before the stop's cut).
  if (SinalDeParada() != 0) return StatusDaParada();
  // An operation that answered 0 while the error count moved becomes a failure with a log line: a
  // count of 2 before and 3 after gives status 1.
  if (status == 0 && ErrosSQLReportados() != errosAntes) {
    janela.AddLog(kMensagemErrosNoBanco, true);
    status = 1;
  }
  DefinirFalhaPropria([status] { return status != 0; });  // a stop from now on keeps this verdict
  return status;
}


// "--porta-estado N" at `i`: the port, 0 to 65535 (0: no page).
std::optional<int> LerPortaEstado(const std::vector<std::string>& argumentos, size_t i) {
  // The port must be the last argument: for {"--headless", "--porta-estado", "8080"} with i = 1, i
  // + 2 equals the size 3. Allowing at most five digits keeps stoi from overflowing. "70000"
  // passes the digit check and is refused by the range; "" and "80a" are refused by the digit
  // check.
  if (i + 2 != argumentos.size() || argumentos[i] != "--porta-estado") return std::nullopt;
  const std::string& n = argumentos[i + 1];
  if (n.empty() || n.size() > 5 || n.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int porta = std::stoi(n);
  return porta <= 65535 ? std::optional<int>(porta) : std::nullopt;
}

}  // namespace

LinhaDeComando InterpretarLinha(const std::vector<std::string>& argumentos) {
  LinhaDeComando linha;
  if (argumentos.empty()) return linha;
  // --porta-estado is accepted only in first place, for the window, or right after --headless.
  // "--porta-estado 0" gives Janela and "--headless --porta-estado 8080" gives SemJanela; "x
  // --porta-estado 1", or a missing or extra argument, is bad usage.
  if (argumentos.front() == "--porta-estado" || (argumentos.size() > 1 && argumentos[1] == "--porta-estado")) {
    const bool semJanela = argumentos.front() == "--headless";
    linha.portaEstado = LerPortaEstado(argumentos, semJanela ? 1 : 0);
    if (!linha.portaEstado || (!semJanela && argumentos.front() != "--porta-estado"))
      return UsoErrado("--porta-estado espera uma porta de 0 a 65535");
    linha.modo = semJanela ? ModoDeExecucao::SemJanela : ModoDeExecucao::Janela;
    return linha;
  }
  // A line made only of Qt options keeps the default mode, Janela, and its arguments are left to
  // the application object.
  if (OpcoesDoQt(argumentos)) return linha;  // the window
  const std::string& primeiro = argumentos.front();
  const bool sozinho = argumentos.size() == 1;
  if (primeiro == "--headless") {
    if (!sozinho) return UsoErrado("argumento inesperado: " + argumentos[1]);
    linha.modo = ModoDeExecucao::SemJanela;
  } else if ((PedeAjuda(primeiro) || primeiro == "help") && sozinho) {
    linha.modo = ModoDeExecucao::Ajuda;
  } else if (primeiro == "help") {
    // "quib01 help SUB": the subcommand's own help.
    const Subcomando* s = ProcurarSubcomando(argumentos[1]);
    if (!s || argumentos.size() > 2) return UsoErrado("help espera um subcomando: " + argumentos[1]);
    linha.modo = ModoDeExecucao::Subcomando;
    linha.subcomando = s;
    linha.argumentos = {"--help"};
  } else if (primeiro == "--version" && sozinho) {
    linha.modo = ModoDeExecucao::Versao;
  } else if (const Subcomando* s = ProcurarSubcomando(primeiro)) {
    linha.modo = ModoDeExecucao::Subcomando;
    linha.subcomando = s;
    linha.argumentos.assign(argumentos.begin() + 1, argumentos.end());
  } else if (primeiro.starts_with("-")) {
    // An unrecognised dash word standing alone is named itself. With more arguments, the second
    // one is named as unexpected.
    return UsoErrado(sozinho ? "opção desconhecida: " + primeiro : "argumento inesperado: " + argumentos[1]);
  } else {
    return UsoErrado("subcomando desconhecido: " + primeiro);
  }
  return linha;
}

std::string TextoDeUso() {
  std::ostringstream t;
  t << "Uso: quib01 [opções do Qt, como -platform xcb] | --headless\n"
       "       quib01 <subcomando> [opções]\n"
       "       quib01 --help | --version | help <subcomando>\n"
       "\n"
       "Atualizador de Dados (Quib 01): mantém o banco da loja em dia com o banco do escritório.\n"
       "\n"
       "  (sem argumentos)  abre a janela\n"
       "  --headless        a mesma inicialização, sem janela; o log sai na saída padrão\n"
       "  --porta-estado N  a porta da página de estado nesta execução (0: sem página)\n"
       "  --help, -h        mostra esta ajuda\n"
       "  --version         mostra a versão do programa\n";
  // The subcommand list and the exit statuses appear only when there are subcommands.
  if (!Subcomandos().empty()) {
    t << "\nSubcomandos (saída 0: concluído, 1: falhou, 2: uso errado, 3: outra cópia em execução;\n"
         "as opções aceitam --opcao valor e --opcao=valor; quib01 help <subcomando> explica um):\n";
    for (const auto& s : Subcomandos()) {
      std::string chamada = s.nome + (s.uso.empty() ? "" : " " + s.uso);
      // Calls are padded to 18 columns, so after the two-space indent the descriptions line up at
      // column 20. A call of 18 or more characters ends its line, and its description starts on
      // the next line at the same column.
      if (chamada.size() < 18) {
        chamada.resize(18, ' ');
      } else {
        chamada += "\n" + std::string(20, ' ');  // a long call puts its description below
      }
      t << "  " << chamada << s.descricao << "\n";
    }
  }
  return t.str();
}

std::string TextoDeUso(const Subcomando& s) {
  std::string t = "Uso: quib01 " + s.nome + (s.uso.empty() ? "" : " " + s.uso) + "\n" + s.descricao + "\n";
  // Only subcommands whose usage mentions --tipos list the movement kinds, one per line, with the
  // numbers right-aligned in two places: " 3 name", "12 name".
  if (s.uso.find("--tipos") != std::string::npos) {
    t += "\nTipos de --tipos (número ou nome):\n";
    for (int tipo = 0; tipo < kQuantidadeTiposMovimento; ++tipo)
      t += "  " + std::string(tipo < 10 ? " " : "") + std::to_string(tipo) + " " + NomeDoTipoNaLinhaDeComando(tipo) + "\n";
  }
  return t + "\nSaída: 0 concluído, 1 falhou, 2 uso errado, 3 outra cópia em execução.\n";
}

// Janela and SemJanela leave the switch and return 2, so the caller must route them to
// ExecutarPrograma. For Subcomando, InterpretarLinha always sets the pointer.
int ExecutarLinhaDeComando(const LinhaDeComando& linha, std::ostream& saida, std::ostream& erros) {
  switch (linha.modo) {
    case ModoDeExecucao::Ajuda:
      saida << TextoDeUso();
      return 0;
    case ModoDeExecucao::Versao:
      saida << "quib01 " << VersaoDoPrograma() << "\n";
      return 0;
    case ModoDeExecucao::Subcomando:
      return ExecutarSubcomando(*linha.subcomando, linha.argumentos, saida, erros);
    case ModoDeExecucao::UsoErrado:
      erros << "quib01: " << linha.erro << "\n\n" << TextoDeUso();
      return 2;
    case ModoDeExecucao::Janela:
    case ModoDeExecucao::SemJanela:
      break;  // they need their own application object: ExecutarPrograma runs them
  }
  return 2;
}

}  // namespace quib
