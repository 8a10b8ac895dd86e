// Deposits and cash closing: the office's groups of the selection are replaced whole with the
// rows, every group is recorded, a failure leaves the office as it was, and a run cut half-way
// is made good by the next one.
#include "sync/movimentos/grupos_substituidos.h"

#include "financeiro_teste.h"
#include "plataforma/controles.h"
#include "sync/movimentos/pendentes.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using teste::Lista;

// One table's fixture: a row of group g (1, 2, 3...) and item i, with a text column to edit.
struct CasoGrupos {
  TTipoMovimento tipo;
  const char* tabela;
  const char* ordem;
  const char* texto;  // an editable text column
  std::string (*linha)(int grupo, int item, const std::string& texto);
  Lista chaves;  // bare keys of groups 1, 2, 3
};

const CasoGrupos kCasos[] = {
    {tmDeposito, "Mov_Contas", "Pedido, Parcela", "HISTORICO",
     [](int g, int i, const std::string& t) {
       return "insert into Mov_Contas (Pedido, Parcela, Loja, CONTA, DATA, HISTORICO, TIPO, VALOR, COD_USR) values ('" +
              std::to_string(g) + "', '00" + std::to_string(i) + "', '02', 'C1', '05.03.2024', " + TextoSQLAspas(t) +
              ", 'C', 10.5, 3)";
     },
     {"1", "2", "3"}},
    {tmFechamentoCaixaPorValores, "Cheq01", "DATA, LOJA, VENDEDOR, TIPO", "OBS",
     [](int g, int i, const std::string& t) {
       return "insert into Cheq01 (PEDIDO, LOJA, VENDEDOR, DATA, TIPO, BRUTO, VL_DEVI, OBS) values (null, '02', 'V" +
              std::to_string(g) + "', '05.03.2024', 'T" + std::to_string(i) + "', 10.5, 2, " + TextoSQLAspas(t) + ")";
     },
     {"02;V1;05.03.2024", "02;V2;05.03.2024", "02;V3;05.03.2024"}},
};

void PrintTo(const CasoGrupos& c, std::ostream* os) { *os << c.tabela; }

class GruposBanco : public teste::FinanceiroBanco, public ::testing::WithParamInterface<CasoGrupos> {
 protected:
  Lista Linhas_(Connection& c) { return Tabela(c, GetParam().tabela, GetParam().ordem); }
  void Linha(Connection& c, int g, int i, const std::string& t = "d'agua") { Executar(c, GetParam().linha(g, i, t)); }
  // The groups' own ledger keys.
  Lista Chaves(Connection& c) {
    return Linhas(c, std::string("select ChaveAndValue from Ac_SincronizacaoDeDados where Tabela='") +
                         GetParam().tabela + "' order by 1");
  }
  // The row counts recorded beside them.
  Lista Contagens(Connection& c) {
    return Linhas(c, std::string("select ChaveAndValue from Ac_SincronizacaoDeDados where Tabela='") +
                         GetParam().tabela + "#Linhas' order by 1");
  }
  // The pending count of the table on the run's date, as the movements page shows it.
  std::string Pendente() {
    janela->controles = Controles::DoLayout();
    EXPECT_TRUE(AtualizarPendentes(daLojaParaEcritorio));
    MemTable& t = TabelaPendentes(daLojaParaEcritorio);
    if (!t.Locate("Data", {fb::Cell(d)})) return "";
    return t.FieldByName(GetParam().tipo == tmDeposito ? "MovContas" : "Cheq01").AsString();
  }
  std::string Texto(Connection& c, int g) {
    return Linhas(c, std::string("select list(") + GetParam().texto + ", ',') from (select " + GetParam().texto +
                         " from " + GetParam().tabela + " where " + Grupo(g) + " order by 1)")
        .front();
  }
  static std::string Grupo(int g) {
    return GetParam().tipo == tmDeposito ? "Pedido='" + std::to_string(g) + "'" : "Vendedor='V" + std::to_string(g) + "'";
  }
  Lista ChavesEscritorio() {
    Lista l;
    for (const auto& c : GetParam().chaves) l.push_back("02-" + c);
    return l;
  }
  bool Enviar_() { return Enviar({GetParam().tipo}); }
};

TEST_P(GruposBanco, GruposSubstituidosTodosRegistradosESemRepeticao) {
  Linha(*loja, 1, 1);
  Linha(*loja, 1, 2);
  Linha(*loja, 2, 1);
  Linha(*loja, 3, 1);
  Linha(*escritorio, 1, 9, "velho");   // stale row of a sent group: goes
  Linha(*escritorio, 4, 1, "outro");   // another group: stays
  ASSERT_TRUE(Enviar_());
  Lista esperado = Linhas_(*loja);
  esperado.push_back(Linhas_(*escritorio).back());
  EXPECT_EQ(Linhas_(*escritorio), esperado);
  EXPECT_EQ(Chaves(*loja), GetParam().chaves);
  EXPECT_EQ(Chaves(*escritorio), ChavesEscritorio());
  EXPECT_TRUE(TemTitulo("Exportando " + DescricaoMovimento(GetParam().tipo) + " [ ABRIR ]"));
  EXPECT_TRUE(janela->memo2.empty()) << janela->memo2;

  // Every group is recorded: a second run writes nothing, and an office edit survives.
  Executar(*escritorio, std::string("update ") + GetParam().tabela + " set " + GetParam().texto + "='mexido'");
  ASSERT_TRUE(Enviar_());
  EXPECT_EQ(Linhas(*escritorio, std::string("select distinct ") + GetParam().texto + " from " + GetParam().tabela),
            Lista{"mexido"});
}

// The refused group stays at the office as it was; the groups before it are replaced and recorded.
TEST_P(GruposBanco, GrupoRecusadoFicaComoEstavaEOsOutrosVao) {
  RecusarNoEscritorio(GetParam().tabela, GetParam().texto);
  Linha(*loja, 1, 1);
  Linha(*loja, 2, 1);
  Linha(*loja, 3, 1, "RUIM");
  Linha(*escritorio, 1, 9, "velho");
  Linha(*escritorio, 3, 1, "velho");
  const Lista antes = Linhas_(*escritorio);
  EXPECT_TRUE(Enviar_());
  const Lista daLoja = Linhas_(*loja);
  EXPECT_EQ(Linhas_(*escritorio), (Lista{daLoja[0], daLoja[1], antes[1]}));
  EXPECT_EQ(Chaves(*loja), (Lista{GetParam().chaves[0], GetParam().chaves[1]}));
  EXPECT_TRUE(janela->LogContem("linha recusada"));

  AceitarNoEscritorio();
  Executar(*loja, std::string("update ") + GetParam().tabela + " set " + GetParam().texto + "='boa' where " +
                      GetParam().texto + "='RUIM'");
  ASSERT_TRUE(Enviar_());
  EXPECT_EQ(Linhas_(*escritorio), Linhas_(*loja));
  EXPECT_EQ(Chaves(*loja), GetParam().chaves);
}

// A row added to a sent group, or taken from it, makes the group pending again (counted on its
// date) and the next send replaces it whole; the unchanged groups stay as the office has them.
TEST_P(GruposBanco, GrupoQueMudouDepoisDeEnviadoVaiDeNovoInteiro) {
  Linha(*loja, 1, 1, "a");
  Linha(*loja, 2, 1, "b");
  ASSERT_TRUE(Enviar_());
  EXPECT_EQ(Pendente(), "");
  const Lista chaves = GetParam().chaves;
  EXPECT_EQ(Contagens(*loja), (Lista{chaves[0] + "#1", chaves[1] + "#1"}));
  EXPECT_EQ(Contagens(*escritorio), (Lista{"02-" + chaves[0] + "#1", "02-" + chaves[1] + "#1"}));
  Executar(*escritorio, std::string("update ") + GetParam().tabela + " set " + GetParam().texto + "='mexido'");

  const struct {
    const char* nome;
    std::string mudanca;
    std::string pendente, grupo1;
    Lista contagens;
  } casos[] = {
      {"linha acrescentada", GetParam().linha(1, 2, "c"), "2", "a,c", {chaves[0] + "#2", chaves[1] + "#1"}},
      {"linha retirada",
       std::string("delete from ") + GetParam().tabela + " where " + Grupo(1) + " and " + GetParam().texto + "='a'",
       "1", "c", {chaves[0] + "#1", chaves[1] + "#1"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Executar(*loja, c.mudanca);
    EXPECT_EQ(Pendente(), c.pendente);
    ASSERT_TRUE(Enviar_());
    EXPECT_EQ(Texto(*escritorio, 1), c.grupo1);
    EXPECT_EQ(Texto(*escritorio, 2), "mexido");  // not sent again
    EXPECT_EQ(Pendente(), "");
    EXPECT_EQ(Chaves(*loja), (Lista{chaves[0], chaves[1]}));  // the groups' own rows as ever
    EXPECT_EQ(Contagens(*loja), c.contagens);
    EXPECT_EQ(Contagens(*escritorio).size(), 2u);
  }
  // A group recorded before counts were kept counts as sent as it is.
  Executar(*loja, std::string("delete from Ac_SincronizacaoDeDados where Tabela='") + GetParam().tabela + "#Linhas'");
  Linha(*loja, 2, 2, "d");
  EXPECT_EQ(Pendente(), "");
}

INSTANTIATE_TEST_SUITE_P(Tabelas, GruposBanco, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.tabela); });

}  // namespace
}  // namespace quib
