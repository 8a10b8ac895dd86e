/*
 * Tests for the command line. InterpretarLinha turns the arguments into a mode, a subcommand and
 * its arguments; ExecutarLinhaDeComando runs that, writing to an output and an error stream and
 * returning the exit status. The fixture points the single-instance lock folder and the registry
 * file at a temporary folder. ExecutarTeste drives the frame with a subcommand built here, whose
 * parser rejects every option except --falhar and whose operation sets `chamado`; a test can then
 * tell whether a run reached the operation. The option readers for dates, types and store records
 * are checked, and so is the headless port's log.
 */
#include "app/linha_de_comando.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/instancia_unica.h"
#include "banco_teste.h"
#include "db/bibliotecaDB.h"
#include "app/janela_headless.h"
#include "db/modulos.h"
#include "plataforma/aplicacao.h"
#include "plataforma/datahora.h"
#include "plataforma/versao.h"
#include "registro_teste.h"

namespace quib {
namespace {

// Qt options give the window mode only when they stand alone. "-platform" without its value, or Qt
// options mixed with a subcommand or --headless, are usage errors.
TEST(InterpretarLinhaTest, ModosEUsoErrado) {
  using M = ModoDeExecucao;
  struct Caso {
    std::vector<std::string> args;
    M modo;
    std::string subcomando;
  };
  const Caso casos[] = {
      {{}, M::Janela, ""},
      {{"--headless"}, M::SemJanela, ""},
      {{"--help"}, M::Ajuda, ""},
      {{"-h"}, M::Ajuda, ""},
      {{"--version"}, M::Versao, ""},
      {{"registro"}, M::Subcomando, "registro"},
      {{"registro", "--help"}, M::Subcomando, "registro"},
      {{"receber-tudo"}, M::UsoErrado, ""},
      {{"--janela"}, M::UsoErrado, ""},
      {{"--headless", "registro"}, M::UsoErrado, ""},
      {{"--version", "x"}, M::UsoErrado, ""},
      // Qt's own options open the window; the application object takes them.
      {{"-platform", "offscreen"}, M::Janela, ""},
      {{"--platform", "xcb", "-reverse", "-style", "fusion"}, M::Janela, ""},
      {{"-platform"}, M::UsoErrado, ""},
      {{"-platform", "xcb", "registro"}, M::UsoErrado, ""},
      {{"--headless", "-platform", "xcb"}, M::UsoErrado, ""},
  };
  for (const auto& c : casos) {
    const LinhaDeComando l = InterpretarLinha(c.args);
    // Each case is named by its first argument, or "(nada)" for an empty line, so a failed check
    // points at its case.
    const std::string nome = c.args.empty() ? "(nada)" : c.args.front();
    EXPECT_EQ(l.modo, c.modo) << nome;
    EXPECT_EQ(l.subcomando ? l.subcomando->nome : "", c.subcomando) << nome;
    // The error text is filled exactly when the mode is UsoErrado.
    EXPECT_EQ(l.erro.empty(), c.modo != M::UsoErrado) << nome;
  }
  // Everything after the subcommand's name is passed on as it stands; InterpretarLinha does not
  // read it.
  EXPECT_EQ(InterpretarLinha({"registro", "-x", "y"}).argumentos, (std::vector<std::string>{"-x", "y"}));
}

class LinhaDeComandoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("QUIB01_PASTA_TRAVAS", pasta.path().toUtf8());  // this test's own single-instance lock
    // The registry sets store "02" and the offline flag. EscreverRegistro points VARMEL_REGISTRO
    // at this file, and TearDown unsets it.
    EscreverRegistro("\"LOJA\"=\"02\"\r\n\"UsaBancoOffLine\"=dword:00000001\r\n");
    // Each test starts with no shutdown request pending; a start-up run that stops is followed by
    // another clear in the loop further down.
    LimparSolicitacaoDeEncerramento();
  }
  void TearDown() override {
    qunsetenv("QUIB01_PASTA_TRAVAS");
    unsetenv("VARMEL_REGISTRO");
    LimparSolicitacaoDeEncerramento();
    // Releases whatever modules a start-up created, so ModulosCriados starts false in the next
    // test.
    LiberarModulos();
  }
  // Writes a .reg file with CRLF lines: the header, the key line, then `valores` as given. Each
  // value line must end in "\r\n".
  void EscreverRegistro(const std::string& valores) {
    const std::string caminho = pasta.filePath("VarMEL.reg").toStdString();
    std::ofstream(caminho) << "Windows Registry Editor Version 5.00\r\n\r\n"
                              "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]\r\n"
                           << valores;
    setenv("VARMEL_REGISTRO", caminho.c_str(), 1);
  }
  int Executar(const std::vector<std::string>& args) { return Executar(InterpretarLinha(args)); }
  // Both streams are emptied first, so each check sees only this run.
  int Executar(const LinhaDeComando& linha) {
    saida.str("");
    erros.str("");
    return ExecutarLinhaDeComando(linha, saida, erros);
  }
  // A subcommand outside the table, to drive the frame. Its only option is --falhar.
  int ExecutarTeste(std::function<int(const ArgumentosDoSubcomando&)> f, std::vector<std::string> args = {},
                    bool comInicializacao = false) {
    // `s` lives on this stack frame and linha.subcomando points at it; the line is valid only
    // until this call returns. The parser throws ErroDeUso on any argument other than --falhar, so
    // an unknown option takes the frame's usage path before any operation exists.
    Subcomando s{"teste", "[--falhar]", "subcomando de teste",
                 [&, f](const ArgumentosDoSubcomando& a) -> Operacao {
                   for (const auto& x : a)
                     if (x != "--falhar") throw ErroDeUso("opção desconhecida: " + x);
                   // `a` is captured by value because the operation runs after the parser has
                   // returned.
                   return [&, f, a] {
                     chamado = true;
                     return f(a);
                   };
                 },
                 comInicializacao};
    // Built by hand because "teste" is not in the table that InterpretarLinha reads.
    LinhaDeComando linha;
    linha.modo = ModoDeExecucao::Subcomando;
    linha.subcomando = &s;
    linha.argumentos = std::move(args);
    return Executar(linha);
  }

  QTemporaryDir pasta;
  std::ostringstream saida, erros;
  bool chamado = false;
};

TEST_F(LinhaDeComandoTest, AjudaVersaoEUsoErrado) {
  EXPECT_EQ(Executar({"--help"}), 0);
  EXPECT_EQ(saida.str().rfind("Uso: quib01", 0), 0u);
  EXPECT_NE(saida.str().find("registro"), std::string::npos);

  EXPECT_EQ(Executar({"--version"}), 0);
  EXPECT_EQ(saida.str(), "quib01 " + VersaoDoPrograma() + "\n");

  // An unknown subcommand gives 2. The error and the usage go to erros, and nothing goes to saida.
  EXPECT_EQ(Executar({"receber-tudo"}), 2);
  EXPECT_EQ(saida.str(), "");
  EXPECT_EQ(erros.str().rfind("quib01: subcomando desconhecido: receber-tudo\n", 0), 0u);
  EXPECT_NE(erros.str().find("Uso: quib01"), std::string::npos);
}

TEST_F(LinhaDeComandoTest, StatusDoSubcomandoSegueAOperacao) {
  std::vector<std::string> recebidos;
  // StatusDe maps true to 0 and false to 1. The parser's arguments reach the operation unchanged.
  EXPECT_EQ(ExecutarTeste([&](const auto& a) { recebidos = a; return StatusDe(true); }, {"--falhar"}), 0);
  EXPECT_EQ(recebidos, (std::vector<std::string>{"--falhar"}));
  EXPECT_EQ(ExecutarTeste([](const auto&) { return StatusDe(false); }), 1);

  chamado = false;
  // The parser rejects --x: status 2, the operation is never made or called, and erros holds the
  // error followed by the usage.
  EXPECT_EQ(ExecutarTeste([](const auto&) { return 0; }, {"--x"}), 2);
  EXPECT_FALSE(chamado);
  // Usage layout: "Uso: quib01 <name> <usage>", then the description, a blank line, and the legend
  // of exit codes.
  const std::string uso = "Uso: quib01 teste [--falhar]\nsubcomando de teste\n\n"
                          "Saída: 0 concluído, 1 falhou, 2 uso errado, 3 outra cópia em execução.\n";
  EXPECT_EQ(erros.str(), "quib01 teste: opção desconhecida: --x\n" + uso);

  // An exception from the operation becomes status 1, and its message is logged to saida with the
  // timestamp prefix.
  EXPECT_EQ(ExecutarTeste([](const auto&) -> int { throw std::runtime_error("Field 'QT' not found"); }), 1);
  EXPECT_NE(saida.str().find("] - Field 'QT' not found\n"), std::string::npos);

  chamado = false;
  // --help is answered before the parser runs, since the parser would reject it with 2. The usage
  // goes to saida with 0, and nothing runs.
  EXPECT_EQ(ExecutarTeste([](const auto&) { return 0; }, {"--help"}), 0);
  EXPECT_FALSE(chamado);
  EXPECT_EQ(saida.str(), uso);
}

TEST_F(LinhaDeComandoTest, InicializacaoQueParaNaoRodaAOperacao) {
  EscreverRegistro("\"UsaBancoOffLine\"=dword:00000001\r\n");
  // comInicializacao makes the frame start up first. With no LOJA in the registry the start-up
  // stops: status 1, the operation is not called, and no modules are created.
  EXPECT_EQ(ExecutarTeste([](const auto&) { return 0; }, {}, true), 1);
  EXPECT_FALSE(chamado);
  EXPECT_NE(saida.str().find("] - VarMEL: Loja não atribuida - Execute o VarmelConfig\n"), std::string::npos);
  EXPECT_FALSE(ModulosCriados());
}

// Options are read before anything starts: with a registry that would stop the start-up, a bad
// option still gets its usage and 2, and nothing of the start-up runs.
TEST_F(LinhaDeComandoTest, OpcoesConferidasAntesDaInicializacao) {
  EscreverRegistro("\"UsaBancoOffLine\"=dword:00000001\r\n");
  const std::string tipos = "tipos inválidos: ";
  const struct {
    std::vector<std::string> args;
    std::string motivo;
  } casos[] = {
      {{"enviar", "--data"}, "falta o valor de --data"},
      {{"enviar", "--data", "31.02.2024"}, "data inválida: 31.02.2024"},
      {{"enviar", "--data", "ontem"}, "data inválida: ontem"},
      {{"enviar", "--data", "1.1.1"}, "data inválida: 1.1.1"},
      {{"enviar", "--data", "1/1/2024"}, "data inválida: 1/1/2024"},
      {{"enviar", "--data", " 1.1.2024"}, "data inválida:  1.1.2024"},
      {{"enviar", "--data", "+1.+1.+2024"}, "data inválida: +1.+1.+2024"},
      {{"enviar", "--data", "31.12.1899"}, "data inválida: 31.12.1899"},
      {{"receber", "--data", "1.1.1"}, "data inválida: 1.1.1"},
      {{"receber", "--cadastros", "Prod01,Nada"}, "cadastro desconhecido: Nada"},
      {{"receber", "--bogus"}, "opção desconhecida: --bogus"},
      {{"enviar", "--tipos"}, "falta o valor de --tipos"},
      {{"enviar", "--tipos", "14"}, tipos + "14"},
      {{"enviar", "--tipos", "1,,2"}, tipos + "1,,2"},
      {{"enviar", "--tipos", "a"}, tipos + "a"},
      {{"enviar", "--tipos", "-1"}, tipos + "-1"},
      {{"enviar", "--tipos", "1;2"}, tipos + "1;2"},
      {{"enviar", "--xyz"}, "opção desconhecida: --xyz"},
      {{"enviar", "13"}, "opção desconhecida: 13"},
      {{"importar-movimentos", "--zzz"}, "opção desconhecida: --zzz"},
      {{"receber", "--cadastros", "Prod01,Xyz"}, "cadastro desconhecido: Xyz"},
      {{"receber", "--cadastros", "Prod01,"}, "item vazio na lista de cadastros: Prod01,"},
      {{"receber", "--data", "31.02.2024"}, "data inválida: 31.02.2024"},
      {{"receber", "--todos"}, "opção desconhecida: --todos"},
      {{"atualizar", "agora"}, "argumento inesperado: agora"},
  };
  // Every case runs twice, the second time with VARMEL_REGISTRO naming a file that is never
  // created. The usage error must not depend on the registry.
  for (const bool semRegistro : {false, true}) {
    if (semRegistro) setenv("VARMEL_REGISTRO", pasta.filePath("nenhum.reg").toUtf8().constData(), 1);
    for (const auto& c : casos) {
      SCOPED_TRACE(c.motivo + (semRegistro ? " (sem registro)" : ""));
      EXPECT_EQ(Executar(c.args), 2);
      // The error line reads "quib01 <subcommand>: <reason>", and the usage for that subcommand
      // follows it on erros.
      const std::string inicio = "quib01 " + c.args.front() + ": " + c.motivo;
      EXPECT_EQ(erros.str().rfind(inicio, 0), 0u) << erros.str();
      EXPECT_NE(erros.str().find("\nUso: quib01 " + c.args.front()), std::string::npos) << erros.str();
      EXPECT_EQ(saida.str(), "");  // no start-up message: it never ran
      EXPECT_FALSE(ModulosCriados());
    }
  }
  // Restores a readable registry without LOJA after the missing-file pass.
  EscreverRegistro("\"UsaBancoOffLine\"=dword:00000001\r\n");
  // Good options get through to the start-up, which stops here for want of the store code.
  for (const auto& args : {std::vector<std::string>{"enviar", "--tipos", "0, 13", "--data", "5.3.2024"},
                           std::vector<std::string>{"importar-movimentos", "--todas-as-datas"},
                           std::vector<std::string>{"receber", "--cadastros", "clie01", "--todos-os-registros"}}) {
    // Status 1 from the stopped start-up shows these options passed the check. A space after a
    // comma in "0, 13" is accepted, while a leading space in " 1.1.2024" is not.
    EXPECT_EQ(Executar(args), 1);
    EXPECT_NE(saida.str().find("] - VarMEL: Loja não atribuida - Execute o VarmelConfig\n"), std::string::npos);
    // Clears the shutdown request the stopped start-up leaves, before the next run.
    LimparSolicitacaoDeEncerramento();
  }
}

// Without --tipos each direction takes what its window command takes; --tipos replaces that.
TEST(OpcoesMovimentosTest, TiposSemListaSeguemAJanela) {
  const struct {
    TDestinoAtualizacao destino;
    std::vector<std::string> args;
    std::vector<int> tipos;
  } casos[] = {
      {daLojaParaEcritorio, {}, {0, 1, 2, 3, 9, 10, 11, 12, 13}},
      {daLojaParaEcritorio, {"--todas-as-datas"}, {0, 1, 2, 3, 9, 10, 11, 12, 13}},
      {daEscritorioParaLoja, {}, {7}},
      {daLojaParaEcritorio, {"--tipos", "4"}, {4}},
      {daEscritorioParaLoja, {"--tipos", "13,0", "--tipos", "6"}, {0, 6, 13}},
  };
  // Repeated --tipos options add up: "13,0" and then "6" mark {0, 6, 13}. Any --tipos replaces the
  // direction's default list entirely, as "4" gives {4} alone.
  for (const auto& c : casos) {
    std::vector<int> tipos;
    const OpcoesMovimentos o = LerOpcoesMovimentos(c.destino, c.args);
    // The marked indices are gathered in ascending order, so the expected lists are sorted.
    for (int t = 0; t < kQuantidadeTiposMovimento; ++t)
      if (o.tipos[t]) tipos.push_back(t);
    EXPECT_EQ(tipos, c.tipos) << c.destino << " " << c.args.size();
  }
}

// A database error logged during the run fails the command even when the operation answers
// success; an operation without one keeps its status.
TEST_F(LinhaDeComandoTest, ErroDeBancoNaExecucaoDa1) {
  // The failing query makes the run fail even when the operation answers 0. kMensagemErrosNoBanco
  // is logged only when that changes the status: operation 0 becomes status 1.
  auto conexao = teste::NovoBancoDeTeste("linha-erro-banco").Conectar();
  const struct {
    const char* sql;
    int operacao, status;
  } casos[] = {
      {"select count(*) from RDB$DATABASE", 0, 0},
      {"select Nada from TabelaQueNaoExiste", 0, 1},
      {"select Nada from TabelaQueNaoExiste", 1, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(ExecutarTeste([&](const auto&) {
                auto q = CriarQuery(*conexao);
                AbrirSQL(*q, c.sql, false);
                return c.operacao;
              }),
              c.status);
    // In the third case the operation already answered 1, so there is nothing to override and the
    // message is absent.
    EXPECT_EQ(saida.str().find(kMensagemErrosNoBanco) != std::string::npos, c.status == 1 && c.operacao == 0)
        << saida.str();
  }
}

TEST_F(LinhaDeComandoTest, SegundaCopiaRecusada) {
  InstanciaUnica primeira;
  // This process holds the lock. The frame refuses the run with kSaidaOutraCopia before the
  // operation is called, and it names this pid.
  ASSERT_TRUE(primeira.Adquirir());
  EXPECT_EQ(ExecutarTeste([](const auto&) { return 0; }), kSaidaOutraCopia);
  EXPECT_FALSE(chamado);
  // The other copy here is this process.
  EXPECT_NE(saida.str().find("] - Quib 01: Você não pode executar outra cópia do aplicativo (em execução: pid " +
                             std::to_string(getpid()) + ", usuário "),
            std::string::npos)
      << saida.str();
}

TEST_F(LinhaDeComandoTest, SubcomandoRegistro) {
  teste::RegistroDeTeste registro;
  registro.EscreverChaveDeInstalacao({{"LOJA", std::string("07")}, {"LJ_CODCLI", 1}, {"CNH", std::string("x")}});
  EXPECT_EQ(Executar({"registro"}), 0) << saida.str();
  // CNH is shown masked as "***"; the other values appear as "NAME = value" lines.
  for (const char* linha : {"\nLOJA = 07\n", "\nLJ_CODCLI = 1\n", "\nCNH = ***\n", "\nCaixa_Num = 3\n"})
    EXPECT_NE(saida.str().find(linha), std::string::npos) << linha << saida.str();

  // A value the settings need is missing: shown as a problem, and the key fails.
  registro.Escrever(teste::SemValor(teste::ChaveDeInstalacao({{"LOJA", std::string("07")}}), "Caixa_Num"));
  // Without Caixa_Num the command reports the problem and fails with 1; an offline flag of 0 also
  // fails, and an extra argument is a usage error.
  EXPECT_EQ(Executar({"registro"}), 1);
  EXPECT_NE(saida.str().find("Problema: falta o valor 'Caixa_Num' (dword)"), std::string::npos) << saida.str();
  registro.EscreverChaveDeInstalacao({{"UsaBancoOffLine", 0}});
  EXPECT_EQ(Executar({"registro"}), 1);
  EXPECT_EQ(Executar({"registro", "extra"}), 2);
}

TEST_F(LinhaDeComandoTest, AjudaDeCadaSubcomandoPorHelpEPorOpcao) {
  for (const auto& s : Subcomandos()) {
    SCOPED_TRACE(s.nome);
    // For each subcommand in the table, "--help" and "help <name>" must give the same text, and
    // that text includes the exit-code legend.
    ASSERT_EQ(Executar({s.nome, "--help"}), 0);
    const std::string ajuda = saida.str();
    EXPECT_EQ(ajuda.rfind("Uso: quib01 " + s.nome, 0), 0u) << ajuda;
    EXPECT_NE(ajuda.find("3 outra cópia em execução"), std::string::npos);
    ASSERT_EQ(Executar({"help", s.nome}), 0);
    EXPECT_EQ(saida.str(), ajuda);
  }
  ASSERT_EQ(Executar({"help", "enviar"}), 0);
  // The type list pads each number to four characters, right-aligned: "   0" and "  12".
  for (const char* tipo : {"\n   0 fundo-de-caixa\n", "\n   1 venda\n", "\n   5 devolucao-para-fabrica\n",
                           "\n  12 fechamento-caixa-por-valores\n", "\n  13 circulacao-de-clientes\n"})
    EXPECT_NE(saida.str().find(tipo), std::string::npos) << tipo << saida.str();
  EXPECT_EQ(Executar({"help"}), 0);
  EXPECT_NE(saida.str().find("help <subcomando>"), std::string::npos);
  // "help" with an unknown subcommand is a usage error, 2.
  EXPECT_EQ(Executar({"help", "nada"}), 2);
}

// "--opcao=valor" reaches the options reader as "--opcao valor": the reader's own error names
// the value, which it could only see split.
TEST_F(LinhaDeComandoTest, OpcaoComIgual) {
  // "--json=sim" splits into "--json" and "sim". Since verificar takes --json with no value, "sim"
  // is left over as an unknown option.
  const struct {
    std::vector<std::string> args;
    std::string erro;
  } casos[] = {
      {{"enviar", "--data=31.02.2024"}, "data inválida: 31.02.2024"},
      {{"enviar", "--tipos=venda,vales", "--data=31.02.2024"}, "data inválida: 31.02.2024"},
      {{"enviar", "--tipos=venda,nada"}, "tipos inválidos: venda,nada"},
      {{"receber", "--data=1.1", "--todos-os-registros"}, "1.1"},
      {{"verificar", "--json=sim"}, "opção desconhecida: sim"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Executar(c.args), 2) << c.args.back();
    EXPECT_NE(erros.str().find(c.erro), std::string::npos) << erros.str();
  }
}

TEST(TiposDaOpcaoTest, NumerosENomes) {
  auto marcados = [](const TTiposMovimento& t) {
    std::vector<int> r;
    for (int i = 0; i < kQuantidadeTiposMovimento; ++i)
      if (t[i]) r.push_back(i);
    return r;
  };
  const struct {
    std::string lista;
    std::vector<int> tipos;
  } validos[] = {
      {"venda,vales", {1, 10}},
      {"Fundo-de-Caixa", {0}},
      {"devolução-para-fábrica", {5}},
      {"DEPOSITO, 2", {2, 11}},
      {"circulacao-de-clientes,13", {13}},
      {"0,contas-a-receber-de-funcionarios,contas-a-receber", {0, 6, 7}},
  };
  // Names ignore case and accents, a space may follow a comma, and numbers and names mix. A repeat
  // merges: "circulacao-de-clientes,13" marks only 13.
  for (const auto& c : validos) EXPECT_EQ(marcados(LerTiposDaOpcao(c.lista)), c.tipos) << c.lista;
  // Rejected: an unknown name, a number out of range, an empty list, and an empty item between
  // commas.
  for (const char* invalida : {"vendas", "14", "", "venda,,vales", "movimento-nao-programado", "-1"})
    EXPECT_THROW(LerTiposDaOpcao(invalida), ErroDeUso) << invalida;
  // Every type's command-line name reads back as that type alone.
  for (int t = 0; t < kQuantidadeTiposMovimento; ++t)
    EXPECT_EQ(marcados(LerTiposDaOpcao(NomeDoTipoNaLinhaDeComando(t))), std::vector<int>{t});
}

TEST(JanelaHeadlessTest, LogAvisosEProgressoNoMaximoUmPorSegundo) {
  DefinirRelogio([] { return CodificarData(2024, 5, 31) + CodificarHora(14, 25, 30); });
  std::ostringstream saida, erros;
  std::chrono::steady_clock::time_point agora{};
  // The port takes its clock for progress from this lambda, so the test moves `agora` by hand.
  JanelaHeadless janela(saida, erros, [&] { return agora; });

  janela.AddLog("Preparar para importar", true);  // nothing written yet: no blank line
  janela.InicializarBarrasdePrograsso(true, "Importando Produtos [ ABRIR ]", -1, 100);
  agora += std::chrono::milliseconds(400);
  // Only 400 ms after the last progress line, so it is dropped.
  janela.InicializarBarrasdePrograsso(true, "Importando Produtos", 1, 12345);  // within the second
  agora += std::chrono::milliseconds(600);
  // 1000 ms after the last written line, so it is written. The counts use dot thousands
  // separators, right-aligned to seven characters: "  1.234" and " 12.345".
  janela.InicializarBarrasdePrograsso(true, "Importando Produtos", 1234, 12345);
  janela.InicializarBarrasdePrograsso(false, "", 0, 0);
  janela.AddLog("violation of PRIMARY or UNIQUE KEY", true);
  janela.MostrarInformacao("Esse banco está faltando \"Parâmetros do Sistema\"");
  janela.MostrarErro("Não foi possível");
  // Only the SQL goes to erros, without a timestamp. Information and errors go to saida, prefixed
  // "VarMEL: " and "Erro: ".
  janela.SetMemo2("select 1 from rdb$database");

  const std::string h = "[31.05.2024-14:25:30] - ";
  EXPECT_EQ(saida.str(), h + "Preparar para importar\n" + h + "Importando Produtos [ ABRIR ]\n" + h +
                             "Importando Produtos [   1.234/ 12.345 ]\n\n" + h +
                             "violation of PRIMARY or UNIQUE KEY\n" + h +
                             "VarMEL: Esse banco está faltando \"Parâmetros do Sistema\"\n" + h +
                             "Erro: Não foi possível\n");
  EXPECT_EQ(erros.str(), "select 1 from rdb$database\n");
  // Restores the default clock so later tests do not see the fixed time.
  DefinirRelogio({});
}

}  // namespace
}  // namespace quib
