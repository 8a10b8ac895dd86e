// A send as the status sees it: the count line after each kind, the run record in the state
// file, and the store's state built from it (in step, a failing kind, a refused unit by name).
#include <regex>

#include "../movimentos/pedidos_teste.h"
#include "pasta_temporaria.h"
#include "sync/estado_loja.h"
#include "sync/movimentos/pendentes.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Lista;

// Adds a temporary data folder to the store and office databases of PedidosBanco. VARMEL_HOME
// points at that folder, so the state file and send failures of each test land there.
class EstadoEnvioBanco : public teste::PedidosBanco {
 public:
  using PedidosBanco::loja;

 protected:
  void SetUp() override {
    PedidosBanco::SetUp();
    // The Log folder must exist: without it RegistrarExecucao records nothing, as
    // SemPastaDeLogNadaGravado shows.
    std::filesystem::create_directory(pasta.caminho / "Log");
    setenv("VARMEL_HOME", pasta.caminho.c_str(), 1);
    FalhasDeEnvio().Limpar();  // read again from this data folder
  }
  void TearDown() override {
    // Unsets VARMEL_HOME only after the base fixture has torn down, so it still points here while
    // that runs.
    PedidosBanco::TearDown();
    unsetenv("VARMEL_HOME");
  }

 public:
  // Inserts voucher `n` for store 02. Obs is quoted through TextoSQLAspas, and it is the field
  // RecusarNoEscritorio later matches on.
  void Vale(int n, const std::string& obs) {
    Executar(*loja, "insert into Vales (Cod_Vale, Data, Loja, Vendedor, Valor, Obs, Operador) values (" +
                        std::to_string(n) + ", '05.03.2024', '02', 'V1', 12.5, " + TextoSQLAspas(obs) + ", 1)");
  }
 protected:
  // Gathers the same sources the status uses: the state file, the send failures and the pending
  // counts stored in that file. It then lets MontarEstado derive the store's state for store 02,
  // the store the vouchers use.
  TEstadoLoja Estado() {
    TFontesEstado f;
    f.loja = "02";
    f.agora = Agora();
    f.arquivo = LerArquivoEstado(CaminhoArquivoEstado());
    f.falhas = FalhasDeEnvio().Unidades();
    f.pendentesPorTipo = PendentesPorTipo(f.arquivo.pendentes);
    return MontarEstado(f);
  }
  // Rereads the state file on every call and returns a reference into the member `arquivo`. That
  // reference is valid only until the next Registro call, and `at` throws when the kind never ran.
  const TUnidadeExecutada& Registro(int tipo) {
    arquivo = LerArquivoEstado(CaminhoArquivoEstado());
    return arquivo.unidades.at(UnidadeEnvio(tipo));
  }
  // Collects every log line that contains the text, in the order it was written.
  Lista LinhasDoLog(const std::string& trecho) {
    Lista achadas;
    for (const auto& l : janela->logs)
      if (l.find(trecho) != std::string::npos) achadas.push_back(l);
    return achadas;
  }
  teste::PastaTemporaria pasta{"estado_envio"};
  TArquivoEstado arquivo;
};

// Each case prepares rows, sends one kind and checks both the count line and the run record. Zero
// takes the plural ("0 unidades e 0 linhas"), while one takes the singular ("1 unidade e 1 linha
// enviada").
TEST_F(EstadoEnvioBanco, ContagemPorTipoNoLogENoRegistroDaExecucao) {
  const struct {
    const char* nome;
    TTipoMovimento tipo;
    std::function<void(EstadoEnvioBanco&)> preparar;
    const char* linha;
    long long linhas;
  } casos[] = {
      {"vales", tmVales, [](EstadoEnvioBanco& t) { for (int n = 1; n <= 3; ++n) t.Vale(n, "boa"); },
       "Vales: 3 unidades e 3 linhas enviadas ao escritório", 3},
      {"circulacao", tmCirculacaoDeClientes,
       [](EstadoEnvioBanco& t) {
         Executar(*t.loja, "insert into Clie01_Circula (Loja, Data, Vendedor, VendedorPresenca, QtClientes) "
                           "values ('02', '05.03.2024', 'V1', 'P', 4)");
       },
       "Circulação de Clientes: 1 unidade e 1 linha enviada ao escritório", 1},
      {"nada", tmDeposito, [](EstadoEnvioBanco&) {}, "Deposito: 0 unidades e 0 linhas enviadas ao escritório", 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    c.preparar(*this);
    ASSERT_TRUE(Enviar({c.tipo}));
    // The regex replaces everything before the first colon of the expected line with the kind's
    // description. The case text can name the kind loosely, as with "Circulação de Clientes".
    const std::string label = DescricaoMovimento(c.tipo);
    const Lista importado = LinhasDoLog("Importado " + label);
    ASSERT_FALSE(importado.empty());
    // The count has a line of its own right after the kind's last "Importado" line.
    const auto fim = std::find(janela->logs.rbegin(), janela->logs.rend(), importado.back());
    // fim is a reverse iterator on the last "Importado" line; std::prev moves it one line later in
    // the log. This assert guarantees such a later line exists.
    ASSERT_NE(fim, janela->logs.rbegin());
    EXPECT_EQ(*std::prev(fim), std::regex_replace(c.linha, std::regex("^[^:]*"), label));
    const TUnidadeExecutada& r = Registro(c.tipo);
    EXPECT_EQ(r.ultimas.back().resultado, TResultadoExecucao::Ok);
    EXPECT_EQ(r.ultimas.back().linhas, c.linhas);
    EXPECT_DOUBLE_EQ(r.ultimas.back().data, d);
    // With the fixed clock, the last success equals Agora() exactly.
    EXPECT_DOUBLE_EQ(r.ultimoSucesso, Agora());
  }
}

// Dropping the office's Ac_SincronizacaoDeDados table makes the voucher send fail. The recorded
// error names the table as the server reports it, in upper case, and is kept on one line. The
// failure streak starts at the current clock, which the summary shows as "desde 10.03 12:00".
TEST_F(EstadoEnvioBanco, TipoQueFalhaRegistradoComOErroEForaDeDia) {
  Vale(1, "boa");
  ComModulosDesconectados([&] { Executar(*escritorio, "drop table Ac_SincronizacaoDeDados"); });
  EXPECT_FALSE(Enviar({tmVales}));
  const TUnidadeExecutada& r = Registro(tmVales);
  EXPECT_EQ(r.ultimas.back().resultado, TResultadoExecucao::Falhou);
  EXPECT_NE(r.ultimas.back().erro.find("AC_SINCRONIZACAODEDADOS"), std::string::npos) << r.ultimas.back().erro;
  EXPECT_EQ(r.ultimas.back().erro.find('\n'), std::string::npos);
  EXPECT_DOUBLE_EQ(r.desdeFalha, Agora());
  const TEstadoLoja e = Estado();
  EXPECT_FALSE(e.emDia);
  EXPECT_NE(e.resumo.find("Vales: envio falhando desde 10.03 12:00"), std::string::npos) << e.resumo;
}

// Voucher 2 carries Obs "RUIM" and the office refuses it by that field. The send still succeeds
// with the other unit: "1 unidade e 1 linha". The refused unit is named "Vale 2" with its attempt
// count.
TEST_F(EstadoEnvioBanco, UnidadeRecusadaPeloNomeEDepoisEmDia) {
  for (int n = 1; n <= 2; ++n) Vale(n, n == 2 ? "RUIM" : "boa");
  RecusarNoEscritorio("Vales", "Obs");
  ASSERT_TRUE(Enviar({tmVales}));
  EXPECT_EQ(LinhasDoLog("Vales: 1 unidade e 1 linha enviada ao escritório").size(), 1u);
  TEstadoLoja e = Estado();
  ASSERT_EQ(e.falhas.size(), 1u);
  EXPECT_EQ(e.falhas[0].texto.rfind("Vale 2: 1 tentativa desde 10.03 12:00 — ", 0), 0u) << e.falhas[0].texto;
  EXPECT_NE(e.falhas[0].texto.find("linha recusada"), std::string::npos);
  EXPECT_FALSE(e.emDia);
  EXPECT_NE(e.resumo.find("1 unidade recusada desde 10.03 12:00"), std::string::npos) << e.resumo;

  // Once the office accepts again, the resend clears the failure. ContarPendentes refreshes the
  // counts kept in the state file, and only then does the summary read exactly "Em dia".
  AceitarNoEscritorio();
  ASSERT_TRUE(Enviar({tmVales}));
  ASSERT_TRUE(ContarPendentes(daLojaParaEcritorio));
  e = Estado();
  EXPECT_TRUE(e.falhas.empty());
  EXPECT_TRUE(e.emDia) << e.resumo;
  EXPECT_EQ(e.resumo, "Em dia — último envio 10.03 12:00");
}

// Pending counts come from the state file per kind: 3 vouchers and 1 order. A kind with pending
// rows and no send recorded counts as late.
TEST_F(EstadoEnvioBanco, PendentesContadosVaoAoArquivoDeEstadoPorTipo) {
  for (int n = 1; n <= 3; ++n) Vale(n, "boa");
  Pedido(*loja, "P1", "1");
  ASSERT_TRUE(ContarPendentes(daLojaParaEcritorio));
  TEstadoLoja e = Estado();
  // A kind missing from e.tipos yields a default TEstadoTipo, so a missing kind fails the checks
  // instead of throwing.
  const auto tipo = [&e](int t) {
    for (const auto& x : e.tipos)
      if (x.tipo == t) return x;
    return TEstadoTipo{};
  };
  EXPECT_EQ(tipo(tmVales).pendentes, 3);
  EXPECT_EQ(tipo(tmVenda).pendentes, 1);
  EXPECT_TRUE(tipo(tmVales).atrasado);  // never sent
  EXPECT_FALSE(e.emDia);
  EXPECT_NE(e.resumo.find("Vales: 3 pendentes, nenhum envio registrado"), std::string::npos) << e.resumo;
}

}  // namespace
}  // namespace quib
