/*
 * Tests reading, saving and reporting on the Quib01.cfg settings file, each in a fresh temporary
 * folder. LerConfiguracao fills a TConfiguracao from the file and shows it on the page
 * (Controles), while LerArquivoConfiguracao fills memory only. GravarConfiguracao copies the page
 * into memory and then writes the file. Problems go to a recording window installed per case and
 * detached with DefinirJanela(nullptr), and ProblemasDaConfiguracao keeps them for the run. The
 * last test covers how the data folder, and so the file's path, comes from the environment.
 */
#include "db/configuracao_arquivo.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "janela_gravadora.h"
#include "pasta_temporaria.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "plataforma/pasta_dados.h"

namespace quib {
namespace {

const TDateTime kUmaHora = CodificarHora(1, 0, 0);

// Each test gets its own folder, a TConfiguracao at Inicial() and a default page, so no state
// carries over between tests.
class ConfiguracaoArquivoTest : public testing::Test {
 protected:
  void Escrever(const std::string& bytes) { teste::EscreverArquivo(caminho_, bytes); }
  std::string Ler() const { return teste::LerArquivo(caminho_); }
  // Every switch false, every interval zero: the memory before the file is read.
  static TConfiguracao Inicial() { return TConfiguracao{}; }

  // Declared before pasta_ and caminho_ because members initialise in declaration order and both
  // paths are built from this folder.
  teste::PastaTemporaria temporaria_{"config"};
  std::string pasta_ = temporaria_.caminho.string();
  std::string caminho_ = pasta_ + "/Quib01.cfg";
  TConfiguracao config_ = Inicial();
  Controles tela_;
};

// With no file the built-in defaults apply: both switches on, send at start-up on, every interval
// one hour. Reading does not create the file.
TEST_F(ConfiguracaoArquivoTest, WithoutTheFileTheDefaultsAreUsedAndNothingIsWritten) {
  LerConfiguracao(config_, tela_, caminho_);

  EXPECT_TRUE(config_.ReceberAtivado);
  EXPECT_FALSE(config_.ReceberCargaDiaIniPrg);
  EXPECT_TRUE(config_.EnviarAtivado);
  EXPECT_TRUE(config_.EnviarMovIniPrg);
  // ChavesIntervalo pairs each interval's member in memory (valor) with its page field (campo), so
  // both sides are checked per key.
  for (const auto& i : ChavesIntervalo()) {
    EXPECT_EQ(FormatarHora(config_.*i.valor), "01:00:00") << i.chave;
    EXPECT_EQ(FormatarHora((tela_.*i.campo).valor), "01:00:00") << i.chave;
  }
  // The page shows the memory.
  EXPECT_TRUE(tela_.cbConfigReceberAtivado.checked);
  EXPECT_FALSE(tela_.cbConfigReceberCargaDiaIniPrg.checked);
  EXPECT_TRUE(tela_.cbConfigEnviarAtivado.checked);
  EXPECT_TRUE(tela_.cbConfigEnviarMovIniPrg.checked);
  EXPECT_TRUE(tela_.cbConfigEnviarMovIniPrg.enabled);
  EXPECT_TRUE(std::filesystem::is_empty(pasta_));
}

// A FIFO with no writer would block a plain open, so the read must refuse it without opening it.
// It logs the reason and leaves every value in memory as it was.
TEST_F(ConfiguracaoArquivoTest, AFifoInPlaceOfTheFileIsLoggedAtOnceAndTheMemoryStays) {
  ASSERT_EQ(mkfifo(caminho_.c_str(), 0600), 0);
  auto gravadora = teste::InstalarJanelaGravadora();
  config_.EnviarAtivado = true;
  LerArquivoConfiguracao(config_, caminho_);
  EXPECT_TRUE(config_.EnviarAtivado);
  EXPECT_FALSE(config_.ReceberAtivado);
  EXPECT_EQ(gravadora->logs, (std::vector<std::string>{"Erro: Não foi possível ler o arquivo '" + caminho_ +
                                                        "': não é um arquivo comum; o recebimento fica desligado"}));
  // Sets the window back to null so later logs no longer reach this test's recorder.
  DefinirJanela(nullptr);
}

// A hand-edited value the reader cannot take keeps the one in memory and is logged with its line;
// reading never writes the file.
TEST_F(ConfiguracaoArquivoTest, UnreadableValuesAreLoggedWithTheirLineAndKeepTheMemory) {
  const std::string arquivo = "Erro: Arquivo de configuração '" + caminho_ + "'";
  const struct {
    const char* nome;
    std::string bytes;
    std::vector<std::string> logs;
  } casos[] = {
      {"hora impossível", "[Receber]\r\nAtivado=1\r\n[Enviar]\r\nVales=25:99:99\r\n",
       {arquivo + ", linha 4: Vales=25:99:99 não é uma hora; fica 00:30:00"}},
      {"intervalo negativo", "[Enviar]\r\n\r\nCheq01=-1\r\n",
       {arquivo + ", linha 3: Cheq01=-1 não é uma hora; fica 00:30:00; o recebimento fica desligado"}},
      {"interruptor e intervalo ilegíveis", "[Enviar]\nAtivado=sim\nCheq01=\n",
       {arquivo + ", linha 2: Ativado=sim não é um número; fica 1",
        arquivo + ", linha 3: Cheq01= não é uma hora; fica 00:30:00; o recebimento fica desligado"}},
      {"lixo binário", std::string("\x00\x01\x02\xC3\x28\xFF=\x1B[31m\r\n\x7F\x80[\x90\n", 19),
       {arquivo + " tem bytes nulos (texto UTF-16 sem a marca BOM?) e nenhuma seção [Receber] ou [Enviar]; "
                  "o recebimento fica desligado"}},
      {"valores legíveis", "[Enviar]\r\nAtivado=0\r\nCheq01=0:5\r\nVales=00:00:00\r\n", {}},
  };
  // Each case starts from the same memory: send on and both intervals at 00:30:00. The suffix
  // about receiving appears only when the file has no [Receber] section.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Escrever(c.bytes);
    auto gravadora = teste::InstalarJanelaGravadora();
    TConfiguracao config = Inicial();
    config.EnviarAtivado = true;
    config.Cheq01 = config.Vales = CodificarHora(0, 30, 0);
    LerArquivoConfiguracao(config, caminho_);
    EXPECT_EQ(gravadora->logs, c.logs);
    // Memory is checked only when something was logged, because the readable case changes Cheq01
    // and Vales on purpose.
    if (!c.logs.empty()) {
      EXPECT_TRUE(config.EnviarAtivado);
      EXPECT_EQ(FormatarHora(config.Cheq01), "00:30:00");
      EXPECT_EQ(FormatarHora(config.Vales), "00:30:00");
    }
    // Reading leaves the bytes exactly as written and adds nothing to the folder, which holds only
    // this one entry.
    EXPECT_EQ(Ler(), c.bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pasta_), {}), 1);
    DefinirJanela(nullptr);
  }
}

// A file that is there but cannot be taken as settings leaves both switches off, as the reading
// rules decide, and says so as an error naming the file and the problem; the problems stay for
// the run, and a start without the file clears them.
TEST_F(ConfiguracaoArquivoTest, AFileThatIsNoSettingsLeavesBothOffAndSaysWhyAsAnError) {
  // Puts a zero byte after each ASCII byte: UTF-16 little-endian with no BOM.
  auto utf16SemBom = [](const std::string& ascii) {
    std::string bytes;
    for (char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
  };
  const struct {
    const char* nome;
    std::function<void()> preparar;
    std::vector<std::string> problemas;  // what each error line says, in order
  } casos[] = {
      {"vazio", [&] { Escrever(""); }, {"está vazio"}},
      {"só brancos", [&] { Escrever("\r\n  \r\n"); }, {"está vazio"}},
      {"lixo", [&] { Escrever("isto não é um arquivo de configuração\n"); }, {"não tem a seção [Receber] nem a [Enviar]"}},
      {"uma pasta", [&] { std::filesystem::create_directory(caminho_); }, {"não é um arquivo comum"}},
      {"um FIFO", [&] { ASSERT_EQ(mkfifo(caminho_.c_str(), 0600), 0); }, {"não é um arquivo comum"}},
      {"/dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", caminho_); }, {"não é um arquivo comum"}},
      {"mais de 1 MB", [&] { Escrever("[Enviar]\nAtivado=1\n;" + std::string(1u << 20, 'x') + "\n"); },
       {"o arquivo passa de 1 MB"}},
      {"UTF-16 sem BOM", [&] { Escrever(utf16SemBom("[Receber]\r\nAtivado=1\r\n[Enviar]\r\nAtivado=1\r\n")); },
       {"texto UTF-16 sem a marca BOM"}},
      {"Ativado=sim", [&] { Escrever("[Receber]\nAtivado=sim\n[Enviar]\nAtivado=sim\n"); },
       {"linha 2: Ativado=sim não é um número; fica 0", "linha 4: Ativado=sim não é um número; fica 0"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Clears whatever the last case left at the path, whether a file, a folder or a link.
    std::filesystem::remove_all(caminho_);
    c.preparar();
    auto gravadora = teste::InstalarJanelaGravadora();
    config_ = Inicial();
    LerConfiguracao(config_, tela_, caminho_);
    EXPECT_FALSE(config_.ReceberAtivado);
    EXPECT_FALSE(config_.EnviarAtivado);
    EXPECT_FALSE(tela_.cbConfigEnviarAtivado.checked);
    // One log line per expected problem, and each line is "Erro: " plus the stored problem, so the
    // log and ProblemasDaConfiguracao cannot drift apart.
    ASSERT_EQ(gravadora->logs.size(), c.problemas.size());
    ASSERT_EQ(ProblemasDaConfiguracao().size(), c.problemas.size());
    for (size_t i = 0; i < c.problemas.size(); ++i) {
      EXPECT_EQ(gravadora->logs[i], "Erro: " + ProblemasDaConfiguracao()[i]);
      EXPECT_NE(gravadora->logs[i].find("'" + caminho_ + "'"), std::string::npos) << gravadora->logs[i];
      EXPECT_NE(gravadora->logs[i].find(c.problemas[i]), std::string::npos) << gravadora->logs[i];
    }
    // Only the last line carries the notice that both directions are off.
    EXPECT_NE(gravadora->logs.back().find("; envio e recebimento ficam desligados"), std::string::npos);
    // Said again on request (the window, after its log was cleared).
    gravadora->logs.clear();
    // The stored problems are logged again on request, as many as before.
    RelatarProblemasDaConfiguracao();
    EXPECT_EQ(gravadora->logs.size(), c.problemas.size());
    DefinirJanela(nullptr);
  }
  // Saved from the page, the file holds every key: nothing is left to report.
  Escrever("");
  LerConfiguracao(config_, tela_, caminho_);
  ASSERT_FALSE(ProblemasDaConfiguracao().empty());
  GravarConfiguracao(tela_, config_, caminho_);
  EXPECT_TRUE(ProblemasDaConfiguracao().empty());

  // Starting without the file also clears them and brings back the defaults, with send on.
  std::filesystem::remove_all(caminho_);
  config_ = Inicial();
  LerConfiguracao(config_, tela_, caminho_);
  EXPECT_TRUE(config_.EnviarAtivado);
  EXPECT_TRUE(ProblemasDaConfiguracao().empty());
}

// With no [Enviar] section, send is off and each interval reads as zero except Clie01Circula,
// which the circulation rule raises to one hour. The page disables the interval fields because
// send is off, and the file is not rewritten.
TEST_F(ConfiguracaoArquivoTest, AFileWithOnlyReceberLeavesSendingOffAndZeroIntervals) {
  const std::string arquivo = "[Receber]\r\nAtivado=1\r\nCargaDiaIniPrg=1\r\n";
  Escrever(arquivo);
  LerConfiguracao(config_, tela_, caminho_);

  EXPECT_TRUE(config_.ReceberAtivado);
  EXPECT_TRUE(config_.ReceberCargaDiaIniPrg);
  EXPECT_FALSE(config_.EnviarAtivado);
  EXPECT_FALSE(config_.EnviarMovIniPrg);
  for (const auto& i : ChavesIntervalo()) {
    std::string esperado = std::string(i.chave) == "Clie01Circula" ? "01:00:00" : "00:00:00";
    EXPECT_EQ(FormatarHora(config_.*i.valor), esperado) << i.chave;
    EXPECT_FALSE((tela_.*i.campo).enabled) << i.chave;
  }
  EXPECT_FALSE(tela_.cbConfigEnviarAtivado.checked);
  EXPECT_FALSE(tela_.cbConfigEnviarMovIniPrg.enabled);
  EXPECT_EQ(Ler(), arquivo);
}

// Clie01Circula ends at 01:00:00 when it would be zero, empty, unreadable, under one second, or
// missing with zero in memory. A missing key with 00:30:00 in memory keeps 00:30:00, and 25:00:00
// is rejected and keeps 00:02:00. Key case and spaces are ignored, and "0:5" reads as 00:05:00.
TEST_F(ConfiguracaoArquivoTest, ReadValuesFollowTheProfileRulesAndTheCirculationRule) {
  struct Caso {
    const char* linha;          // in [Enviar]; "" for no line at all
    TDateTime memoria;          // the value in memory before the read
    const char* circulacao;     // Clie01Circula after the read
  } casos[] = {
      {"Clie01Circula=00:00:00", 0, "01:00:00"},
      {"Clie01Circula=", 0, "01:00:00"},
      {"Clie01Circula=meia hora", 0, "01:00:00"},
      {"Clie01Circula=00:00:00.400", 0, "01:00:00"},  // shows as 00:00:00
      {"", 0, "01:00:00"},
      {"", CodificarHora(0, 30, 0), "00:30:00"},        // a missing key keeps the memory
      {"Clie01Circula=00:00:01", 0, "00:00:01"},
      {"clie01circula = 0:5 ", 0, "00:05:00"},
      {"Clie01Circula=25:00:00", CodificarHora(0, 2, 0), "00:02:00"},
  };
  for (const auto& c : casos) {
    // The fixed lines check three rules at once: Pedi01_TpG=0 stays zero, Ativado=7 reads as true,
    // and MovIniPrg=sim keeps the true already in memory.
    Escrever(std::string("[Enviar]\nPedi01_TpG=00:00:00\nAtivado=7\nMovIniPrg=sim\n") + c.linha + "\n");
    TConfiguracao config = Inicial();
    config.Clie01Circula = c.memoria;
    config.EnviarMovIniPrg = true;
    LerArquivoConfiguracao(config, caminho_);
    EXPECT_EQ(FormatarHora(config.Clie01Circula), c.circulacao) << c.linha;
    EXPECT_EQ(FormatarHora(config.Pedi01_TpG), "00:00:00") << "only the circulation is raised";
    EXPECT_TRUE(config.EnviarAtivado) << "any non-zero integer is true";
    EXPECT_TRUE(config.EnviarMovIniPrg) << "a non-integer keeps the value in memory";
  }
}

// Saving the defaults into a missing file writes both sections with CRLF line ends and the
// thirteen keys in this order.
TEST_F(ConfiguracaoArquivoTest, AFirstSaveWritesTheThirteenKeysInOrder) {
  LerConfiguracao(config_, tela_, caminho_);
  GravarConfiguracao(tela_, config_, caminho_);
  EXPECT_EQ(Ler(),
            "[Receber]\r\nAtivado=1\r\nCargaDiaIniPrg=0\r\n"
            "[Enviar]\r\nAtivado=1\r\nMovIniPrg=1\r\n"
            "Pedi01_TpG=01:00:00\r\nPedi01_Tp1=01:00:00\r\nPedi01_Tp5=01:00:00\r\nPedi01_Tp3=01:00:00\r\n"
            "Paga01DespLoja=01:00:00\r\nPaga01Deposito=01:00:00\r\nVales=01:00:00\r\nCheq01=01:00:00\r\n"
            "Clie01Circula=01:00:00\r\n");
}

// Comments, unknown sections and unknown keys survive a save. Keys already present are rewritten
// in place without spaces, and missing keys are added after the section's last key, before its
// trailing blank line. Only the first section matching [Enviar] in any letter case is read and
// updated, so the later one keeps Cheq01=00:00:09 while the written Cheq01 is zero.
TEST_F(ConfiguracaoArquivoTest, SaveWritesEveryKeyAndKeepsTheFilesOtherLines) {
  Escrever(
      "; agenda da loja\n"
      "[Receber]\n"
      "Ativado=0\n"
      "\n"
      "[Outra]\n"
      "Chave=valor\n"
      "[enviar]\n"
      "VALES = 00:10:00 \n"
      "Extra=42\n"
      "\n"
      "[Enviar]\n"
      "Cheq01=00:00:09\n");
  LerConfiguracao(config_, tela_, caminho_);
  // The operator changes one value only.
  tela_.cbConfigReceberAtivado.checked = true;
  // A TDateTime counts days, so the 45000 whole days are dropped and only the 00:20:00 fraction is
  // kept; the stored value stays below 1.0.
  tela_.edtConfigEnviarPedi01_Tp1.valor = 45000 + CodificarHora(0, 20, 0);  // the date part is dropped
  GravarConfiguracao(tela_, config_, caminho_);

  EXPECT_EQ(FormatarHora(config_.Pedi01_Tp1), "00:20:00");
  EXPECT_LT(config_.Pedi01_Tp1, 1.0);
  EXPECT_EQ(Ler(),
            "; agenda da loja\n"
            "[Receber]\n"
            "Ativado=1\n"
            "CargaDiaIniPrg=0\n"
            "\n"
            "[Outra]\n"
            "Chave=valor\n"
            "[enviar]\n"
            "VALES=00:10:00\n"
            "Extra=42\n"
            "Ativado=0\n"
            "MovIniPrg=0\n"
            "Pedi01_TpG=00:00:00\n"
            "Pedi01_Tp1=00:20:00\n"
            "Pedi01_Tp5=00:00:00\n"
            "Pedi01_Tp3=00:00:00\n"
            "Paga01DespLoja=00:00:00\n"
            "Paga01Deposito=00:00:00\n"
            "Cheq01=00:00:00\n"
            "Clie01Circula=01:00:00\n"
            "\n"
            "[Enviar]\n"
            "Cheq01=00:00:09\n");
}

// What happens to the folder's entries while something runs, as the kernel reports it.
std::vector<std::string> EventosDaPasta(const std::string& pasta, const std::function<void()>& acao) {
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) throw std::runtime_error("inotify_init1");
  inotify_add_watch(fd, pasta.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE);
  acao();
  std::vector<std::string> eventos;
  // Aligned because records are read in place through an inotify_event pointer.
  alignas(inotify_event) char buffer[16384];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
    for (char* p = buffer; p < buffer + n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(p);
      std::string nome = e->len ? e->name : "";
      if (nome.rfind(".Quib01.cfg.", 0) == 0) nome = ".Quib01.cfg.*";  // the temporary file's name varies
      // One event can carry several bits, and each set bit becomes its own entry in this fixed
      // order.
      for (auto [bit, texto] : {std::pair{IN_CREATE, "criado"}, {IN_MODIFY, "alterado"},
                                {IN_CLOSE_WRITE, "fechado"}, {IN_MOVED_FROM, "renomeado de"},
                                {IN_MOVED_TO, "renomeado para"}, {IN_DELETE, "apagado"}})
        if (e->mask & bit) eventos.push_back(std::string(texto) + " " + nome);
      // Each record is the fixed header followed by len bytes of padded name, so this step lands
      // on the next record.
      p += sizeof(inotify_event) + e->len;
    }
  }
  close(fd);
  return eventos;
}

TEST_F(ConfiguracaoArquivoTest, SaveReplacesTheFileOnceAndKeepsItsPermissions) {
  Escrever("[Receber]\r\nAtivado=0\r\n; nota\r\n");
  std::filesystem::permissions(caminho_, std::filesystem::perms(0600));
  LerConfiguracao(config_, tela_, caminho_);
  tela_.cbConfigReceberAtivado.checked = true;

  // Written whole under another name beside it, then renamed over it: never opened in place, so a
  // stop half-way leaves the old file or the new one.
  const std::vector<std::string> esperado{"criado .Quib01.cfg.*", "alterado .Quib01.cfg.*", "fechado .Quib01.cfg.*",
                                          "renomeado de .Quib01.cfg.*", "renomeado para Quib01.cfg"};
  // The expected order shows a temporary file created, written, closed and then renamed onto
  // Quib01.cfg. The real file is never opened for writing.
  EXPECT_EQ(EventosDaPasta(pasta_, [&] { GravarConfiguracao(tela_, config_, caminho_); }), esperado);
  // rfind with position 0 tests for a prefix: Ativado changed in place, the comment kept,
  // CargaDiaIniPrg added.
  EXPECT_EQ(Ler().rfind("[Receber]\r\nAtivado=1\r\n; nota\r\nCargaDiaIniPrg=0\r\n[Enviar]\r\n", 0), 0u);
  // The replacement carries the old file's 0600 mode and does not take the process default.
  EXPECT_EQ(std::filesystem::status(caminho_).permissions(), std::filesystem::perms(0600));

  // Through a link the file it points at is replaced and the link stays.
  const std::string alvo = pasta_ + "/real.cfg";
  std::filesystem::rename(caminho_, alvo);
  std::filesystem::create_symlink("real.cfg", caminho_);
  tela_.cbConfigReceberAtivado.checked = false;
  GravarConfiguracao(tela_, config_, caminho_);
  EXPECT_TRUE(std::filesystem::is_symlink(caminho_));
  EXPECT_EQ(teste::LerArquivo(alvo).rfind("[Receber]\r\nAtivado=0\r\n", 0), 0u);
  // Two entries, the link and real.cfg, mean no temporary file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pasta_), {}), 2);  // nothing left behind
}

// The folder does not exist, so the write must fail. The page values still reach memory first, and
// the missing folder is not created.
TEST_F(ConfiguracaoArquivoTest, AFailedWriteThrowsAndTheMemoryKeepsThePageValues) {
  const std::string semPasta = pasta_ + "/nao-existe/Quib01.cfg";
  LerConfiguracao(config_, tela_, semPasta);
  tela_.cbConfigEnviarAtivado.checked = false;
  tela_.edtConfigEnviarCheq01.valor = CodificarHora(0, 0, 30);

  EXPECT_THROW(GravarConfiguracao(tela_, config_, semPasta), std::runtime_error);
  EXPECT_FALSE(config_.EnviarAtivado);
  EXPECT_EQ(FormatarHora(config_.Cheq01), "00:00:30");
  EXPECT_FALSE(std::filesystem::exists(pasta_ + "/nao-existe"));
}

// The switch enables send-at-start-up, and each interval field is enabled only when the switch is
// on and that kind's page-2 box is enabled. The page-2 boxes themselves are never changed.
TEST_F(ConfiguracaoArquivoTest, TheSendSwitchEnablesTheStartUpSendAndThePickersOfKindsThatCanBeSent) {
  // The window layout keeps transfers and vouchers off page 2.
  tela_.cbSicronizarPedi01_Tp3.enabled = false;
  tela_.cbSicronizarVales.enabled = false;
  for (bool ativado : {true, false}) {
    tela_.cbConfigEnviarAtivado.checked = ativado;
    HabilitarConfigEnviar(tela_);
    EXPECT_EQ(tela_.cbConfigEnviarMovIniPrg.enabled, ativado);
    for (const auto& i : ChavesIntervalo()) {
      bool bloqueado = (tela_.*i.caixaSincronizar).enabled == false;
      EXPECT_EQ((tela_.*i.campo).enabled, ativado && !bloqueado) << i.chave;
    }
    EXPECT_FALSE(tela_.cbSicronizarVales.enabled) << "page 2 boxes are only read";
    EXPECT_TRUE(tela_.cbSicronizarPedi01_Tp1.enabled);
  }
}

// A non-empty VARMEL_HOME is used as written, and the config path adds no second slash after its
// trailing one. When it is empty or unset, HOME plus "/VarMEL" is used. EXPECT failures do not
// return early, so the environment is always restored.
TEST(PastaDadosTest, TheDataFolderComesFromVarmelHomeOrTheHomeFolder) {
  auto guardar = [](const char* nome) -> std::optional<std::string> {
    const char* v = std::getenv(nome);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto restaurar = [](const char* nome, const std::optional<std::string>& v) {
    if (v) setenv(nome, v->c_str(), 1);
    else unsetenv(nome);
  };
  auto home = guardar("HOME"), varmel = guardar("VARMEL_HOME");

  setenv("VARMEL_HOME", "/srv/loja12/", 1);
  EXPECT_EQ(PastaDados(), "/srv/loja12/");
  EXPECT_EQ(CaminhoConfiguracao(), "/srv/loja12/Quib01.cfg");
  setenv("VARMEL_HOME", "", 1);
  setenv("HOME", "/home/caixa", 1);
  EXPECT_EQ(PastaDados(), "/home/caixa/VarMEL");
  unsetenv("VARMEL_HOME");
  EXPECT_EQ(CaminhoConfiguracao(), "/home/caixa/VarMEL/Quib01.cfg");

  restaurar("HOME", home);
  restaurar("VARMEL_HOME", varmel);
}

}  // namespace
}  // namespace quib
