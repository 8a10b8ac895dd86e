// The self-update against real files: a local HTTP server, file:// links, archives made with the
// zip tool and with libzip, running programs in the folder being updated.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <netinet/in.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "janela_gravadora.h"
#include "pasta_temporaria.h"
#include "processo.h"
#include "registro_teste.h"
#include "servidor_http.h"
#include "plataforma/datahora.h"
#include "plataforma/espera.h"
#include "plataforma/versao.h"
#include "update/arquivos.h"
#include "update/atualizacao.h"
#include "update/comando_atualizar.h"
#include "update/manifesto.h"
#include "update/soma_sha256.h"

namespace fs = std::filesystem;

namespace quib {
namespace {

const char* const kFalhaTentandoNovamente = "Falha no descompactar arquivo, tentando novamente...";

void Gravar(const fs::path& arquivo, const std::string& conteudo, unsigned modo = 0644) {
  fs::create_directories(arquivo.parent_path());
  {
    std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
    saida << conteudo;
  }
  fs::permissions(arquivo, static_cast<fs::perms>(modo));
}

std::string Ler(const fs::path& arquivo) { return teste::LerArquivo(arquivo.string()); }

unsigned Modo(const fs::path& arquivo) {
  return static_cast<unsigned>(fs::status(arquivo).permissions()) & 0777;
}

bool Existe(const fs::path& caminho) { return fs::exists(fs::symlink_status(caminho)); }

// Everything in a folder: kind, mode and content by relative path.
std::map<std::string, std::string> Retrato(const fs::path& pasta) {
  std::map<std::string, std::string> retrato;
  for (const auto& e : fs::recursive_directory_iterator(pasta)) {
    std::string chave = fs::relative(e.path(), pasta).string();
    if (e.is_symlink()) retrato[chave] = "link:" + fs::read_symlink(e.path()).string();
    else if (e.is_directory()) retrato[chave] = "pasta";
    else retrato[chave] = std::to_string(Modo(e.path())) + ":" + Ler(e.path());
  }
  return retrato;
}

std::vector<std::string> ArquivosComPrefixo(const fs::path& pasta, const std::string& prefixo) {
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(pasta)) {
    std::string nome = e.path().filename().string();
    if (nome.rfind(prefixo, 0) == 0) nomes.push_back(nome);
  }
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

struct Entrada {
  std::string nome;
  std::string conteudo;
  unsigned modo = 0644;
};

// Real files with their modes, packed by the zip tool (stored with -0, else deflated).
void CriarZip(const fs::path& destino, const std::vector<Entrada>& entradas, bool armazenado = false,
              const std::vector<std::pair<std::string, std::string>>& links = {}) {
  teste::PastaTemporaria origem{"zip"};
  std::string nomes;
  for (const Entrada& e : entradas) {
    Gravar(origem.caminho / e.nome, e.conteudo, e.modo);
    nomes += " '" + e.nome + "'";
  }
  for (const auto& [nome, alvo] : links) {
    fs::create_symlink(alvo, origem.caminho / nome);
    nomes += " '" + nome + "'";
  }
  fs::remove(destino);
  std::string comando = "cd '" + origem.caminho.string() + "' && zip -q -X -y " +
                        (armazenado ? "-0 '" : "-9 '") + destino.string() + "'" + nomes;
  ASSERT_EQ(std::system(comando.c_str()), 0) << comando;
}

// Names the zip tool will not write ("..", absolute), packed with libzip.
void CriarZipLibzip(const fs::path& destino, const std::vector<Entrada>& entradas) {
  int erro = 0;
  zip_t* zip = zip_open(destino.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  ASSERT_NE(zip, nullptr);
  for (const Entrada& e : entradas) {
    zip_source_t* fonte = zip_source_buffer(zip, e.conteudo.data(), e.conteudo.size(), 0);
    ASSERT_NE(fonte, nullptr);
    ASSERT_GE(zip_file_add(zip, e.nome.c_str(), fonte, ZIP_FL_ENC_UTF_8), 0) << e.nome;
  }
  ASSERT_EQ(zip_close(zip), 0);
}

// Changes one byte of a stored entry's data: the archive opens, the entry fails its CRC.
void Corromper(const fs::path& arquivo, const std::string& trecho) {
  std::string bytes = Ler(arquivo);
  std::size_t pos = bytes.find(trecho);
  ASSERT_NE(pos, std::string::npos);
  bytes[pos] ^= 0x20;
  std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << bytes;
}

class AtualizacaoBase : public testing::Test {
 protected:
  void SetUp() override {
    janela_ = teste::InstalarJanelaGravadora();
    DefinirEspera([this](std::chrono::milliseconds pausa) {
      std::lock_guard<std::mutex> guarda(trava_);
      esperas_.push_back(static_cast<int>(pausa.count()));
    });
    momento_ = CodificarData(2024, 5, 31) + CodificarHora(14, 25, 30);
    DefinirRelogio([this] { return momento_.load(); });
    fs::create_directories(Pasta());
    Gravar(Pasta() / "quib01", "programa antigo", 0755);
  }
  void TearDown() override {
    AguardarAtualizacaoPrograma();
    DefinirEspera({});
    DefinirRelogio({});
    DefinirJanela(nullptr);
  }

  // The program's folder sits one level down, so that "../x" has somewhere to land.
  fs::path Pasta() const { return base_.caminho / "programa"; }
  fs::path Fora() const { return base_.caminho; }

  // A file on the test server under a name of this test's own.
  std::string Publicar(const fs::path& arquivo, const std::string& nome) {
    static std::atomic<int> sequencia{0};  // request counts stay per publication across repeats
    std::string publicado = std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                            std::to_string(++sequencia) + "_" + nome;
    fs::copy_file(arquivo, teste::Servidor().Raiz() / publicado, fs::copy_options::overwrite_existing);
    return publicado;
  }
  std::string PublicarTexto(const std::string& texto, const std::string& nome) {
    Gravar(base_.caminho / nome, texto);
    return Publicar(base_.caminho / nome, nome);
  }

  PedidoAtualizacao Pedido(const std::string& url, const std::string& sha256) {
    PedidoAtualizacao pedido{"Quib01", url, sha256, Pasta(), {}, {}};
    pedido.aoPasso = [this](const std::string& passo) { passos_.push_back(passo); };
    return pedido;
  }

  int Contar(const std::string& passo) const { return static_cast<int>(std::count(passos_.begin(), passos_.end(), passo)); }

  teste::PastaTemporaria base_{"quib01_atualizacao"};
  std::shared_ptr<teste::JanelaGravadora> janela_;
  std::mutex trava_;
  std::vector<int> esperas_;
  std::vector<std::string> passos_;
  std::atomic<TDateTime> momento_{0};
};

class BaixarArquivoTest : public AtualizacaoBase {};
class ArquivosTest : public AtualizacaoBase {};
class DescompactarZipTest : public AtualizacaoBase {};
class AtualizarProgramaTest : public AtualizacaoBase {};
class IniciarAtualizacaoTest : public AtualizacaoBase {};
class VerificarNovaVersaoTest : public AtualizacaoBase {};
class ComandoAtualizarTest : public AtualizacaoBase {};

// ---- download ----

TEST_F(BaixarArquivoTest, BaixaPorHttpEPorArquivo) {
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i % 256);  // every byte value
  Gravar(base_.caminho / "dados.bin", bytes);
  std::string publicado = Publicar(base_.caminho / "dados.bin", "dados.bin");

  for (const std::string& url : {teste::Servidor().Url(publicado), "file://" + (base_.caminho / "dados.bin").string()}) {
    SCOPED_TRACE(url);
    fs::path destino = Pasta() / "baixado.bin";
    ASSERT_TRUE(BaixarArquivo(url, destino));
    EXPECT_EQ(Ler(destino), bytes);
  }
  EXPECT_TRUE(janela_->logs.empty());
}

TEST_F(BaixarArquivoTest, FalhaNaoDeixaArquivo) {
  int semServidor = 0;
  {
    // A port that nobody listens on.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
    getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
    semServidor = ntohs(endereco.sin_port);
    close(s);
  }
  struct Caso {
    const char* nome;
    std::string url;
  } casos[] = {
      {"HTTP 404", teste::Servidor().Url("nao-existe.zip")},
      {"conexão cortada no meio", teste::Servidor().Url("parcial")},
      {"servidor parado no meio, tempo total esgotado", teste::Servidor().Url("lento")},
      {"ninguém na porta", "http://127.0.0.1:" + std::to_string(semServidor) + "/q.zip"},
      {"arquivo local ausente", "file://" + (base_.caminho / "nao-existe.zip").string()},
      {"protocolo não aceito", "ftp://127.0.0.1/q.zip"},
      {"endereço vazio", ""},
  };
  const TemposDownload curtos{std::chrono::seconds(5), std::chrono::milliseconds(500)};
  const int parciaisAntes = teste::Servidor().Pedidos("parcial");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    janela_->logs.clear();
    fs::path destino = Pasta() / "quib01.Download 24-05-31 142530";
    EXPECT_FALSE(BaixarArquivo(c.url, destino, curtos));
    EXPECT_FALSE(Existe(destino));
    ASSERT_EQ(janela_->logs.size(), 1u);
    EXPECT_NE(janela_->logs[0].find("Falha ao baixar"), std::string::npos) << janela_->logs[0];
  }
  EXPECT_EQ(teste::Servidor().Pedidos("parcial"), parciaisAntes + 1);
}

// ---- delete and move ----

TEST_F(ArquivosTest, ApagarArquivoApagaOuAvisa) {
  fs::path arquivo = Pasta() / "quib01_Backup";
  Gravar(arquivo, "velho");
  EXPECT_TRUE(ApagarArquivo(arquivo, 3));
  EXPECT_FALSE(Existe(arquivo));
  EXPECT_TRUE(ApagarArquivo(arquivo, 3));  // already gone
  EXPECT_TRUE(janela_->informacoes.empty());
  EXPECT_TRUE(esperas_.empty());

  // A folder with something in it cannot be removed, not even by root.
  Gravar(arquivo / "preso.txt", "x");
  struct Caso {
    int tentativas;
    std::vector<int> esperas;
  } casos[] = {{3, {500, 500, 500}}, {1, {500}}, {0, {500}}};  // at least one try
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tentativas);
    janela_->informacoes.clear();
    esperas_.clear();
    EXPECT_FALSE(ApagarArquivo(arquivo, c.tentativas));
    EXPECT_EQ(esperas_, c.esperas);
    EXPECT_EQ(janela_->informacoes,
              std::vector<std::string>{"Não foi possível apagar o arquivo \"" + arquivo.string() + "\"!"});
  }

  esperas_.clear();
  EXPECT_FALSE(ApagarArquivoComEspera(arquivo, false));
  EXPECT_TRUE(esperas_.empty());
  EXPECT_FALSE(ApagarArquivoComEspera(arquivo, true));  // gives up instead of waiting for ever
  EXPECT_EQ(esperas_, std::vector<int>(kMaximoEsperas, 100));
}

TEST_F(ArquivosTest, MoverArquivo) {
  fs::path origem = Pasta() / "quib01.Download 24-05-31 142530";
  fs::path destino = Pasta() / "quib01.zip";
  Gravar(origem, "arquivo novo");
  EXPECT_TRUE(MoverArquivo(origem, destino));
  EXPECT_EQ(Ler(destino), "arquivo novo");
  EXPECT_FALSE(Existe(origem));

  // A target already there is the answer: the source stays.
  Gravar(origem, "outro");
  EXPECT_TRUE(MoverArquivo(origem, destino));
  EXPECT_EQ(Ler(destino), "arquivo novo");
  EXPECT_TRUE(Existe(origem));

  // A source that never appears: bounded.
  fs::remove(destino);
  esperas_.clear();
  EXPECT_FALSE(MoverArquivo(Pasta() / "nao-existe", destino));
  EXPECT_EQ(esperas_, std::vector<int>(kMaximoEsperas, 100));
}

// ---- unpack ----

TEST_F(DescompactarZipTest, ExtraiSubstituiEGuardaOsModos) {
  for (bool armazenado : {true, false}) {
    SCOPED_TRACE(armazenado ? "armazenado" : "comprimido");
    Gravar(Pasta() / "lib" / "dados.txt", "dados antigos e mais compridos que os novos");
    const std::string grande(300000, 'z');  // deflates to a small fraction
    fs::path arquivo = base_.caminho / "novo.zip";
    CriarZip(arquivo,
             {{"quib01", "programa novo", 0644},
              {"lib/dados.txt", "dados novos", 0644},
              {"lib/grande.bin", grande, 0600},
              {"scripts/rodar.sh", "#!/bin/sh\n", 0755}},
             armazenado);
    if (!armazenado) {
      EXPECT_LT(fs::file_size(arquivo), grande.size() / 10);
    }

    EXPECT_TRUE(DescompactarZip(arquivo, Pasta(), "quib01"));
    EXPECT_EQ(Ler(Pasta() / "quib01"), "programa novo");
    EXPECT_EQ(Ler(Pasta() / "lib" / "dados.txt"), "dados novos");
    EXPECT_EQ(Ler(Pasta() / "lib" / "grande.bin"), grande);
    EXPECT_EQ(Modo(Pasta() / "quib01"), 0755u);  // the program runs whatever the archive says
    EXPECT_EQ(Modo(Pasta() / "lib" / "dados.txt"), 0644u);
    EXPECT_EQ(Modo(Pasta() / "lib" / "grande.bin"), 0600u);
    EXPECT_EQ(Modo(Pasta() / "scripts" / "rodar.sh"), 0755u);
    EXPECT_TRUE(ArquivosComPrefixo(Pasta(), "quib01.").empty());  // no half-written leftovers
  }
}

TEST_F(DescompactarZipTest, RecusaEntradasQueSaemDaPasta) {
  fs::create_directories(Fora() / "alheia");
  fs::create_symlink(Fora() / "alheia", Pasta() / "ligacao");
  fs::path arquivo = base_.caminho / "ruim.zip";
  struct Caso {
    const char* nome;
    std::function<void()> criar;
  } casos[] = {
      {"..", [&] { CriarZipLibzip(arquivo, {{"quib01", "novo"}, {"../fora.txt", "x"}}); }},
      {".. no meio", [&] { CriarZipLibzip(arquivo, {{"quib01", "novo"}, {"lib/../../fora.txt", "x"}}); }},
      {".. com barra invertida", [&] { CriarZipLibzip(arquivo, {{"quib01", "novo"}, {"..\\fora.txt", "x"}}); }},
      {"caminho absoluto",
       [&] { CriarZipLibzip(arquivo, {{"quib01", "novo"}, {(Fora() / "fora.txt").string(), "x"}}); }},
      {"entrada que é um link", [&] { CriarZip(arquivo, {{"quib01", "novo"}}, false, {{"atalho", "/etc"}}); }},
      {"através de um link da pasta",
       [&] { CriarZipLibzip(arquivo, {{"quib01", "novo"}, {"ligacao/fora.txt", "x"}}); }},
  };
  const auto antes = Retrato(Pasta());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    c.criar();
    try {
      DescompactarZip(arquivo, Pasta(), "quib01");
      ADD_FAILURE() << "aceitou";
    } catch (const ErroAtualizacao& e) {
      EXPECT_NE(std::string(e.what()).find("recusada"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Retrato(Pasta()), antes);
    EXPECT_FALSE(Existe(Fora() / "fora.txt"));
    EXPECT_TRUE(fs::is_empty(Fora() / "alheia"));
  }
}

TEST_F(DescompactarZipTest, ArquivoDanificadoLevantaErro) {
  fs::path arquivo = base_.caminho / "danificado.zip";
  Gravar(arquivo, "isto não é um zip");
  EXPECT_THROW(DescompactarZip(arquivo, Pasta(), "quib01"), ErroAtualizacao);
  EXPECT_THROW(DescompactarZip(base_.caminho / "nao-existe.zip", Pasta(), "quib01"), ErroAtualizacao);

  // The entry's data fails its check while being written: the old file stays whole.
  CriarZip(arquivo, {{"quib01", "CONTEUDO-NOVO-DO-PROGRAMA"}}, true);
  Corromper(arquivo, "CONTEUDO-NOVO");
  EXPECT_THROW(DescompactarZip(arquivo, Pasta(), "quib01"), ErroAtualizacao);
  EXPECT_EQ(Ler(Pasta() / "quib01"), "programa antigo");
  EXPECT_EQ(ArquivosComPrefixo(Pasta(), ""), std::vector<std::string>{"quib01"});
}

// ---- the update ----

TEST_F(AtualizarProgramaTest, ApagaOBackupAntigoEInstalaANovaVersao) {
  Gravar(Pasta() / "quib01_Backup", "backup da atualização anterior");
  Gravar(Pasta() / "quib01.zip", "sobra de outra vez");
  Gravar(Pasta() / "lib" / "dados.txt", "dados antigos");
  fs::path arquivo = base_.caminho / "novo.zip";
  CriarZip(arquivo, {{"quib01", "programa novo", 0644}, {"lib/dados.txt", "dados novos"}});
  std::string url = teste::Servidor().Url(Publicar(arquivo, "quib01.zip"));

  ASSERT_TRUE(AtualizarPrograma(Pedido(url, Sha256Arquivo(arquivo)), 3));

  EXPECT_EQ(Ler(Pasta() / "quib01"), "programa novo");
  EXPECT_EQ(Modo(Pasta() / "quib01"), 0755u);
  EXPECT_EQ(Ler(Pasta() / "quib01_Backup"), "programa antigo");
  EXPECT_EQ(Ler(Pasta() / "lib" / "dados.txt"), "dados novos");
  EXPECT_EQ(ArquivosComPrefixo(Pasta(), ""), (std::vector<std::string>{"lib", "quib01", "quib01_Backup"}));
  EXPECT_EQ(passos_, (std::vector<std::string>{"iniciando", "download", "download concluido", "preparando",
                                               "preparando para descompactar", "finalizando", ""}));
  EXPECT_EQ(esperas_, (std::vector<int>{30, 1000, 200, 1000, 200}));
  EXPECT_TRUE(janela_->informacoes.empty());
}

TEST_F(AtualizarProgramaTest, BackupQueNaoSaiEncerraSemBaixar) {
  Gravar(Pasta() / "quib01_Backup" / "preso.txt", "x");
  fs::path arquivo = base_.caminho / "novo.zip";
  CriarZip(arquivo, {{"quib01", "programa novo"}});
  std::string publicado = Publicar(arquivo, "quib01.zip");

  EXPECT_FALSE(AtualizarPrograma(Pedido(teste::Servidor().Url(publicado), Sha256Arquivo(arquivo)), 3));
  EXPECT_EQ(janela_->informacoes, std::vector<std::string>{"Não foi possível apagar o arquivo \"" +
                                                           (Pasta() / "quib01_Backup").string() + "\"!"});
  EXPECT_EQ(teste::Servidor().Pedidos(publicado), 0);
  EXPECT_EQ(Ler(Pasta() / "quib01"), "programa antigo");
  EXPECT_EQ(passos_, (std::vector<std::string>{"iniciando", ""}));
}

TEST_F(AtualizarProgramaTest, DownloadFalhoApagaOArquivoParcial) {
  EXPECT_FALSE(AtualizarPrograma(Pedido(teste::Servidor().Url("parcial"), std::string(64, '0')), 3));
  EXPECT_EQ(ArquivosComPrefixo(Pasta(), ""), std::vector<std::string>{"quib01"});
  EXPECT_EQ(Ler(Pasta() / "quib01"), "programa antigo");
  EXPECT_EQ(passos_, (std::vector<std::string>{"iniciando", "download", ""}));
  EXPECT_TRUE(janela_->LogContem("Falha ao baixar"));
}

TEST_F(AtualizarProgramaTest, DescompactarQueFalhaQuatroVezesDeixaOProgramaAntigo) {
  // Passes the checks (digest, names) and fails while the program file is written.
  fs::path arquivo = base_.caminho / "danificado.zip";
  CriarZip(arquivo, {{"lib/dados.txt", "dados"}, {"quib01", "CONTEUDO-NOVO-DO-PROGRAMA"}}, true);
  Corromper(arquivo, "CONTEUDO-NOVO");
  std::string publicado = Publicar(arquivo, "quib01.zip");

  EXPECT_FALSE(AtualizarPrograma(Pedido(teste::Servidor().Url(publicado), Sha256Arquivo(arquivo)), 3));

  EXPECT_EQ(teste::Servidor().Pedidos(publicado), 4);
  EXPECT_EQ(Ler(Pasta() / "quib01"), "programa antigo");
  EXPECT_EQ(Modo(Pasta() / "quib01"), 0755u);
  EXPECT_FALSE(Existe(Pasta() / "quib01_Backup"));
  EXPECT_FALSE(Existe(Pasta() / "quib01.zip"));
  EXPECT_TRUE(ArquivosComPrefixo(Pasta(), "quib01.").empty());
  EXPECT_EQ(Contar("iniciando"), 4);
  EXPECT_EQ(Contar(kFalhaTentandoNovamente), 3);
  const std::string prefixo = "não foi possível descompactar\r\n";
  auto desistiu = std::find_if(passos_.begin(), passos_.end(), [&](const std::string& p) {
    return p.rfind(prefixo, 0) == 0 && p.size() > prefixo.size();  // followed by the error text
  });
  ASSERT_NE(desistiu, passos_.end());
  // The last attempt gives up without trying again.
  EXPECT_EQ(std::find(desistiu, passos_.end(), kFalhaTentandoNovamente), passos_.end());
}

TEST_F(AtualizarProgramaTest, AtualizacoesEmSegundosDiferentesUsamNomesDiferentes) {
  std::vector<std::string> downloads;
  auto versao = [&](const std::string& conteudo) {
    fs::path arquivo = base_.caminho / (conteudo + ".zip");
    CriarZip(arquivo, {{"quib01", conteudo}});
    PedidoAtualizacao pedido = Pedido(teste::Servidor().Url(Publicar(arquivo, conteudo + ".zip")), Sha256Arquivo(arquivo));
    pedido.aoPasso = [&](const std::string& passo) {
      if (passo == "download concluido") {
        for (const std::string& nome : ArquivosComPrefixo(Pasta(), "quib01.Download ")) downloads.push_back(nome);
      }
    };
    return pedido;
  };

  ASSERT_TRUE(AtualizarPrograma(versao("versaoA"), 3));
  momento_ = momento_ + CodificarHora(0, 0, 1);
  ASSERT_TRUE(AtualizarPrograma(versao("versaoB"), 3));

  EXPECT_EQ(downloads, (std::vector<std::string>{"quib01.Download 24-05-31 142530", "quib01.Download 24-05-31 142531"}));
  EXPECT_EQ(Ler(Pasta() / "quib01"), "versaoB");
  EXPECT_EQ(Ler(Pasta() / "quib01_Backup"), "versaoA");
}

TEST_F(AtualizarProgramaTest, ProgramaComOutroNomeFicaNoLugar) {
  fs::remove(Pasta() / "quib01");
  fs::path rodando = Pasta() / "quib01-loja";
  fs::copy_file("/bin/sleep", rodando);
  const std::string original = Ler(rodando);
  teste::Processo processo({rodando.string(), "300"});
  fs::path arquivo = base_.caminho / "novo.zip";
  CriarZip(arquivo, {{"quib01", "programa novo"}});

  ASSERT_TRUE(AtualizarPrograma(Pedido(teste::Servidor().Url(Publicar(arquivo, "quib01.zip")), Sha256Arquivo(arquivo)), 3));

  EXPECT_TRUE(processo.Vivo());
  EXPECT_EQ(Ler(rodando), original);
  EXPECT_EQ(Ler(Pasta() / "quib01"), "programa novo");
  EXPECT_EQ(Modo(Pasta() / "quib01"), 0755u);
  EXPECT_FALSE(Existe(Pasta() / "quib01_Backup"));
}

TEST_F(AtualizarProgramaTest, ProgramaEmExecucaoViraOBackup) {
  fs::remove(Pasta() / "quib01");
  fs::copy_file("/bin/sleep", Pasta() / "quib01");
  const std::string original = Ler(Pasta() / "quib01");
  teste::Processo processo({(Pasta() / "quib01").string(), "300"});
  fs::path arquivo = base_.caminho / "novo.zip";
  CriarZip(arquivo, {{"quib01", "programa novo"}});

  ASSERT_TRUE(AtualizarPrograma(Pedido(teste::Servidor().Url(Publicar(arquivo, "quib01.zip")), Sha256Arquivo(arquivo)), 3));

  EXPECT_TRUE(processo.Vivo());
  EXPECT_EQ(Ler(Pasta() / "quib01"), "programa novo");
  EXPECT_EQ(Ler(Pasta() / "quib01_Backup"), original);
}

TEST_F(AtualizarProgramaTest, ArquivoRecusadoNaoTocaNosArquivosDoPrograma) {
  Gravar(Pasta() / "lib" / "dados.txt", "dados antigos");
  fs::path arquivo = base_.caminho / "recusado.zip";
  struct Caso {
    const char* nome;
    std::function<void()> criar;
    std::function<std::string()> soma;
    const char* motivo;
  } casos[] = {
      {"soma diferente", [&] { CriarZip(arquivo, {{"quib01", "programa novo"}, {"lib/dados.txt", "novos"}}); },
       [] { return Sha256Texto("outro arquivo"); }, "SHA-256"},
      {"entrada com ..", [&] { CriarZipLibzip(arquivo, {{"quib01", "programa novo"}, {"../fora.txt", "x"}}); },
       [&] { return Sha256Arquivo(arquivo); }, "recusada"},
      {"entrada que é um link", [&] { CriarZip(arquivo, {{"quib01", "programa novo"}}, false, {{"atalho", "/etc"}}); },
       [&] { return Sha256Arquivo(arquivo); }, "recusada"},
      {"sem o programa", [&] { CriarZip(arquivo, {{"lib/dados.txt", "novos"}}); },
       [&] { return Sha256Arquivo(arquivo); }, "não traz o programa"},
      {"o programa só com outra caixa", [&] { CriarZip(arquivo, {{"QUIB01", "programa novo"}}); },
       [&] { return Sha256Arquivo(arquivo); }, "não traz o programa"},
      {"o programa numa subpasta", [&] { CriarZip(arquivo, {{"bin/quib01", "programa novo"}}); },
       [&] { return Sha256Arquivo(arquivo); }, "não traz o programa"},
  };
  const auto antes = Retrato(Pasta());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    janela_->logs.clear();
    c.criar();
    std::string publicado = Publicar(arquivo, "quib01.zip");
    EXPECT_FALSE(AtualizarPrograma(Pedido(teste::Servidor().Url(publicado), c.soma()), 3));
    // Another download of the same bytes cannot mend a digest; a refused entry counts as a failed
    // unpack.
    EXPECT_EQ(teste::Servidor().Pedidos(publicado), std::string(c.motivo) == "SHA-256" ? 1 : 4);
    EXPECT_EQ(Retrato(Pasta()), antes);
    EXPECT_FALSE(Existe(Fora() / "fora.txt"));
    EXPECT_TRUE(janela_->LogContem(c.motivo));
  }
}

TEST_F(AtualizarProgramaTest, ProgramaDesconhecidoNaoFazNada) {
  fs::path arquivo = base_.caminho / "novo.zip";
  CriarZip(arquivo, {{"quib01", "programa novo"}});
  std::string publicado = Publicar(arquivo, "quib01.zip");
  PedidoAtualizacao pedido = Pedido(teste::Servidor().Url(publicado), Sha256Arquivo(arquivo));
  pedido.identificador = "Pedi01";
  EXPECT_FALSE(AtualizarPrograma(pedido, 3));
  EXPECT_EQ(teste::Servidor().Pedidos(publicado), 0);
  EXPECT_EQ(ArquivosComPrefixo(Pasta(), ""), std::vector<std::string>{"quib01"});
}

// ---- the worker ----

TEST_F(IniciarAtualizacaoTest, TrabalhaSozinhoEUmDeCadaVez) {
  fs::path arquivo = base_.caminho / "novo.zip";
  CriarZip(arquivo, {{"quib01", "programa novo"}});
  VersaoDisponivel versao{true, {"999.00.000", teste::Servidor().Url(Publicar(arquivo, "quib01.zip")), Sha256Arquivo(arquivo)}};

  std::promise<void> comecou, liberar;
  std::shared_future<void> liberado = liberar.get_future().share();
  bool primeiro = true;
  ASSERT_TRUE(IniciarAtualizacaoPrograma("Quib01", versao, Pasta(), [&](const std::string& passo) {
    passos_.push_back(passo);
    if (passo == "iniciando" && primeiro) {
      primeiro = false;
      comecou.set_value();
      liberado.wait();
    }
  }));
  comecou.get_future().wait();
  EXPECT_FALSE(IniciarAtualizacaoPrograma("Quib01", versao, Pasta()));
  liberar.set_value();

  EXPECT_EQ(AguardarAtualizacaoPrograma(), std::optional<bool>(true));
  EXPECT_EQ(Ler(Pasta() / "quib01"), "programa novo");
  EXPECT_EQ(passos_.back(), "");
  EXPECT_TRUE(janela_->LogContem("999.00.000 instalada"));

  // Without a newer version the worker ends at once and touches nothing.
  VersaoDisponivel nenhuma;
  ASSERT_TRUE(IniciarAtualizacaoPrograma("Quib01", nenhuma, Pasta()));
  EXPECT_EQ(AguardarAtualizacaoPrograma(), std::optional<bool>(false));
  EXPECT_EQ(Ler(Pasta() / "quib01"), "programa novo");
}

// The worker reports while the main thread replaces the window: the window is read and replaced
// under a lock (a thread sanitizer build of this test reports nothing), and every line reaches one
// window exactly once.
TEST_F(IniciarAtualizacaoTest, TrocarDeJanelaEnquantoOTrabalhadorRelata) {
  VersaoDisponivel versao{true, {"999.00.000", "file://" + (base_.caminho / "nao-existe.zip").string(), std::string(64, '0')}};
  std::vector<std::shared_ptr<teste::JanelaGravadora>> janelas{janela_};
  ASSERT_TRUE(IniciarAtualizacaoPrograma("Quib01", versao, Pasta()));
  for (int i = 0; i < 200; ++i) {
    janelas.push_back(std::make_shared<teste::JanelaGravadora>());
    DefinirJanela(janelas.back());
  }
  ASSERT_EQ(AguardarAtualizacaoPrograma(), std::optional<bool>(false));
  auto vezes = [&](const std::string& trecho) {
    int n = 0;
    for (const auto& j : janelas)
      for (const auto& l : j->logs) n += l.find(trecho) != std::string::npos;
    return n;
  };
  EXPECT_EQ(vezes("Falha ao baixar"), 1);
  EXPECT_EQ(vezes("Atualização: versão 999.00.000 não instalada"), 1);
}

// ---- where a newer version comes from ----

TEST_F(VerificarNovaVersaoTest, SoUmManifestoLegivelComVersaoMaiorOferece) {
  fs::path arquivo = base_.caminho / "novo.zip";
  CriarZip(arquivo, {{"quib01", "programa novo"}});
  const std::string sha = Sha256Arquivo(arquivo);
  auto manifesto = [&](const std::string& versao, const std::string& url = "http://escritorio/quib01.zip") {
    return "[Quib01]\r\nVersao=" + versao + "\r\nUrl=" + url + "\r\nSha256=" + sha + "\r\n";
  };
  Gravar(base_.caminho / "local.ini", manifesto("26.02.010", "file:///srv/quib01.zip"));
  // Each manifest points at archives over its own kind of address only.
  Gravar(base_.caminho / "local-para-http.ini", manifesto("26.02.010"));
  struct Caso {
    const char* nome;
    std::string url;
    bool disponivel;
    int linhasDeLog;
  } casos[] = {
      {"mais nova por http", teste::Servidor().Url(PublicarTexto(manifesto("26.02.002"), "nova.ini")), true, 1},
      {"mais nova por arquivo", "file://" + (base_.caminho / "local.ini").string(), true, 1},
      {"http que aponta para um arquivo local",
       teste::Servidor().Url(PublicarTexto(manifesto("26.02.002", "file:///etc/passwd"), "local.ini")), false, 1},
      {"http que aponta para FILE://", teste::Servidor().Url(PublicarTexto(manifesto("26.02.002", "FILE:///x"), "x.ini")),
       false, 1},
      {"arquivo local que aponta para http", "file://" + (base_.caminho / "local-para-http.ini").string(), false, 1},
      {"https é da família de http",
       teste::Servidor().Url(PublicarTexto(manifesto("26.02.002", "https://escritorio/quib01.zip"), "s.ini")), true, 1},
      {"a mesma versão", teste::Servidor().Url(PublicarTexto(manifesto("26.02.001"), "igual.ini")), false, 0},
      {"mais velha", teste::Servidor().Url(PublicarTexto(manifesto("26.01.999"), "velha.ini")), false, 0},
      {"sem endereço", "", false, 1},
      {"manifesto ausente", teste::Servidor().Url("nao-existe.ini"), false, 1},
      {"manifesto de outro programa",
       teste::Servidor().Url(PublicarTexto("[Pedi01]\nVersao=99.00.000\nUrl=u\nSha256=" + sha + "\n", "outro.ini")), false, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    janela_->logs.clear();
    VersaoDisponivel v = VerificarNovaVersao(c.url, "Quib01", "26.02.001");
    EXPECT_EQ(v.disponivel, c.disponivel);
    EXPECT_EQ(static_cast<int>(janela_->logs.size()), c.linhasDeLog);
    if (c.disponivel) {
      EXPECT_EQ(v.entrada.sha256, sha);
    }
    if (!c.disponivel && c.linhasDeLog == 1 && std::string(c.nome).find("aponta") != std::string::npos) {
      EXPECT_TRUE(janela_->LogContem("não está no mesmo tipo de endereço do manifesto")) << janela_->logs[0];
    }
  }
}

TEST_F(ComandoAtualizarTest, AtualizaPorLinksLocais) {
  fs::path arquivo = base_.caminho / "novo.zip";
  CriarZip(arquivo, {{"quib01", "programa novo"}});
  auto manifesto = [&](const std::string& versao) {
    Gravar(base_.caminho / "quib01.ini", "[Quib01]\nVersao=" + versao + "\nUrl=file://" + arquivo.string() +
                                               "\nSha256=" + Sha256Arquivo(arquivo) + "\n");
    return "file://" + (base_.caminho / "quib01.ini").string();
  };

  EXPECT_EQ(ComandoAtualizar(manifesto(VersaoDoPrograma()), Pasta().string(), "Quib01"), 1);
  EXPECT_EQ(Ler(Pasta() / "quib01"), "programa antigo");
  EXPECT_EQ(ComandoAtualizar("", Pasta().string(), "Quib01"), 1);
  EXPECT_EQ(ComandoAtualizar(manifesto("999.00.000"), Pasta().string(), "Quib01"), 0);
  EXPECT_EQ(Ler(Pasta() / "quib01"), "programa novo");
  EXPECT_EQ(Ler(Pasta() / "quib01_Backup"), "programa antigo");
}

// A manifest that cannot be trusted ends the command with 1 and a line saying why, and the
// program's folder stays byte for byte as it was.
TEST_F(ComandoAtualizarTest, ManifestoRuimTerminaEm1SemTocarNoPrograma) {
  fs::path arquivo = base_.caminho / "novo.zip";
  CriarZip(arquivo, {{"quib01", "programa novo"}});
  const std::string sha = Sha256Arquivo(arquivo);
  const std::string zipHttp = teste::Servidor().Url(Publicar(arquivo, "novo.zip"));
  auto manifesto = [&](const std::string& versao, const std::string& url, const std::string& soma) {
    return "[Quib01]\r\nVersao=" + versao + "\r\nUrl=" + url + "\r\nSha256=" + soma + "\r\n";
  };
  // A good manifest on this machine: taken when read directly, never through a web redirect.
  Gravar(base_.caminho / "local.ini", manifesto("999.00.000", "file://" + arquivo.string(), sha));
  const std::string local = "file://" + (base_.caminho / "local.ini").string();
  auto publicado = [&](const std::string& texto, const std::string& nome) {
    return teste::Servidor().Url(PublicarTexto(texto, nome));
  };
  const struct {
    const char* nome;
    std::string url;
    std::string motivo;
  } casos[] = {
      {"não é um INI", publicado("<html><body>Quib01 999.00.000</body></html>\n", "pagina.ini"), "inválido: "},
      {"sem seção", publicado("Versao=999.00.000\nUrl=" + zipHttp + "\nSha256=" + sha + "\n", "sem-secao.ini"),
       "inválido: "},
      {"corpo de 10 MB", publicado(manifesto("999.00.000", zipHttp, sha) + std::string(10 << 20, ';'), "grande.ini"),
       "não foi possível ler o manifesto"},
      {"404", teste::Servidor().Url("nao-existe.ini"), "não foi possível ler o manifesto"},
      {"redirecionado para file://", teste::Servidor().Url("redirecionar/" + local), "não foi possível ler o manifesto"},
      {"SHA-256 errado", publicado(manifesto("999.00.000", zipHttp, std::string(64, '0')), "soma.ini"),
       "A soma SHA-256 do arquivo"},
      {"versão 9.x.y", publicado(manifesto("9.x.y", zipHttp, sha), "versao.ini"), "inválido: "},
  };
  auto conteudo = [&] {
    std::map<std::string, std::string> arquivos;
    for (const auto& e : fs::recursive_directory_iterator(Pasta())) arquivos[e.path().string()] = Ler(e.path());
    return arquivos;
  };
  const auto antes = conteudo();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    janela_->logs.clear();
    EXPECT_EQ(ComandoAtualizar(c.url, Pasta().string(), "Quib01"), 1);
    EXPECT_TRUE(janela_->LogContem(c.motivo)) << testing::PrintToString(janela_->logs);
    EXPECT_EQ(conteudo(), antes);
  }
  // The same manifest read directly does update: the redirect case failed for the redirect.
  EXPECT_EQ(ComandoAtualizar(local, Pasta().string(), "Quib01"), 0);
  EXPECT_EQ(Ler(Pasta() / "quib01"), "programa novo");
}

// ---- bounded downloads ----

// file:// takes regular files only: a device or a FIFO would never end (or never start).
TEST_F(BaixarArquivoTest, ArquivoLocalSoSeForArquivoComum) {
  const fs::path fifo = base_.caminho / "fila";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& caminho : {std::string("/dev/zero"), fifo.string(), base_.caminho.string()}) {
    SCOPED_TRACE(caminho);
    janela_->logs.clear();
    const fs::path destino = Pasta() / "quib01.Download 24-05-31 142530";
    EXPECT_FALSE(BaixarArquivo("file://" + caminho, destino));
    EXPECT_FALSE(Existe(destino));
    EXPECT_TRUE(janela_->LogContem("não é um arquivo comum")) << (janela_->logs.empty() ? "" : janela_->logs[0]);
    std::string texto, erro;
    EXPECT_FALSE(BaixarTexto("file://" + caminho, texto, erro));
    EXPECT_NE(erro.find("não é um arquivo comum"), std::string::npos) << erro;
  }
  // A name with an escaped blank is read from its decoded path.
  Gravar(base_.caminho / "com espaço.bin", "conteúdo");
  ASSERT_TRUE(BaixarArquivo("file://" + (base_.caminho / "com%20espa%C3%A7o.bin").string(), Pasta() / "b.bin"));
  EXPECT_EQ(Ler(Pasta() / "b.bin"), "conteúdo");
}

// The cap holds while the bytes come, over HTTP and from a file; a file exactly at the cap is
// taken.
TEST_F(BaixarArquivoTest, LimiteDeTamanhoDuranteODownload) {
  Gravar(base_.caminho / "grande.bin", std::string(300000, 'x'));
  const std::string http = teste::Servidor().Url(Publicar(base_.caminho / "grande.bin", "grande.bin"));
  const std::string arquivo = "file://" + (base_.caminho / "grande.bin").string();
  for (const std::string& url : {http, arquivo}) {
    SCOPED_TRACE(url);
    janela_->logs.clear();
    const fs::path destino = Pasta() / "quib01.Download 24-05-31 142530";
    EXPECT_FALSE(BaixarArquivo(url, destino, {}, 299999));
    EXPECT_FALSE(Existe(destino));
    EXPECT_TRUE(janela_->LogContem("o arquivo passa de 299999 bytes"));
    EXPECT_TRUE(BaixarArquivo(url, destino, {}, 300000));
    EXPECT_EQ(fs::file_size(destino), 300000u);
  }
}

// A server that stops sending is given up after the low-speed time, long before the total.
TEST_F(BaixarArquivoTest, ServidorParadoCaiNoLimiteDeVelocidade) {
  TemposDownload tempos;
  tempos.lentidao = std::chrono::seconds(1);  // the total stays at its 10 minutes
  const fs::path destino = Pasta() / "quib01.Download 24-05-31 142530";
  EXPECT_FALSE(BaixarArquivo(teste::Servidor().Url("lento"), destino, tempos));
  EXPECT_FALSE(Existe(destino));
  EXPECT_TRUE(janela_->LogContem("Falha ao baixar"));
}

TEST_F(VerificarNovaVersaoTest, TamanhoDoManifesto) {
  const std::string sha(64, 'a');
  const struct {
    const char* linha;
    std::optional<std::uint64_t> tamanho;
    bool valido;
  } casos[] = {
      {"", std::nullopt, true},          {"Tamanho=1048576\n", 1048576, true}, {"tamanho = 12\n", 12, true},
      {"Tamanho=0\n", std::nullopt, false}, {"Tamanho=-5\n", std::nullopt, false},
      {"Tamanho=1 MB\n", std::nullopt, false}, {"Tamanho=\n", std::nullopt, false},
      {"Tamanho=99999999999999999999\n", std::nullopt, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.linha);
    std::string erro;
    const auto e = LerManifesto("[Quib01]\nVersao=1.0\nUrl=http://x/q.zip\nSha256=" + sha + "\n" + c.linha, "Quib01",
                                &erro);
    ASSERT_EQ(e.has_value(), c.valido) << erro;
    if (e) {
      EXPECT_EQ(e->tamanho, c.tamanho);
    } else {
      EXPECT_EQ(erro, "Tamanho inválido");
    }
  }
}

// The manifest's Tamanho caps the archive: a bigger one is not kept.
TEST_F(AtualizarProgramaTest, ArquivoMaiorQueOTamanhoDoManifestoNaoFica) {
  fs::path arquivo = base_.caminho / "novo.zip";
  CriarZip(arquivo, {{"quib01", std::string(50000, 'p')}});
  PedidoAtualizacao pedido = Pedido(teste::Servidor().Url(Publicar(arquivo, "quib01.zip")), Sha256Arquivo(arquivo));
  pedido.limiteBytes = fs::file_size(arquivo) - 1;
  EXPECT_FALSE(AtualizarPrograma(pedido, 3));
  EXPECT_EQ(ArquivosComPrefixo(Pasta(), ""), std::vector<std::string>{"quib01"});
  EXPECT_TRUE(janela_->LogContem("o arquivo passa de"));
  pedido.limiteBytes = fs::file_size(arquivo);
  EXPECT_TRUE(AtualizarPrograma(pedido, 3));
}

// A killed run leaves its download behind; the next update clears it (and only it).
TEST_F(AtualizarProgramaTest, DownloadsQueFicaramSaoApagadosNoInicio) {
  Gravar(Pasta() / "quib01.Download 24-01-02 030405", std::string(1000, 'z'));
  Gravar(Pasta() / "quib01.Download 23-12-31 235959", "meio arquivo");
  Gravar(Pasta() / "outro.Download 24-01-02 030405", "de outro programa");
  fs::create_directories(Pasta() / "quib01.Download pasta");
  EXPECT_FALSE(AtualizarPrograma(Pedido(teste::Servidor().Url("nao-existe.zip"), std::string(64, '0')), 3));
  EXPECT_EQ(ArquivosComPrefixo(Pasta(), ""),
            (std::vector<std::string>{"outro.Download 24-01-02 030405", "quib01", "quib01.Download pasta"}));
}

}  // namespace
}  // namespace quib

namespace quib {
namespace {

std::string ManifestoPara(const std::string& url, const std::string& linhaExtra = "") {
  return "[Quib01]\nVersao=999.00.000\nUrl=" + url + "\nSha256=" + std::string(64, 'a') + "\n" + linhaExtra;
}

// The start-up's check reads the manifest on the worker: here the head office takes the
// connection and never answers, and the call has already returned with the worker busy.
TEST_F(IniciarAtualizacaoTest, VerificacaoDoInicioLeOManifestoNoTrabalhador) {
  const int escuta = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(escuta, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t tamanho = sizeof endereco;
  ASSERT_EQ(bind(escuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
  ASSERT_EQ(listen(escuta, 4), 0);  // connections wait in the queue, never accepted
  ASSERT_EQ(getsockname(escuta, reinterpret_cast<sockaddr*>(&endereco), &tamanho), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(endereco.sin_port)) + "/manifesto.ini";

  ASSERT_TRUE(IniciarVerificacaoDeAtualizacao("Quib01", {url, kLimiteArquivoAtualizacao}, Pasta()));
  VersaoDisponivel outra{true, {"999.00.000", "file:///nao-existe.zip", std::string(64, '0')}};
  EXPECT_FALSE(IniciarAtualizacaoPrograma("Quib01", outra, Pasta()));  // still reading the manifest
  close(escuta);  // the waiting connection is reset
  EXPECT_EQ(AguardarAtualizacaoPrograma(), std::optional<bool>(false));
  EXPECT_TRUE(janela_->LogContem("não foi possível ler o manifesto"));
  EXPECT_EQ(Ler(Pasta() / "quib01"), "programa antigo");
}

// An installation without a manifest address: one line, no worker, no request.
TEST_F(IniciarAtualizacaoTest, SemEnderecoUmaLinhaSoENenhumTrabalhador) {
  for (const std::string url : {"", "   "}) {
    janela_->logs.clear();
    EXPECT_FALSE(IniciarVerificacaoDeAtualizacao("Quib01", {url, kLimiteArquivoAtualizacao}, Pasta()));
    EXPECT_EQ(janela_->logs,
              std::vector<std::string>{"Atualização automática desligada: sem endereço do manifesto (AtualizacaoUrl)"});
  }
}

// A body that never ends stops at the cap: the installation's when the manifest gives no size,
// the manifest's when it gives one; nothing of it stays in the program's folder.
TEST_F(IniciarAtualizacaoTest, DownloadSemFimParaNoLimite) {
  const struct {
    const char* caso;
    std::string linhaTamanho;
    std::uint64_t limiteInstalacao;
    const char* motivo;
  } casos[] = {
      {"sem Tamanho: o limite da instalação", "", 1u << 20, "o arquivo passa de 1048576 bytes"},
      {"com Tamanho: o do manifesto", "Tamanho=5000\n", 1u << 20, "o arquivo passa de 5000 bytes"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    janela_->logs.clear();
    const std::string manifesto =
        teste::Servidor().Url(PublicarTexto(ManifestoPara(teste::Servidor().Url("sem-fim"), c.linhaTamanho), "m.ini"));
    ASSERT_TRUE(IniciarVerificacaoDeAtualizacao("Quib01", {manifesto, c.limiteInstalacao}, Pasta()));
    EXPECT_EQ(AguardarAtualizacaoPrograma(), std::optional<bool>(false));
    EXPECT_TRUE(janela_->LogContem(c.motivo));
    EXPECT_EQ(ArquivosComPrefixo(Pasta(), ""), std::vector<std::string>{"quib01"});
  }
}

// The cap for a manifest without a size comes from the installation key, in megabytes.
TEST_F(VerificarNovaVersaoTest, LimiteDoDownloadDaInstalacao) {
  teste::RegistroDeTeste registro;
  const struct {
    const char* caso;
    std::optional<teste::ValorReg> valor;
    std::uint64_t limite;
    bool avisa;
  } casos[] = {
      {"ausente", std::nullopt, 64u << 20, false},
      {"2 MB", teste::ValorReg{"AtualizacaoTamanhoMaximoMB", 2}, 2u << 20, false},
      {"zero", teste::ValorReg{"AtualizacaoTamanhoMaximoMB", 0}, 64u << 20, false},
      {"texto", teste::ValorReg{"AtualizacaoTamanhoMaximoMB", std::string("muito")}, 64u << 20, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    janela_->logs.clear();
    teste::ValoresReg valores{{"AtualizacaoUrl", std::string("http://escritorio/m.ini")}};
    if (c.valor) valores.push_back(*c.valor);
    registro.Escrever(valores);
    const OrigemAtualizacao origem = OrigemDaInstalacao();
    EXPECT_EQ(origem.urlManifesto, "http://escritorio/m.ini");
    EXPECT_EQ(origem.limiteBytes, c.limite);
    EXPECT_EQ(janela_->LogContem("AtualizacaoTamanhoMaximoMB"), c.avisa);
  }
}

}  // namespace
}  // namespace quib
