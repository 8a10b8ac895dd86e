// `quib01 registro`: the installation key. Without options it shows every value the program
// reads (secrets as ***); --criar writes a whole key, --definir and --remover change one value,
// --senha stores the database password. The password never comes from the command line: it is
// read from standard input, or asked for at a terminal without echo.
#include <algorithm>
#include <iostream>
#include <optional>

#include <termios.h>
#include <unistd.h>

#include "app/inicializacao.h"
#include "app/janela_headless.h"
#include "app/subcomandos.h"
#include "db/segredos.h"
#include "db/valores_instalacao.h"
#include "plataforma/gravacao_atomica.h"
#include "plataforma/janela.h"
#include "plataforma/registro_escrita.h"
#include "plataforma/texto.h"

namespace quib {

namespace {

// The subcommand's own output: plain lines beside the log's.
void Escrever(const std::string& linha) {
  Janela& janela = JanelaAtual();
  // A headless window prints the line as part of the answer; any other window only gets it as a
  // log line.
  if (auto* headless = dynamic_cast<JanelaHeadless*>(&janela))
    headless->Texto(linha);
  else
    janela.AddLog(linha, false);
}

// Each action reports its failure through the installed window's MostrarErro and then returns 1
// itself.
void Falha(const std::string& texto) { JanelaAtual().MostrarErro(texto); }

enum class Acao { Mostrar, Criar, Definir, Remover, Senha };

// The action stays Mostrar until an action option sets it. The store and server fields, usuario,
// caixa, codigoClienteLoja, atualizacaoUrl and substituir are read only by Criar, while arquivo
// serves every action.
struct OpcoesRegistro {
  Acao acao = Acao::Mostrar;
  std::string arquivo = RegistroVarMEL::CaminhoPadrao();
  std::string loja, servidorLoja, pastaLoja, servidorEscritorio, pastaEscritorio;
  std::string usuario = "SYSDBA", atualizacaoUrl;
  std::uint32_t caixa = 1;
  bool codigoClienteLoja = false, substituir = false, dword = false;
  std::string nome, valor;  // --definir / --remover
};

// One line of the password from standard input; at a terminal, asked for without echo.
std::optional<std::string> LerSenha() {
  // Echo is switched off only when standard input is a terminal. The prompt goes to standard
  // error, so standard output is left untouched.
  const bool terminal = ::isatty(STDIN_FILENO);
  termios antes{};
  if (terminal) {
    std::cerr << "Senha dos bancos: " << std::flush;
    ::tcgetattr(STDIN_FILENO, &antes);
    termios sem_eco = antes;
    sem_eco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &sem_eco);
  }
  std::string linha;
  const bool lida = static_cast<bool>(std::getline(std::cin, linha));
  // The saved terminal settings are put back whether or not getline read a line.
  if (terminal) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &antes);
    std::cerr << "\n";
  }
  // Dropping a trailing '\r' makes a CRLF line give the same password: "abc\r" becomes "abc".
  if (!linha.empty() && linha.back() == '\r') linha.pop_back();
  // End of input and an empty line both count as no password, so the caller writes nothing.
  if (!lida || linha.empty()) return std::nullopt;
  return linha;
}

// The stored CNH for the password read, under the rule; the message says why it cannot be.
std::optional<std::string> CnhLida(const RegraSenha& regra) {
  // The rule comes from the caller, so the CNH matches the key it goes into. A refusal is final
  // here: unlike Criar, there is no retry with an empty suffix.
  const std::optional<std::string> senha = LerSenha();
  if (!senha) {
    Falha("Nenhuma senha foi lida da entrada padrão: nada foi gravado");
    return std::nullopt;
  }
  std::optional<std::string> cnh = CnhDaSenha(Segredo(*senha), regra);
  if (!cnh)
    Falha("A senha não pode ser guardada pela regra de senha da instalação (sufixo Quib01_SenhaSufixo, "
          "caracteres fora do Windows-1252): nada foi gravado");
  return cnh;
}

// The second member tells a dword (true) from a text (false). The member the kind does not use
// stays empty or 0.
ValorDoRegistro Texto(const char* nome, std::string texto) { return {nome, false, std::move(texto), 0}; }
ValorDoRegistro Dword(const char* nome, std::uint32_t n) { return {nome, true, "", n}; }

// Every value the settings require, the fiscal and peripheral ones off.
std::vector<ValorDoRegistro> ValoresNovos(const OpcoesRegistro& o, const std::string& cnh, bool semSufixo) {
  // LJ_CODCLI takes the bool as 0 or 1.
  std::vector<ValorDoRegistro> v = {
      Texto("LOJA", o.loja),          Dword("UsaBancoOffLine", 1),     Dword("LJ_CODCLI", o.codigoClienteLoja),
      Texto("USER", o.usuario),       Texto("CNH", cnh),               Dword("USA_VARIOS_BANCOS", 0),
      Texto("SERVIDOR", o.servidorLoja), Texto("CAMINHO", o.pastaLoja), Dword("LOCAL_SERVER", 1),
      Texto("SERVIDORLETRA", o.servidorEscritorio), Texto("CAMINHOA", o.pastaEscritorio),
      Dword("LOCAL_SERVERLETRA", 1),  Dword("Caixa_Num", o.caixa)};
  // The empty suffix is written only when the CNH was made with it, so the key holds the same rule
  // that produced it.
  if (semSufixo) v.push_back(Texto("Quib01_SenhaSufixo", ""));
  if (!o.atualizacaoUrl.empty()) v.push_back(Texto("AtualizacaoUrl", o.atualizacaoUrl));
  // Every dword the installation always requires but the list lacks is added as 0. The none_of
  // check keeps the values set above from being duplicated.
  for (const auto& valor : ValoresDaInstalacao())
    if (valor.exigencia == Exigencia::Sempre && valor.tipo == TipoDoValor::Dword &&
        std::none_of(v.begin(), v.end(), [&](const auto& x) { return x.nome == valor.nome; }))
      v.push_back(Dword(valor.nome, 0));
  return v;
}

int Criar(const OpcoesRegistro& o) {
  // The password is the one the connection uses: stored under the original rule when it ends
  // with the rule's suffix, else with an empty suffix written beside it.
  RegraSenha regra = RegraSenhaPadrao();
  const std::optional<std::string> senha = LerSenha();
  if (!senha) {
    Falha("Nenhuma senha foi lida da entrada padrão: nada foi gravado");
    return 1;
  }
  // First try with the default rule. Only if that refuses does the retry run with an empty suffix,
  // and semSufixo then tells ValoresNovos to record that suffix.
  std::optional<std::string> cnh = CnhDaSenha(Segredo(*senha), regra);
  const bool semSufixo = !cnh;
  if (semSufixo) {
    regra.sufixo = Segredo();
    cnh = CnhDaSenha(Segredo(*senha), regra);
  }
  // A refusal even with the empty suffix is reported, and no file is touched.
  if (!cnh) {
    Falha("A senha não pode ser guardada (caracteres fora do Windows-1252): nada foi gravado");
    return 1;
  }
  CriarArquivoDeRegistro(o.arquivo, ValoresNovos(o, *cnh, semSufixo), o.substituir);
  Escrever("Registro gravado: " + o.arquivo);
  return 0;
}

int Senha(const OpcoesRegistro& o) {
  RegistroVarMEL registro;
  // The key must already exist, because the rule is read from it. Only CNH changes.
  if (!registro.AbrirChave(o.arquivo)) {
    Falha("O arquivo de registro '" + o.arquivo + "' não existe ou não tem a chave (quib01 registro --criar escreve um)");
    return 1;
  }
  const std::optional<std::string> cnh = CnhLida(LerRegraSenha(registro));
  if (!cnh) return 1;
  DefinirValorNoArquivo(o.arquivo, Texto("CNH", *cnh));
  Escrever("CNH gravado: " + o.arquivo);
  return 0;
}

int Definir(const OpcoesRegistro& o) {
  // A text value is written exactly as given; only with --dword is the text parsed into the
  // number.
  ValorDoRegistro v{o.nome, o.dword, o.valor, 0};
  if (o.dword) {
    std::uint32_t n = 0;
    const std::string t = Aparar(o.valor);
    // The text is trimmed first. A 0x or 0X prefix selects base 16, otherwise base 10; "0x1F"
    // gives 31.
    const bool hex = t.starts_with("0x") || t.starts_with("0X");
    size_t usados = 0;
    try {
      n = static_cast<std::uint32_t>(std::stoul(hex ? t.substr(2) : t, &usados, hex ? 16 : 10));
    } catch (const std::exception&) {
      usados = 0;
    }
    // The parse must consume the whole text after any prefix. "12abc" uses 2 of its 5 characters
    // and is refused.
    if (t.empty() || usados != (hex ? t.size() - 2 : t.size())) {
      Falha("Valor dword inválido para '" + o.nome + "': " + o.valor + " (um número, decimal ou 0x...)");
      return 1;
    }
    v.numero = n;
  }
  DefinirValorNoArquivo(o.arquivo, v);
  Escrever("Valor '" + o.nome + "' gravado: " + o.arquivo);
  return 0;
}

int Remover(const OpcoesRegistro& o) {
  // A false return means the name is not in the key, and the file stays as it was.
  if (!RemoverValorDoArquivo(o.arquivo, o.nome)) {
    Falha("O valor '" + o.nome + "' não está no registro '" + o.arquivo + "': nada foi mudado");
    return 1;
  }
  Escrever("Valor '" + o.nome + "' removido: " + o.arquivo);
  return 0;
}

int Mostrar(const OpcoesRegistro& o) {
  Janela& janela = JanelaAtual();
  janela.AddLog("Registro: " + o.arquivo, false);
  // The start-up check runs before the key is opened. The exit status is 0 only when it accepts
  // and the key shows no problems.
  const bool aceito = VerificarRegistroLoja(o.arquivo);
  RegistroVarMEL registro;
  if (!registro.AbrirChave(o.arquivo)) return 1;
  for (const auto& v : ValoresDaInstalacao()) {
    // Optional values that are absent are skipped. Required ones are always listed, even when
    // missing.
    if (!registro.ValorExiste(v.nome) && v.exigencia == Exigencia::Opcional) continue;
    Escrever(std::string(v.nome) + " = " + ValorParaMostrar(registro, v));
  }
  for (const auto& problema : ProblemasDaChave(registro)) Escrever("Problema: " + problema);
  return StatusDe(aceito && ProblemasDaChave(registro).empty());
}

int Executar(const OpcoesRegistro& o) {
  try {
    // The switch returns for every Acao. Control reaches the final return 1 only after one of the
    // two catches; other exceptions propagate.
    switch (o.acao) {
      case Acao::Mostrar: return Mostrar(o);
      case Acao::Criar: return Criar(o);
      case Acao::Definir: return Definir(o);
      case Acao::Remover: return Remover(o);
      case Acao::Senha: return Senha(o);
    }
  } catch (const ErroRegistro& e) {
    Falha(e.what());
  } catch (const ErroGravacao& e) {
    Falha(std::string(e.what()) + "; o arquivo anterior ficou como estava");
  }
  return 1;
}

void DefinirAcao(OpcoesRegistro& o, Acao acao, const std::string& opcao) {
  // Mostrar is the default, so a second action option is refused; "--criar --senha" throws at
  // --senha.
  if (o.acao != Acao::Mostrar) throw ErroDeUso("use só uma de --criar, --definir, --remover, --senha (" + opcao + ")");
  o.acao = acao;
}

void ExigirCriacaoCompleta(const OpcoesRegistro& o) {
  // Only the five store and server fields are mandatory; usuario and caixa keep their defaults.
  const std::pair<const char*, const std::string*> exigidas[] = {
      {"--loja", &o.loja}, {"--servidor-loja", &o.servidorLoja}, {"--pasta-loja", &o.pastaLoja},
      {"--servidor-escritorio", &o.servidorEscritorio}, {"--pasta-escritorio", &o.pastaEscritorio}};
  for (const auto& [opcao, valor] : exigidas)
    if (valor->empty()) throw ErroDeUso(std::string("--criar precisa de ") + opcao);
}

// The options of --criar that take a value, with where each goes.
std::string* CampoDeCriacao(OpcoesRegistro& o, const std::string& opcao) {
  // These options are taken whatever the action; only --arquivo matters outside --criar.
  const std::pair<const char*, std::string*> campos[] = {
      {"--loja", &o.loja}, {"--servidor-loja", &o.servidorLoja}, {"--pasta-loja", &o.pastaLoja},
      {"--servidor-escritorio", &o.servidorEscritorio}, {"--pasta-escritorio", &o.pastaEscritorio},
      {"--usuario", &o.usuario}, {"--atualizacao-url", &o.atualizacaoUrl}, {"--arquivo", &o.arquivo}};
  for (const auto& [nome, campo] : campos)
    if (opcao == nome) return campo;
  return nullptr;
}

OpcoesRegistro LerOpcoesRegistro(const ArgumentosDoSubcomando& args) {
  OpcoesRegistro o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool temValor = i + 1 < args.size();
    // valor() advances i past the consumed value. When nothing follows the option, it throws
    // instead.
    auto valor = [&]() -> const std::string& {
      if (!temValor) throw ErroDeUso("falta o valor de " + a);
      return args[++i];
    };
    if (a == "--criar") {
      DefinirAcao(o, Acao::Criar, a);
    } else if (a == "--senha") {
      DefinirAcao(o, Acao::Senha, a);
    } else if (a == "--definir") {
      DefinirAcao(o, Acao::Definir, a);
      const std::string& par = valor();
      const size_t igual = par.find('=');
      // An '=' at position 0 means an empty name and is refused; "Nome=" is accepted with an empty
      // value.
      if (igual == std::string::npos || igual == 0) throw ErroDeUso("--definir espera Nome=Valor: " + par);
      o.nome = par.substr(0, igual);
      o.valor = par.substr(igual + 1);
    } else if (a == "--remover") {
      DefinirAcao(o, Acao::Remover, a);
      o.nome = valor();
    } else if (a == "--dword") {
      o.dword = true;
    } else if (a == "--substituir") {
      o.substituir = true;
    } else if (a == "--codigo-cliente-loja") {
      o.codigoClienteLoja = true;
    } else if (a == "--caixa") {
      const std::string& n = valor();
      // At most nine digits, so stoul cannot throw and the number fits in 32 bits; "12" gives 12.
      if (n.empty() || n.size() > 9 || n.find_first_not_of("0123456789") != std::string::npos)
        throw ErroDeUso("--caixa espera um número: " + n);
      o.caixa = static_cast<std::uint32_t>(std::stoul(n));
    } else if (std::string* campo = CampoDeCriacao(o, a)) {
      *campo = valor();
    } else {
      throw ErroDeUso("opção desconhecida: " + a);
    }
  }
  // These checks run after the loop, so the order of options does not matter. The CNH name is
  // compared in lower case, so "Cnh=" is refused too.
  if (o.dword && o.acao != Acao::Definir) throw ErroDeUso("--dword vale só com --definir");
  if (o.acao == Acao::Criar) ExigirCriacaoCompleta(o);
  if (o.acao == Acao::Definir && Minusculas(o.nome) == "cnh")
    throw ErroDeUso("a senha não vai na linha de comando: use quib01 registro --senha (lê da entrada padrão)");
  return o;
}

}  // namespace

Operacao SubcomandoRegistro(const ArgumentosDoSubcomando& argumentos) {
  // Options are read here, before start-up, so an ErroDeUso appears first. The operation works on
  // its own copy of them.
  return [opcoes = LerOpcoesRegistro(argumentos)] { return Executar(opcoes); };
}

}  // namespace quib
