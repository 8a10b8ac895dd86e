// A receivable, payable, deleted payable, invoice, deposit group, cash closing, voucher or customer
// traffic row that the office refuses waits alone: the others of its kind and date go, the kinds after it still run, it is
// named once in the log, tried again quietly, and goes once the office takes it.
#include "pedidos_teste.h"
#include "sync/movimentos/falhas_envio.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using teste::Lista;

// Another kind in the same run, which must still go: one row of it, and its table.
struct OutroTipo {
  TTipoMovimento tipo;
  const char* insercao;
  const char* tabela;
};

const OutroTipo kCirculacao{tmCirculacaoDeClientes,
                            "insert into Clie01_Circula (Loja, Data, Vendedor, VendedorPresenca, QtClientes) "
                            "values ('02', '05.03.2024', 'V1', 'P', 4)",
                            "Clie01_Circula"};
const OutroTipo kVale{tmVales,
                      "insert into Vales (Cod_Vale, Data, Loja, Vendedor, Valor, Obs, Operador) "
                      "values (9, '05.03.2024', '02', 'V1', 5, 'boa', 1)",
                      "Vales"};

// One kind's fixture: unit n (1..3) of the store with text t in the column the office checks.
struct CasoUnidade {
  const char* nome;
  TTipoMovimento tipo;
  const char* tabela;  // where the office refuses, and the table compared after the last run
  const char* coluna;
  const char* ordem;
  std::string (*unidade)(int n, const std::string& t);
  const char* ledger;
  Lista chavesSemARecusada;  // the store's ledger keys after the first run
  const char* registro;      // the refused unit (n = 2) in the registry
  const char* chave;
  const char* naoEnviada;  // its line after the kind's "Importado" line
  const char* enviada;     // its line when it finally goes
  OutroTipo outro = kCirculacao;
};

std::string N(int n) { return std::to_string(n); }

const CasoUnidade kCasos[] = {
    {"Rece01", tmContasAReceber, "Rece01", "Obs", "Pedido, Parcela",
     [](int n, const std::string& t) {
       return "insert into Rece01 (Pedido, Parcela, Loja, CodClie, Data, Vl_Devi, Obs) values ('R" + N(n) +
              "', '001', '02', '000001', '05.03.2024', 75, " + TextoSQLAspas(t) + ")";
     },
     "Rece01", {"R1;001", "R3;001"}, "Rece01", "R2;001", "Conta a receber R2/001 não enviada: ",
     "Conta a receber R2/001 enviada; recusada nas 2 tentativas anteriores"},
    {"Paga01", tmContasAPagar, "Paga01", "OBS", "Pedido, Parcela, Loja",
     [](int n, const std::string& t) {
       return "insert into Paga01 (Pedido, Parcela, Loja, DATA, VL_DEVI, TIPO, OBS) values ('P" + N(n) +
              "', '001', '02', '05.03.2024', 40, 'C', " + TextoSQLAspas(t) + ")";
     },
     "Paga01", {"P1;001;02", "P3;001;02"}, "Paga01", "P2;001;02", "Conta a pagar P2/001/02 não enviada: ",
     "Conta a pagar P2/001/02 enviada; recusada nas 2 tentativas anteriores"},
    {"Historico_Paga01", tmContasAPagar, "Historico_Paga01", "CODFORN", "Pedido, Parcela, Loja",
     [](int n, const std::string& t) {
       return "insert into Historico_Paga01 (Pedido, Parcela, Loja, DATA, VL_DEVI, CODFORN, USUARIO_EXCLUSAO) "
              "values ('H" + N(n) + "', '001', '02', '05.03.2024', 9, " + TextoSQLAspas(t) + ", 8)";
     },
     "Paga01", {"H1;001;02", "H3;001;02"}, "Historico_Paga01", "H2;001;02",
     "Conta a pagar apagada H2/001/02 não enviada: ",
     "Conta a pagar apagada H2/001/02 enviada; recusada nas 2 tentativas anteriores"},
    {"Nota01", tmVenda, "Nota01", "MOTIVO", "Pedido, Numero",
     [](int n, const std::string& t) {
       return "insert into Nota01 (Pedido, Numero, Modelo, DATA, MOTIVO, Xml, XmlDest, XmlStatus) values ('P" +
              N(n) + "', 'N1', '55', '05.03.2024', " + TextoSQLAspas(t) + ", '<nfe/>', '<dest/>', 'A')";
     },
     "Nota01", {"P1;N1", "P3;N1"}, "Nota01", "P2;N1", "Nota fiscal P2/N1 não enviada: ",
     "Nota fiscal P2/N1 enviada; recusada nas 2 tentativas anteriores"},
    {"Mov_Contas", tmDeposito, "Mov_Contas", "HISTORICO", "Pedido, Parcela",
     [](int n, const std::string& t) {
       return "insert into Mov_Contas (Pedido, Parcela, Loja, CONTA, DATA, HISTORICO, TIPO, VALOR) values ('" + N(n) +
              "', '001', '02', 'C1', '05.03.2024', " + TextoSQLAspas(t) + ", 'C', 10.5)";
     },
     "Mov_Contas", {"1", "3"}, "Mov_Contas", "2", "Movimento de conta 2 não enviado: ",
     "Movimento de conta 2 enviado; recusado nas 2 tentativas anteriores"},
    {"Cheq01", tmFechamentoCaixaPorValores, "Cheq01", "OBS", "DATA, LOJA, VENDEDOR, TIPO",
     [](int n, const std::string& t) {
       return "insert into Cheq01 (LOJA, VENDEDOR, DATA, TIPO, BRUTO, OBS) values ('02', 'V" + N(n) +
              "', '05.03.2024', 'DI', 3, " + TextoSQLAspas(t) + ")";
     },
     "Cheq01", {"02;V1;05.03.2024", "02;V3;05.03.2024"}, "Cheq01", "02;V2;05.03.2024",
     "Fechamento de caixa 02/V2/05.03.2024 não enviado: ",
     "Fechamento de caixa 02/V2/05.03.2024 enviado; recusado nas 2 tentativas anteriores"},
    {"Vales", tmVales, "Vales", "Obs", "Cod_Vale",
     [](int n, const std::string& t) {
       return "insert into Vales (Cod_Vale, Data, Loja, Vendedor, Valor, Obs, Operador) values (" + N(n) +
              ", '05.03.2024', '02', 'V1', 12.5, " + TextoSQLAspas(t) + ", 1)";
     },
     "Vales", {"1", "3"}, "Vales", "2", "Vale 2 não enviado: ", "Vale 2 enviado; recusado nas 2 tentativas anteriores"},
    {"Clie01_Circula", tmCirculacaoDeClientes, "Clie01_Circula", "Obs", "Loja, Vendedor, Data",
     [](int n, const std::string& t) {
       return "insert into Clie01_Circula (Loja, Data, Vendedor, VendedorPresenca, QtClientes, Obs) values ('02', "
              "'05.03.2024', 'V" + N(n) + "', 'P', 4, " + TextoSQLAspas(t) + ")";
     },
     "Clie01_Circula", {"02;V1;05.03.2024", "02;V3;05.03.2024"}, "Clie01_Circula", "02;V2;05.03.2024",
     "Circulação de cliente 02/V2/05.03.2024 não enviada: ",
     "Circulação de cliente 02/V2/05.03.2024 enviada; recusada nas 2 tentativas anteriores", kVale},
};

void PrintTo(const CasoUnidade& c, std::ostream* os) { *os << c.nome; }

class UnidadeRecusadaBanco : public teste::PedidosBanco, public ::testing::WithParamInterface<CasoUnidade> {
 protected:
  void SetUp() override {
    PedidosBanco::SetUp();
    const CasoUnidade& c = GetParam();
    for (int n = 1; n <= 3; ++n) Executar(*loja, c.unidade(n, n == 2 ? "RUIM" : "boa"));
    // Another kind of the same run (a later one, but for customer traffic, which runs last).
    Executar(*loja, c.outro.insercao);
    RecusarNoEscritorio(c.tabela, c.coluna);
  }
  // The log lines and the database errors of one run of the case's kind and the other kind.
  std::pair<Lista, int> Rodar() {
    const size_t antes = janela->logs.size();
    const int errosAntes = ErrosSQLReportados();
    EXPECT_TRUE(Enviar({GetParam().tipo, GetParam().outro.tipo}));
    return {Lista(janela->logs.begin() + antes, janela->logs.end()), ErrosSQLReportados() - errosAntes};
  }
  static int Quantas(const Lista& linhas, const std::string& trecho) {
    int n = 0;
    for (const auto& l : linhas) n += l.find(trecho) != std::string::npos;
    return n;
  }
  static int Indice(const Lista& linhas, const std::string& trecho) {
    for (size_t i = 0; i < linhas.size(); ++i)
      if (linhas[i].find(trecho) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  Lista Doc(Connection& con) { return Tabela(con, GetParam().tabela, GetParam().ordem); }
  Lista Outros() { return Linhas(*escritorio, std::string("select count(*) from ") + GetParam().outro.tabela); }
};

TEST_P(UnidadeRecusadaBanco, SoAUnidadeRecusadaEsperaENadaVaiDuasVezes) {
  const CasoUnidade& c = GetParam();
  auto [primeira, erros] = Rodar();
  EXPECT_GT(erros, 0);  // the command that ran it exits 1
  EXPECT_EQ(Chaves(*loja, c.ledger), c.chavesSemARecusada);
  EXPECT_EQ(Doc(*escritorio).size(), 2u) << testing::PrintToString(Doc(*escritorio));
  EXPECT_EQ(Outros(), Lista{"1"});  // the run went on
  const int naoEnviada = Indice(primeira, c.naoEnviada);
  ASSERT_GE(naoEnviada, 0) << testing::PrintToString(primeira);
  EXPECT_EQ(Quantas(primeira, c.naoEnviada), 1);
  EXPECT_NE(primeira[naoEnviada].find("linha recusada"), std::string::npos);
  EXPECT_GT(naoEnviada, Indice(primeira, "Importado " + DescricaoMovimento(c.tipo)));
  const TFalhaUnidade* falha = FalhasDeEnvio().Procurar(c.registro, c.chave);
  ASSERT_NE(falha, nullptr);
  EXPECT_EQ(falha->tentativas, 1);
  EXPECT_EQ(falha->data, d);

  // The next tick tries it again without a word about it.
  auto [segunda, errosDeNovo] = Rodar();
  EXPECT_EQ(Quantas(segunda, "linha recusada"), 0) << testing::PrintToString(segunda);
  EXPECT_EQ(Quantas(segunda, c.chave), 0);
  EXPECT_EQ(FalhasDeEnvio().Procurar(c.registro, c.chave)->tentativas, 2);
  EXPECT_EQ(Chaves(*loja, c.ledger), c.chavesSemARecusada);
  (void)errosDeNovo;

  AceitarNoEscritorio();
  auto [terceira, errosNo] = Rodar();
  EXPECT_EQ(errosNo, 0) << testing::PrintToString(terceira);
  EXPECT_EQ(Quantas(terceira, c.enviada), 1) << testing::PrintToString(terceira);
  EXPECT_EQ(FalhasDeEnvio().Procurar(c.registro, c.chave), nullptr);
  EXPECT_EQ(Doc(*escritorio), Doc(*loja));
  EXPECT_EQ(Chaves(*loja, c.ledger).size(), 3u);
  EXPECT_EQ(Chaves(*escritorio, c.ledger).size(), 3u);
  EXPECT_EQ(Outros(), Lista{"1"});
}

INSTANTIATE_TEST_SUITE_P(Tipos, UnidadeRecusadaBanco, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace quib
