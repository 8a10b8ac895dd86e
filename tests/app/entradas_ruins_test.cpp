// Hand-edited input that the program must refuse with a message, a failing status, and
// nothing written anywhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/linha_de_comando.h"
#include "app/subcomandos.h"
#include "db/modulos.h"
#include "pasta_temporaria.h"
#include "plataforma/aplicacao.h"

namespace quib {
namespace {

namespace fs = std::filesystem;

// ASCII test text as regedit writes it: UTF-16LE with its mark.
std::string Utf16(const std::string& ascii) {
  // "\xFF\xFE" is the UTF-16LE byte-order mark. Each ASCII character is then followed by a zero
  // byte, so "AB" becomes FF FE 41 00 42 00, and the result always has an even length.
  std::string saida = "\xFF\xFE";
  for (char c : ascii) {
    saida += c;
    saida += '\0';
  }
  return saida;
}

// The program's own daily log files ("Log/Quib01-AAAA-MM-DD.log") and their folder: the refusal
// is logged there.
bool LogDoPrograma(const fs::directory_entry& e) {
  // Skipping the folder entry only keeps it out of the map. The recursive iterator still walks
  // into it, and its files are filtered by the check below.
  if (e.is_directory()) return e.path().filename() == "Log";
  const std::string nome = e.path().filename().string();
  // `rfind(prefix, 0) == 0` is a starts-with test. All three conditions must hold, so any other
  // file that appears inside Log still counts as written output.
  return e.path().parent_path().filename() == "Log" && nome.rfind("Quib01-", 0) == 0 && e.path().extension() == ".log";
}

// Every file under a folder with its bytes, but for the daily log: equal before and after means
// nothing else was written.
std::map<std::string, std::string> Conteudo(const fs::path& pasta) {
  // std::map keeps the paths sorted, so two snapshots compare equal whatever order the directory
  // iterator yields them in.
  std::map<std::string, std::string> arquivos;
  for (const auto& e : fs::recursive_directory_iterator(pasta)) {
    if (LogDoPrograma(e)) continue;
    // Folders and other non-regular entries get a "<pasta>" marker instead of bytes, so even a new
    // empty folder changes the snapshot.
    arquivos[e.path().string()] = e.is_regular_file() ? teste::LerArquivo(e.path().string()) : "<pasta>";
  }
  return arquivos;
}

// Points the program's lock folder, home folder and registry file at temporary paths through the
// environment. The lock folder is a separate temporary folder, so lock files never show up in the
// snapshot of `pasta`.
class EntradasRuinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The home folder exists before the first snapshot, so its creation is never taken as output
    // of a refused command.
    fs::create_directories(dados());
    setenv("QUIB01_PASTA_TRAVAS", travas.caminho.c_str(), 1);  // lock files stay: not under `pasta`
    setenv("VARMEL_HOME", dados().c_str(), 1);
    setenv("VARMEL_REGISTRO", registro().c_str(), 1);
    // Cleared here, in TearDown and after every run below, so a shutdown request left by one run
    // never carries into the next.
    LimparSolicitacaoDeEncerramento();
  }
  void TearDown() override {
    // Unset so that later tests in the same process do not inherit paths into this test's
    // temporary folders.
    for (const char* v : {"QUIB01_PASTA_TRAVAS", "VARMEL_HOME", "VARMEL_REGISTRO"}) unsetenv(v);
    LimparSolicitacaoDeEncerramento();
    // Called after every run as well, so ModulosCriados() starts false for each check.
    LiberarModulos();
  }
  fs::path dados() const { return pasta.caminho / "VarMEL"; }
  // The registry file sits inside `pasta` beside the home folder, so it is part of the snapshot
  // too. It is written before `antes` is taken.
  std::string registro() const { return (pasta.caminho / "VarMEL.reg").string(); }

  // Runs one subcommand in-process by filling LinhaDeComando directly instead of parsing argv.
  // Both streams are emptied first, so each check sees only this run's output.
  int Executar(const Subcomando& s) {
    LinhaDeComando linha;
    linha.modo = ModoDeExecucao::Subcomando;
    linha.subcomando = &s;
    saida.str("");
    erros.str("");
    return ExecutarLinhaDeComando(linha, saida, erros);
  }

  teste::PastaTemporaria pasta{"entradas-ruins"};
  teste::PastaTemporaria travas{"entradas-ruins-travas"};
  std::ostringstream saida, erros;
};

const std::string kCabecalho =
    "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]\r\n";
const std::string kOffLine = "\"UsaBancoOffLine\"=dword:00000001\r\n";

// A registry file the store check cannot take stops both the `registro` command and the start-up
// of every command with status 1 and a line naming what is wrong; the operation never runs.
TEST_F(EntradasRuinsTest, RegistroRuimParaComMensagemSemGravarNada) {
  // A well-formed file with both required values. It is the base that the lost-byte case damages.
  const std::string bom = Utf16(kCabecalho + kOffLine + "\"LOJA\"=\"02\"\r\n");
  std::string semUmByte = bom;
  semUmByte.erase(Utf16(kCabecalho).size() + 5, 1);  // one byte lost inside the first value
  // 1 << 20 = 1048576 characters, the count the expected message quotes.
  const std::string umMega(1 << 20, '7');
  // The first four cases are UTF-16 that breaks off or loses its alignment, reported with a line
  // number. The rest parse but miss a value, give it the wrong type or length, or put it outside
  // the exact key that is read; each such placement counts as the store being unset.
  const struct {
    const char* nome;
    std::string bytes;
    std::string mensagem;  // with the registry path, "<arquivo>" is replaced
  } casos[] = {
      {"UTF-16 cortado dentro de um texto", Utf16(kCabecalho + kOffLine + "\"LOJA\"=\"0"),
       "Arquivo de registro '<arquivo>', linha 5: aspas não fechadas"},
      {"UTF-16 cortado dentro do nome", Utf16(kCabecalho + "\"LOJA\"=\"02\"\r\n\"UsaBanco"),
       "Arquivo de registro '<arquivo>', linha 5: "},
      {"número ímpar de bytes no fim", bom + "\r", "Arquivo de registro '<arquivo>', linha 6: "},
      {"um byte perdido no meio", semUmByte, "Arquivo de registro '<arquivo>', linha 4: "},
      {"sem LOJA", kCabecalho + kOffLine, "Loja não atribuida - Execute o VarmelConfig"},
      {"sem UsaBancoOffLine", kCabecalho + "\"LOJA\"=\"02\"\r\n",
       "Erro ao ler o valor 'UsaBancoOffLine' do registro: o valor não existe"},
      {"LOJA como número", kCabecalho + kOffLine + "\"LOJA\"=dword:00000002\r\n",
       "Erro ao ler o valor 'LOJA' do registro: o valor não é um texto"},
      {"UsaBancoOffLine como texto", kCabecalho + "\"UsaBancoOffLine\"=\"1\"\r\n\"LOJA\"=\"02\"\r\n",
       "Erro ao ler o valor 'UsaBancoOffLine' do registro: o valor não é um número (dword)"},
      {"LJ_CODCLI como binário", kCabecalho + kOffLine + "\"LOJA\"=\"02\"\r\n\"LJ_CODCLI\"=hex:01\r\n",
       "Erro ao ler o valor 'LJ_CODCLI' do registro: o valor não é um número (dword)"},
      {"LOJA de 1 MB", kCabecalho + kOffLine + "\"LOJA\"=\"" + umMega + "\"\r\n",
       "O valor 'LOJA' do registro '<arquivo>' tem 1048576 caracteres e o código da loja comporta 2 - Execute o "
       "VarmelConfig"},
      {"LOJA de três letras acentuadas", kCabecalho + kOffLine + "\"LOJA\"=\"ção\"\r\n",
       "O valor 'LOJA' do registro '<arquivo>' tem 3 caracteres e o código da loja comporta 2"},
      {"LOJA na chave de cima", kCabecalho + kOffLine + "[HKEY_CURRENT_USER\\Software\\Bramolini]\r\n\"LOJA\"=\"02\"\r\n",
       "Loja não atribuida - Execute o VarmelConfig"},
      {"LOJA numa subchave", kCabecalho + kOffLine + "[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL\\Loja]\r\n"
                                                     "\"LOJA\"=\"02\"\r\n",
       "Loja não atribuida - Execute o VarmelConfig"},
      {"chave na máquina e não no usuário",
       "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Bramolini\\VarMEL]\r\n" + kOffLine +
           "\"LOJA\"=\"02\"\r\n",
       "Loja não atribuida - Execute o VarmelConfig"},
      {"valores antes de qualquer chave",
       "Windows Registry Editor Version 5.00\r\n\r\n" + kOffLine + "\"LOJA\"=\"02\"\r\n",
       "Loja não atribuida - Execute o VarmelConfig"},
  };
  // Set only by the test operation's body; it must stay false, showing the refusal came before the
  // operation.
  bool chamado = false;
  // The factory returns a lambda that captures `chamado` by reference, so any run that reached the
  // operation would flip it.
  Subcomando comInicio{"teste", "", "subcomando de teste",
                       [&](const ArgumentosDoSubcomando&) -> Operacao {
                         return [&] {
                           chamado = true;
                           return 0;
                         };
                       },
                       true};
  // The real `registro` command, found by name; the ASSERT stops the test if it is absent.
  const Subcomando* registroCmd = ProcurarSubcomando("registro");
  ASSERT_NE(registroCmd, nullptr);

  for (const auto& c : casos) {
    // Each case overwrites the registry file before the snapshot, so this write itself is not
    // counted as output.
    teste::EscreverArquivo(registro(), c.bytes);
    std::string mensagem = c.mensagem;
    // Replaces the first "<arquivo>" (9 characters) with the real path; each expected message
    // holds it at most once.
    if (auto p = mensagem.find("<arquivo>"); p != std::string::npos) mensagem.replace(p, 9, registro());
    const auto antes = Conteudo(pasta.caminho);
    // The cast gives both list elements the type `const Subcomando*`, which a braced list needs to
    // deduce one element type.
    for (const Subcomando* s : {registroCmd, static_cast<const Subcomando*>(&comInicio)}) {
      SCOPED_TRACE(std::string(c.nome) + " / " + s->nome);
      chamado = false;
      // Status 1 is the refusal; both the `registro` command and the test command must fail the
      // same way on every case.
      EXPECT_EQ(Executar(*s), 1);
      EXPECT_FALSE(chamado);
      EXPECT_FALSE(ModulosCriados());
      // The message is looked for on standard output. The failure print is cut to 2000 characters,
      // so the 1 MB case stays readable.
      EXPECT_NE(saida.str().find(mensagem), std::string::npos) << saida.str().substr(0, 2000);
      // Apart from the daily log, not one file or folder under `pasta` may appear, vanish or
      // change.
      EXPECT_EQ(Conteudo(pasta.caminho), antes);
      LimparSolicitacaoDeEncerramento();
      // Both resets run after each command, so the second command of a case starts as clean as the
      // first.
      LiberarModulos();
    }
  }
}

}  // namespace
}  // namespace quib
