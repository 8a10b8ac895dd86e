// The store day sent while the link to the office is cut at each point that matters: the run
// answers false with a log line, and once the link is back the next run answers true and leaves
// the office equal to the store, each key once in each ledger and no customer twice.
#include "dia_da_loja.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using teste::Lista;
using teste::ReleCortavel;
using Corte = ReleCortavel::Corte;

class EnvioCortado : public teste::DiaDaLojaBanco {
 protected:
  // A generator at the office that counts the given events on a table, as they happen (also
  // before any commit).
  std::string Contar(const std::string& tabela, const std::string& evento) {
    const std::string nome = "G_CORTE_" + tabela;
    ComModulosDesconectados([&] {
      Executar(*escritorio, "create generator " + nome);
      Executar(*escritorio, "create trigger T_CORTE_" + tabela + " for " + tabela + " after " + evento +
                                " as declare x bigint; begin x = gen_id(" + nome + ", 1); end");
    });
    return "select gen_id(" + nome + ", 0) from rdb$database";
  }
  // Cuts at the first office request once `sql`, read on a connection of its own, gives n or more.
  void CortarQuando(const std::string& sql, long long n, Corte corte) {
    vigia = bancos.escritorio.Conectar();
    rele->CortarQuando(
        [this, sql, n] {
          auto q = CriarQuery(*vigia);
          q->SetSQL(sql);
          q->Open();
          return std::stoll(q->Fields(0).AsString()) >= n;
        },
        corte);
  }

  std::unique_ptr<Connection> vigia;
};

TEST_F(EnvioCortado, DiaInteiroSemCorteDeixaOEscritorioIgualALoja) {
  MontarDia();
  ASSERT_TRUE(EnviarDia());
  ConferirEscritorioIgualALoja();
  // What the comparison relies on: new customers got office codes, the known one kept its own.
  EXPECT_EQ(Linhas(*escritorio, "select CodClie, Nome from Clie01 order by CodClie"),
            (Lista{"000001|Consumidor", "000300|Conhecido na loja", "000501|Novo Um", "000502|Novo Dois"}));
  EXPECT_EQ(Linhas(*escritorio, "select CodForn from Pedi01 where Pedido in ('V1', 'V2') order by Pedido"),
            (Lista{"000501", "000300"}));
  EXPECT_EQ(Linhas(*escritorio, "select octet_length(Xml), octet_length(XmlDest) from Nota01"), Lista{"7647|17"});
}

struct PontoDeCorte {
  const char* nome;
  std::function<void(EnvioCortado&)> armar;
  friend void PrintTo(const PontoDeCorte& p, std::ostream* os) { *os << p.nome; }
};

class EnvioCortadoEm : public EnvioCortado, public ::testing::WithParamInterface<PontoDeCorte> {
 public:
  using EnvioCortado::Contar;
  using EnvioCortado::CortarQuando;
  ReleCortavel& Rele() { return *rele; }
};

TEST_P(EnvioCortadoEm, FalhaComLogERetomaSemPerderNemRepetir) {
  MontarDia();
  GetParam().armar(*this);
  EXPECT_FALSE(EnviarDia());
  EXPECT_TRUE(rele->Cortado()) << "the cut point was never reached " << ::testing::PrintToString(janela->logs);
  EXPECT_NE(LinhaDoCorte(), "") << ::testing::PrintToString(janela->logs);

  rele->Religar();
  janela->logs.clear();
  janela->memo2.clear();
  EXPECT_TRUE(EnviarDia()) << ::testing::PrintToString(janela->logs);
  ConferirEscritorioIgualALoja();
}

const PontoDeCorte kPontos[] = {
    {"AntesDaPrimeiraInstrucao", [](EnvioCortado& t) { static_cast<EnvioCortadoEm&>(t).Rele().Cortar(); }},
    {"DentroDosItensDeUmPedido",
     [](EnvioCortado& t) {
       auto& c = static_cast<EnvioCortadoEm&>(t);
       c.CortarQuando(c.Contar("Movi01", "insert or update"), 1, Corte::AntesDoPedido);
     }},
    {"EntreOPedidoESuasContasAReceber",
     [](EnvioCortado& t) {
       static_cast<EnvioCortadoEm&>(t).CortarQuando("select count(*) from Pedi01 where Pedido in ('V1', 'V2')", 2,
                                                    Corte::AntesDoPedido);
     }},
    {"EntreAGravacaoEOsLedgers",
     [](EnvioCortado& t) {
       static_cast<EnvioCortadoEm&>(t).CortarQuando("select count(*) from Pedi01 where Pedido = 'C1'", 1,
                                                    Corte::AntesDoPedido);
     }},
    {"ConfirmacaoDoPedidoSemResposta",
     [](EnvioCortado& t) {
       auto& c = static_cast<EnvioCortadoEm&>(t);
       c.CortarQuando(c.Contar("Paga01", "insert or update"), 2, Corte::SemResposta);
     }},
    {"DentroDeUmLoteDeContasAReceber",
     [](EnvioCortado& t) {
       auto& c = static_cast<EnvioCortadoEm&>(t);
       c.CortarQuando(c.Contar("Rece01", "insert or update"), 1, Corte::AntesDoPedido);
     }},
    {"DentroDoApagarEInserirDosDepositos",
     [](EnvioCortado& t) {
       auto& c = static_cast<EnvioCortadoEm&>(t);
       c.CortarQuando(c.Contar("Mov_Contas", "delete"), 1, Corte::AntesDoPedido);
     }},
    {"DentroDoMapeamentoDeClientes",
     [](EnvioCortado& t) {
       auto& c = static_cast<EnvioCortadoEm&>(t);
       c.CortarQuando(c.Contar("Clie01", "insert"), 1, Corte::AntesDoPedido);
     }},
    {"DepoisDoClienteNovoAntesDoPedido",
     [](EnvioCortado& t) {
       static_cast<EnvioCortadoEm&>(t).CortarQuando("select count(*) from Clie01 where Cpf = '111'", 1,
                                                    Corte::AntesDoPedido);
     }},
    {"DepoisDoPrimeiroLedgerDoEscritorioSemResposta",
     [](EnvioCortado& t) {
       auto& c = static_cast<EnvioCortadoEm&>(t);
       c.CortarQuando(c.Contar("Ac_SincronizacaoDeDados", "insert"), 1, Corte::SemResposta);
     }},
};

INSTANTIATE_TEST_SUITE_P(Pontos, EnvioCortadoEm, ::testing::ValuesIn(kPontos),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace quib
