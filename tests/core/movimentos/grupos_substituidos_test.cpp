// Deposits and cash closing: the office's groups of the selection are replaced whole with the
// rows, every group is recorded, a failure leaves the office as it was, and a run cut half-way
// is made good by the next one.
#include "sync/movimentos/grupos_substituidos.h"

#include "financeiro_teste.h"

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
  Lista Chaves(Connection& c) {
    return Linhas(c, "select ChaveAndValue from Ac_SincronizacaoDeDados order by 1");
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

TEST_P(GruposBanco, FalhaNaTerceiraLinhaDeixaOEscritorioComoEstava) {
  RecusarNoEscritorio(GetParam().tabela, GetParam().texto);
  Linha(*loja, 1, 1);
  Linha(*loja, 2, 1);
  Linha(*loja, 3, 1, "RUIM");
  Linha(*escritorio, 1, 9, "velho");
  Linha(*escritorio, 2, 1, "velho");
  const Lista antes = Linhas_(*escritorio);
  EXPECT_FALSE(Enviar_());
  EXPECT_EQ(Linhas_(*escritorio), antes);
  EXPECT_TRUE(Chaves(*loja).empty());
  EXPECT_TRUE(Chaves(*escritorio).empty());
  EXPECT_TRUE(janela->LogContem("linha recusada"));

  AceitarNoEscritorio();
  Executar(*loja, std::string("update ") + GetParam().tabela + " set " + GetParam().texto + "='boa'");
  ASSERT_TRUE(Enviar_());
  EXPECT_EQ(Linhas_(*escritorio), Linhas_(*loja));
  EXPECT_EQ(Chaves(*loja), GetParam().chaves);
}

INSTANTIATE_TEST_SUITE_P(Tabelas, GruposBanco, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.tabela); });

}  // namespace
}  // namespace quib
