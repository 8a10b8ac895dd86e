// The daily log file: one line per event with its level, a file per day, the days kept, and
// nothing removed that is not ours.
#include <gtest/gtest.h>

#include <filesystem>

#include "pasta_temporaria.h"
#include "plataforma/arquivo_log.h"

namespace quib {
namespace {

using teste::LerArquivo;
using teste::PastaTemporaria;

// NivelDaLinha picks the level from the text alone. Error lines, an unreachable office, a server's
// "Statement failed" and a receive with failures count as Erro. Refused lines and a stop request
// count as Aviso. Imports and count lines count as Info. The priorities are the syslog severities
// err, warning and info.
TEST(NivelDaLinhaTest, NiveisDasLinhasDosCondutores) {
  const struct {
    const char* linha;
    TNivelLog nivel;
  } casos[] = {
      {"Importado Venda", TNivelLog::Info},
      {"Venda: 3 unidades e 12 linhas enviadas ao escritório", TNivelLog::Info},
      {"Erro: o arquivo Quib01.cfg não pôde ser lido", TNivelLog::Erro},
      {"Escritório inacessível (10.0.0.1/3050): connection refused", TNivelLog::Erro},
      {"Statement failed, SQLSTATE = 23000\nviolation of PRIMARY or UNIQUE KEY", TNivelLog::Erro},
      {"Recebimento de cadastros com falhas: ImportarArea01 (1 erro)", TNivelLog::Erro},
      {"Pedido 0000000123 não enviado: linha recusada", TNivelLog::Aviso},
      {"Linha recusada: tabela Area01, chave CodArea='A2'; ...", TNivelLog::Aviso},
      {"Parada solicitada: Venda não foi sincronizado", TNivelLog::Aviso},
  };
  for (const auto& c : casos) EXPECT_EQ(NivelDaLinha(c.linha), c.nivel) << c.linha;
  EXPECT_EQ(PrioridadeDoNivel(TNivelLog::Erro), 3);
  EXPECT_EQ(PrioridadeDoNivel(TNivelLog::Aviso), 4);
  EXPECT_EQ(PrioridadeDoNivel(TNivelLog::Info), 6);
}

// PrefixoDoJournal gives "<N>" only while JOURNAL_STREAM is set, which is how systemd marks an
// output connected to the journal; without it the prefix is empty. The variable is removed again
// at the end so later tests in the same process do not get the prefix.
TEST(NivelDaLinhaTest, PrefixoDoJournalSoQuandoASaidaEOJournal) {
  unsetenv("JOURNAL_STREAM");
  EXPECT_EQ(PrefixoDoJournal(TNivelLog::Erro), "");
  setenv("JOURNAL_STREAM", "8:12345", 1);
  EXPECT_EQ(PrefixoDoJournal(TNivelLog::Erro), "<3>");
  EXPECT_EQ(PrefixoDoJournal(TNivelLog::Info), "<6>");
  unsetenv("JOURNAL_STREAM");
}

class ArquivoLogTest : public ::testing::Test {
 protected:
  // Every test starts from the same fixed clock. CodificarHora(hora, 2, 3) puts each line at
  // minute 2, second 3 of the given hour, which is what the expected stamps rely on.
  void SetUp() override { Relogio(2024, 3, 12, 10); }
  // Drops the injected clock so the next test does not inherit a frozen time.
  void TearDown() override { DefinirRelogio(nullptr); }
  void Relogio(int ano, int mes, int dia, int hora) {
    const TDateTime agora = CodificarData(ano, mes, dia) + CodificarHora(hora, 2, 3);
    DefinirRelogio([agora] { return agora; });
  }
  // Builds a path inside the temporary folder, so each test's files never reach another test's
  // folder.
  std::string Arquivo(const char* nome) { return (pasta.caminho / nome).string(); }
  PastaTemporaria pasta{"arquivo_log"};
  TArquivoLog log;
};

// A multi-line message becomes one line: each newline turns into " - " and the "-" that starts
// "-Problematic key" is dropped. Without an explicit level, the "Statement failed" text is logged
// as ERRO. The file is named after the clock's day.
TEST_F(ArquivoLogTest, UmaLinhaPorEventoComNivelNoArquivoDoDia) {
  log.Configurar(pasta.caminho.string(), 30);
  log.Escrever("Importado Venda");
  log.Escrever("Statement failed, SQLSTATE = 23000\nviolation of PRIMARY or UNIQUE KEY\n-Problematic key");
  log.Escrever("Parada solicitada", TNivelLog::Aviso);
  EXPECT_EQ(LerArquivo(Arquivo("Quib01-2024-03-12.log")),
            "2024-03-12 10:02:03 INFO Importado Venda\n"
            "2024-03-12 10:02:03 ERRO Statement failed, SQLSTATE = 23000 - violation of PRIMARY or UNIQUE KEY - "
            "Problematic key\n"
            "2024-03-12 10:02:03 AVISO Parada solicitada\n");
}

// Without Configurar the log is inactive: Escrever is accepted but creates no file in the folder.
TEST_F(ArquivoLogTest, SemPastaNadaEscrito) {
  log.Escrever("Importado Venda");
  EXPECT_FALSE(log.Ativo());
  EXPECT_TRUE(std::filesystem::is_empty(pasta.caminho));
}

// Only names of the exact form Quib01-YYYY-MM-DD.log are candidates for removal. The `alheios`
// names differ by prefix, suffix, case, an unpadded month or month 13, so they survive although
// they are dated long before. With 3 days kept and the clock on the 13th, the file from the 10th
// goes and the one from the 12th stays.
TEST_F(ArquivoLogTest, NovoDiaNovoArquivoEOsMaisAntigosQueOsDiasGuardadosSaem) {
  const char* alheios[] = {"Quib01.envio-recusado", "Outro-2024-01-01.log", "Quib01-2024-01-01.log.bak",
                           "quib01-2024-01-01.log", "Quib01-2024-1-01.log", "Quib01-2024-13-01.log"};
  for (const char* nome : alheios) teste::EscreverArquivo(Arquivo(nome), "x");
  teste::EscreverArquivo(Arquivo("Quib01-2024-03-01.log"), "velho\n");
  teste::EscreverArquivo(Arquivo("Quib01-2024-03-10.log"), "recente\n");
  log.Configurar(pasta.caminho.string(), 3);
  log.Escrever("dia 12");
  // Moving the clock to midnight of the next day makes the next write open a new day's file. That
  // write is also what removes the old ones.
  Relogio(2024, 3, 13, 0);
  log.Escrever("dia 13");
  EXPECT_FALSE(std::filesystem::exists(Arquivo("Quib01-2024-03-01.log")));
  EXPECT_FALSE(std::filesystem::exists(Arquivo("Quib01-2024-03-10.log")));  // 3 days before the 13th
  EXPECT_NE(LerArquivo(Arquivo("Quib01-2024-03-12.log")).find("dia 12"), std::string::npos);
  EXPECT_NE(LerArquivo(Arquivo("Quib01-2024-03-13.log")).find("dia 13"), std::string::npos);
  EXPECT_EQ(LerArquivo(Arquivo("Quib01-2024-03-12.log")).find("dia 13"), std::string::npos);
  for (const char* nome : alheios) EXPECT_TRUE(std::filesystem::exists(Arquivo(nome))) << nome;
}

// The log folder is created only when its parent exists. Under a missing parent nothing is
// created, and the write is dropped without an exception.
TEST_F(ArquivoLogTest, PastaDeLogCriadaSoDentroDeUmaPastaQueExiste) {
  log.Configurar((pasta.caminho / "Log").string(), 30);
  log.Escrever("primeira");
  EXPECT_TRUE(std::filesystem::exists(pasta.caminho / "Log" / "Quib01-2024-03-12.log"));
  TArquivoLog semPasta;
  semPasta.Configurar((pasta.caminho / "falta" / "Log").string(), 30);
  semPasta.Escrever("perdida");  // quietly: the log file never stops the work
  EXPECT_FALSE(std::filesystem::exists(pasta.caminho / "falta"));
}

}  // namespace
}  // namespace quib
