// The movement driver end to end on a store and an office database: customer traffic sent and
// received, the ledgers of both sides, repeats and releases, failures half-way, and the driver's
// log, status text and clean-up.
#include "sync/movimentos/sincronizar_movimentos.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "movimentos_teste.h"
#include "sync/movimentos/conjunto_sincronizacao.h"

namespace quib {
namespace {

using teste::Executar;
using teste::Linhas;
using Lista = std::vector<std::string>;

// TTiposMovimento{} starts with every kind false, and only the listed kinds are set to true.
TTiposMovimento Tipos(std::initializer_list<TTipoMovimento> tipos) {
  TTiposMovimento t{};
  for (auto tipo : tipos) t[tipo] = true;
  return t;
}

class SincronizarMovimentosBanco : public teste::MovimentosBanco {
 protected:
  // Inserts one traffic row. Store and salesman are quoted, obs is raw SQL, and presence 'P' and
  // Cod_Usr 7 are fixed. That is why every expected row ends in '|P|<qt>|<obs>|7'.
  void Circula(Connection& c, const std::string& loja_, const std::string& data, const std::string& vendedor, int qt,
               const std::string& obs = "null") {
    Executar(c, "insert into Clie01_Circula (Loja, Data, Vendedor, VendedorPresenca, QtClientes, Obs, Cod_Usr) values (" +
                    TextoSQLAspas(loja_) + ", '" + data + "', " + TextoSQLAspas(vendedor) + ", 'P', " +
                    std::to_string(qt) + ", " + obs + ", 7)");
  }
  // Sorted by Loja, Vendedor, Data, so expectations do not depend on insert order. Each row reads
  // as its columns joined by '|', with nulls shown as <null>.
  Lista Circulacao(Connection& c) {
    return Linhas(c, "select Loja, Data, Vendedor, VendedorPresenca, QtClientes, Obs, Cod_Usr from Clie01_Circula "
                     "order by Loja, Vendedor, Data");
  }
  // Both helpers run the driver with traffic as the only kind and the fixture's date. Receiving
  // always filters by date.
  bool Enviar(bool filtrarPorData = true) {
    return SincronizarMovimentos(daLojaParaEcritorio, filtrarPorData, Tipos({tmCirculacaoDeClientes}), d);
  }
  bool Receber() { return SincronizarMovimentos(daEscritorioParaLoja, true, Tipos({tmCirculacaoDeClientes}), d); }
  // DDL of a fixture goes in while the modules are not attached.
  void ComModulosDesconectados(const std::function<void()>& f) {
    DmLoja().FDConnection1.Close();
    DmEscritorio().FDConnection1.Close();
    f();
  }
  // Returns the ledger Id when exactly one row has that key. Otherwise it returns '<n linhas>',
  // whose leading '<' signals a missing or duplicated key.
  std::string IdDe(Connection& c, const std::string& chave) {
    auto l = Linhas(c, "select Id from Ac_SincronizacaoDeDados where ChaveAndValue=" + TextoSQLAspas(chave));
    return l.size() == 1 ? l[0] : "<" + std::to_string(l.size()) + " linhas>";
  }
  // Counts the progress updates with a positive position. After a run, zero means no row advanced
  // a step.
  int LinhasDeProgresso() {
    int n = 0;
    for (const auto& p : janela->progresso)
      if (p.progresso > 0) ++n;
    return n;
  }

  const TDateTime d = CodificarData(2024, 3, 5);
};

// The office entry pointing at the store's database, by another host name: refused before anything
// is read or written, in both directions.
TEST_F(SincronizarMovimentosBanco, LojaEEscritorioNoMesmoBancoRecusaSemGravarNada) {
  // One store row, which must still be there unchanged after both refused runs.
  Circula(*loja, "02", "05.03.2024", "V01", 10);
  Connection& conexaoEscritorio = DmEscritorio().FDConnection1;
  conexaoEscritorio.Close();
  // The office connection is pointed at the store's database under another server name, so the
  // refusal cannot rest on equal host texts.
  bancos.loja.Configurar(conexaoEscritorio);
  conexaoEscritorio.Server = "localhost";
  const auto identidade = DmLoja().FDConnection1.DatabaseIdentity();
  // An empty file name would make the expected message trivially satisfiable.
  ASSERT_FALSE(identidade.file.empty());
  // The refusal must happen in both directions, with one log line and no ledger rows or data
  // changes.
  for (bool enviar : {true, false}) {
    SCOPED_TRACE(enviar ? "enviar" : "receber");
    janela->logs.clear();
    EXPECT_FALSE(enviar ? Enviar() : Receber());
    EXPECT_EQ(janela->logs, (Lista{"A loja e o escritório apontam para o mesmo banco de dados (servidor " +
                                   identidade.site + ", arquivo " + identidade.file + "): nada foi sincronizado"}));
    EXPECT_TRUE(Ledger(*loja).empty());
    EXPECT_EQ(Circulacao(*loja), (Lista{"02|05.03.2024|V01|P|10|<null>|7"}));
  }
  // Two different databases on the same server are told apart.
  conexaoEscritorio.Close();
  // Reconfiguring the office to its own database on the same server must count as two distinct
  // databases.
  bancos.escritorio.Configurar(conexaoEscritorio);
  EXPECT_TRUE(LojaEEscritorioDistintos());
}

TEST_F(SincronizarMovimentosBanco, EnviaCirculacaoRegistraNosDoisLedgersENaoRepete) {
  Circula(*loja, "02", "05.03.2024", "V01", 10, "'a'");
  Circula(*loja, "02", "06.03.2024", "V02", 3);
  Circula(*loja, "03", "05.03.2024", "V01", 1);  // another store
  Circula(*loja, "02", "01.03.2024", "V03", 1);  // before the run's date
  // The office already holds an older row for group 02/V01/05.03.2024. The run replaces it with
  // the store's row. The 03 store and 01.03 rows are never sent.
  Circula(*escritorio, "02", "05.03.2024", "V01", 99, "'velho'");  // the group's older version

  ASSERT_TRUE(Enviar());
  EXPECT_EQ(Circulacao(*escritorio), (Lista{"02|05.03.2024|V01|P|10|a|7", "02|06.03.2024|V02|P|3|<null>|7"}));
  // Store ledger keys are Loja;Vendedor;dd.mm.yyyy. The office keeps the same key under the '02-'
  // prefix of the sending store.
  EXPECT_EQ(Ledger(*loja), (Lista{"Clie01_Circula|02;V01;05.03.2024|E|N", "Clie01_Circula|02;V02;06.03.2024|E|N"}));
  EXPECT_EQ(Ledger(*escritorio),
            (Lista{"Clie01_Circula|02-02;V01;05.03.2024|E|N", "Clie01_Circula|02-02;V02;06.03.2024|E|N"}));

  // The log, the status text, the progress and its clean-up.
  ASSERT_GE(janela->logs.size(), 1u);
  // Even when exporting, the first log line reads 'Preparar para Importar ', trailing space
  // included.
  EXPECT_EQ(janela->logs[0], "Preparar para Importar ");
  EXPECT_TRUE(janela->LogContem("Importado Movimento não programado"));
  EXPECT_EQ(janela->lblMsgUser, "Exportando  de movimento foi concluída");
  ASSERT_FALSE(janela->progresso.empty());
  // The first progress entry opens the source with position -1. The next one counts rows: 1 of 2.
  EXPECT_EQ(janela->progresso[0].titulo, "Exportando Movimento não programado [ ABRIR ]");
  EXPECT_EQ(janela->progresso[0].progresso, -1);
  EXPECT_EQ(janela->progresso[1].titulo, "Exportando Movimento não programado");
  EXPECT_EQ(janela->progresso[1].progresso, 1);
  EXPECT_EQ(janela->progresso[1].maximo, 2);
  const auto& ultimo = janela->progresso.back();
  EXPECT_FALSE(ultimo.habilita);
  EXPECT_EQ(ultimo.titulo, "");
  EXPECT_TRUE(janela->memo2.empty()) << janela->memo2;

  // A second run finds everything in the store's ledger and writes nothing.
  Executar(*escritorio, "update Clie01_Circula set Obs='mexido'");
  janela->progresso.clear();
  ASSERT_TRUE(Enviar());
  EXPECT_EQ(LinhasDeProgresso(), 0);
  EXPECT_EQ(Linhas(*escritorio, "select distinct Obs from Clie01_Circula"), Lista{"mexido"});

  // Released ('S') in the store: that row goes again and its ledger rows go back to 'N', same Ids.
  const std::string idLoja = IdDe(*loja, "02;V01;05.03.2024");
  const std::string idEscritorio = IdDe(*escritorio, "02-02;V01;05.03.2024");
  Executar(*loja, "update Ac_SincronizacaoDeDados set ReEnviar='S' where ChaveAndValue='02;V01;05.03.2024'");
  ASSERT_TRUE(Enviar());
  // Only the released group is resent: its Obs returns to 'a' while V02 keeps 'mexido'.
  EXPECT_EQ(Circulacao(*escritorio), (Lista{"02|05.03.2024|V01|P|10|a|7", "02|06.03.2024|V02|P|3|mexido|7"}));
  EXPECT_EQ(IdDe(*loja, "02;V01;05.03.2024"), idLoja);
  EXPECT_EQ(IdDe(*escritorio, "02-02;V01;05.03.2024"), idEscritorio);
  EXPECT_EQ(Ledger(*loja), (Lista{"Clie01_Circula|02;V01;05.03.2024|E|N", "Clie01_Circula|02;V02;06.03.2024|E|N"}));
}

TEST_F(SincronizarMovimentosBanco, TodasAsDatasLevaTambemAsAnteriores) {
  Circula(*loja, "02", "01.03.2023", "V03", 1);
  // Without the date filter, a row a year before d is sent too.
  ASSERT_TRUE(Enviar(false));
  EXPECT_EQ(Circulacao(*escritorio), Lista{"02|01.03.2023|V03|P|1|<null>|7"});
}

TEST_F(SincronizarMovimentosBanco, DoisRegistrosDoMesmoGrupoDeixamSoOSegundo) {
  // The shipped key forbids this in one database; a source without it shows the group delete.
  ComModulosDesconectados([&] { Executar(*loja, "alter table Clie01_Circula drop constraint PK_CLIE01_CIRCULA"); });
  Circula(*loja, "02", "05.03.2024", "V01", 1, "'primeiro'");
  Circula(*loja, "02", "05.03.2024", "V01", 2, "'segundo'");
  // The expected survivor is the last row in the same order Circulacao uses, so the group's
  // delete-then-insert leaves only that one.
  const Lista ordem = Linhas(*loja, "select Obs from Clie01_Circula order by Loja, Vendedor, Data");
  // Also with an office that has no key either: there only the group delete keeps the first out.
  for (bool escritorioSemChave : {false, true}) {
    SCOPED_TRACE(escritorioSemChave ? "escritorio sem chave" : "escritorio com chave");
    // The second pass wipes the office table and both ledgers, so the same group is sent again
    // into an office that has no key either.
    if (escritorioSemChave)
      ComModulosDesconectados([&] {
        Executar(*escritorio, "alter table Clie01_Circula drop constraint PK_CLIE01_CIRCULA");
        Executar(*escritorio, "delete from Clie01_Circula");
        Executar(*escritorio, "delete from Ac_SincronizacaoDeDados");
        Executar(*loja, "delete from Ac_SincronizacaoDeDados");
      });
    ASSERT_TRUE(Enviar());
    EXPECT_EQ(Linhas(*escritorio, "select Obs from Clie01_Circula"), Lista{ordem.back()});
    EXPECT_EQ(Ledger(*loja), Lista{"Clie01_Circula|02;V01;05.03.2024|E|N"});
    EXPECT_EQ(Ledger(*escritorio), Lista{"Clie01_Circula|02-02;V01;05.03.2024|E|N"});
  }
}

TEST_F(SincronizarMovimentosBanco, RecebeSemOQueOLedgerDoEscritorioTemParaEstaLoja) {
  // The office ledger holds V01 under this store's prefix, so V01 stays out. V02 has only a bare
  // key, so it comes in. Store 03's row never comes.
  Circula(*escritorio, "02", "05.03.2024", "V01", 1);  // sent from this store before
  Circula(*escritorio, "02", "05.03.2024", "V02", 2);
  Circula(*escritorio, "03", "05.03.2024", "V02", 3);  // another store's
  Executar(*escritorio, "insert into Ac_SincronizacaoDeDados (Tabela, ChaveAndValue, Operacao, ReEnviar) "
                        "values ('Clie01_Circula', '02-02;V01;05.03.2024', 'E', 'N')");
  // A bare key in the office's ledger belongs to no store: it does not hold back V02.
  Executar(*escritorio, "insert into Ac_SincronizacaoDeDados (Tabela, ChaveAndValue, Operacao, ReEnviar) "
                        "values ('Clie01_Circula', '02;V02;05.03.2024', 'E', 'N')");

  ASSERT_TRUE(Receber());
  EXPECT_EQ(Circulacao(*loja), Lista{"02|05.03.2024|V02|P|2|<null>|7"});
  // Received rows are recorded in the store with the bare key and operation I. The office records
  // them under the prefixed key, also with I, next to its older entries.
  EXPECT_EQ(Ledger(*loja), Lista{"Clie01_Circula|02;V02;05.03.2024|I|N"});
  EXPECT_EQ(Ledger(*escritorio), (Lista{"Clie01_Circula|02-02;V01;05.03.2024|E|N", "Clie01_Circula|02-02;V02;05.03.2024|I|N",
                                        "Clie01_Circula|02;V02;05.03.2024|E|N"}));
  // The status text says 'Importando' when receiving, again with a double space.
  EXPECT_EQ(janela->lblMsgUser, "Importando  de movimento foi concluída");
  EXPECT_EQ(janela->logs[0], "Preparar para Importar ");
}

TEST_F(SincronizarMovimentosBanco, AspasNaLojaENoVendedorNaoQuebramNada) {
  // Store code "0'" and salesman "O'K" run through the filters, the group delete, both ledger keys
  // and the office prefix "0'-".
  DefinirCodigoLoja("0'");
  Circula(*loja, "0'", "05.03.2024", "O'K", 4);
  Circula(*loja, "02", "05.03.2024", "O'K", 5);  // another store's row stays out
  ASSERT_TRUE(Enviar());
  EXPECT_EQ(Circulacao(*escritorio), Lista{"0'|05.03.2024|O'K|P|4|<null>|7"});
  EXPECT_EQ(Ledger(*loja), Lista{"Clie01_Circula|0';O'K;05.03.2024|E|N"});
  EXPECT_EQ(Ledger(*escritorio), Lista{"Clie01_Circula|0'-0';O'K;05.03.2024|E|N"});
  janela->progresso.clear();
  // The ledger key with quotes must match on the rerun, so no progress moves.
  ASSERT_TRUE(Enviar());
  EXPECT_EQ(LinhasDeProgresso(), 0);

  // The other way, the quoted prefix of the office's keys.
  Circula(*escritorio, "0'", "05.03.2024", "X'Y", 6);
  ASSERT_TRUE(Receber());
  EXPECT_EQ(Linhas(*loja, "select Vendedor from Clie01_Circula where Loja='0''' order by Vendedor"),
            (Lista{"O'K", "X'Y"}));
  // Exactly one office ledger row has the quoted prefixed key, so the Id text does not start with
  // '<'.
  EXPECT_NE(IdDe(*escritorio, "0'-0';X'Y;05.03.2024").front(), '<');
  EXPECT_TRUE(janela->memo2.empty()) << janela->memo2;
}

// A row the office refuses waits alone: the others are written and recorded, the run goes on,
// and once the office takes it the rerun sends it without duplicates.
TEST_F(SincronizarMovimentosBanco, LinhaRecusadaNoEscritorioEsperaERetomaDepois) {
  // The trigger makes the office refuse any insert with salesman RUIM, so only that row fails.
  ComModulosDesconectados([&] {
    Executar(*escritorio, "create exception E_RUIM 'vendedor recusado'");
    Executar(*escritorio,
             "create trigger T_RUIM for Clie01_Circula before insert as begin "
             "if (new.Vendedor = 'RUIM') then exception E_RUIM; end");
  });
  Circula(*loja, "02", "05.03.2024", "A01", 1);
  Circula(*loja, "02", "05.03.2024", "RUIM", 2);
  Circula(*loja, "02", "05.03.2024", "Z01", 3);

  // The run still reports success. A01 and Z01 are written and recorded on both sides, and RUIM is
  // not recorded anywhere.
  EXPECT_TRUE(Enviar());
  EXPECT_EQ(Circulacao(*escritorio), (Lista{"02|05.03.2024|A01|P|1|<null>|7", "02|05.03.2024|Z01|P|3|<null>|7"}));
  EXPECT_EQ(Ledger(*loja), (Lista{"Clie01_Circula|02;A01;05.03.2024|E|N", "Clie01_Circula|02;Z01;05.03.2024|E|N"}));
  EXPECT_EQ(Ledger(*escritorio),
            (Lista{"Clie01_Circula|02-02;A01;05.03.2024|E|N", "Clie01_Circula|02-02;Z01;05.03.2024|E|N"}));
  EXPECT_TRUE(janela->LogContem("Circulação de cliente 02/RUIM/05.03.2024 não enviada: "))
      << ::testing::PrintToString(janela->logs);
  EXPECT_TRUE(janela->LogContem("vendedor recusado"));
  // memo2 carries the failed statement text.
  EXPECT_NE(janela->memo2.find("INSERT INTO Clie01_Circula"), std::string::npos);
  EXPECT_TRUE(janela->LogContem("Importado"));
  EXPECT_FALSE(janela->progresso.back().habilita);

  ComModulosDesconectados([&] { Executar(*escritorio, "drop trigger T_RUIM"); });
  // Marks the rows already at the office, so the rerun can be seen to touch only RUIM.
  Executar(*escritorio, "update Clie01_Circula set Obs='ja estava'");
  ASSERT_TRUE(Enviar());
  EXPECT_EQ(Circulacao(*escritorio), (Lista{"02|05.03.2024|A01|P|1|ja estava|7", "02|05.03.2024|RUIM|P|2|<null>|7",
                                            "02|05.03.2024|Z01|P|3|ja estava|7"}));
  EXPECT_EQ(Ledger(*loja).size(), 3u);
  EXPECT_EQ(Ledger(*escritorio).size(), 3u);
}

// Traffic goes in batches: a row refused in the middle of one sends that batch again row by row;
// every other row is written and recorded on both sides, the refused one waits (its group keeps
// what the office had), is named once, and the rerun completes without duplicates.
struct RecusaNoLote {
  // Shown as the parameter's name in test names and messages, through PrintTo and the name
  // generator.
  const char* nome;
  const char* gatilho;  // office trigger on Clie01_Circula refusing salesman :v
  int recusada;         // 1-based salesman number of the refused row
  bool grupoJaNoEscritorio;  // the refused group already has a row at the office
  friend void PrintTo(const RecusaNoLote& r, std::ostream* os) { *os << r.nome; }
};

// Runs the batch case once per RecusaNoLote value.
class CirculacaoEmLotes : public SincronizarMovimentosBanco, public ::testing::WithParamInterface<RecusaNoLote> {
 protected:
  // Zero-padded to three digits (7 becomes V007), so text order matches number order for the 300
  // salesmen.
  static std::string Vendedor(int i) {
    char v[16];
    std::snprintf(v, sizeof v, "V%03d", i);
    return v;
  }
  // Hides teste::Linhas inside this class. It expands a template per salesman number: '#' becomes
  // the salesman and the first '@' becomes the number. (2, 3, "#=@") gives V002=2 and V003=3. Each
  // template needs a '#', or replace is called at npos.
  static Lista Linhas(int de, int ate, const std::string& forma) {
    Lista l;
    for (int i = de; i <= ate; ++i) {
      std::string linha = forma;
      linha.replace(linha.find('#'), 1, Vendedor(i));
      if (const size_t q = linha.find('@'); q != std::string::npos) linha.replace(q, 1, std::to_string(i));
      l.push_back(linha);
    }
    return l;
  }
  // The refused positions in the cases (120, 251, 270, 200) fall inside this range.
  static constexpr int kTotal = 300;  // more than one batch
};

TEST_P(CirculacaoEmLotes, RecusaNoMeioDoLoteSoARecusadaEspera) {
  const RecusaNoLote& caso = GetParam();
  const std::string recusado = Vendedor(caso.recusada);
  ComModulosDesconectados([&] {
    Executar(*escritorio, "create exception E_RUIM 'vendedor recusado'");
    std::string gatilho = caso.gatilho;
    // ':v' in the case's trigger text becomes the quoted refused salesman.
    gatilho.replace(gatilho.find(":v"), 2, TextoSQLAspas(recusado));
    Executar(*escritorio, gatilho);
  });
  // QtClientes equals the salesman number, which the '@' in the expected rows reproduces.
  for (int i = 1; i <= kTotal; ++i) Circula(*loja, "02", "05.03.2024", Vendedor(i), i);
  // Gives the refused group an older office row (0 clients, 'antigo'), which the delete trigger
  // case must protect.
  if (caso.grupoJaNoEscritorio) Circula(*escritorio, "02", "05.03.2024", recusado, 0, "'antigo'");

  EXPECT_TRUE(Enviar());
  Lista esperado = Linhas(1, caso.recusada - 1, "02|05.03.2024|#|P|@|<null>|7");
  // When the refused group was already at the office, its old row stays in place of the store's.
  if (caso.grupoJaNoEscritorio) esperado.push_back("02|05.03.2024|" + recusado + "|P|0|antigo|7");
  for (const auto& l : Linhas(caso.recusada + 1, kTotal, "02|05.03.2024|#|P|@|<null>|7")) esperado.push_back(l);
  EXPECT_EQ(Circulacao(*escritorio), esperado);
  const auto semARecusada = [&](const std::string& forma) {
    Lista l = Linhas(1, caso.recusada - 1, forma);
    for (const auto& depois : Linhas(caso.recusada + 1, kTotal, forma)) l.push_back(depois);
    return l;
  };
  EXPECT_EQ(Ledger(*loja), semARecusada("Clie01_Circula|02;#;05.03.2024|E|N"));
  EXPECT_EQ(Ledger(*escritorio), semARecusada("Clie01_Circula|02-02;#;05.03.2024|E|N"));
  const std::string linha = "Circulação de cliente 02/" + recusado + "/05.03.2024 não enviada: ";
  // The refused row is named exactly once, even though its batch is resent row by row.
  EXPECT_EQ(std::count_if(janela->logs.begin(), janela->logs.end(),
                          [&](const std::string& l) { return l.find(linha) != std::string::npos; }),
            1)
      << ::testing::PrintToString(janela->logs);
  EXPECT_NE(janela->memo2.find("Clie01_Circula"), std::string::npos) << janela->memo2;
  EXPECT_TRUE(janela->LogContem("Importado"));

  ComModulosDesconectados([&] { Executar(*escritorio, "drop trigger T_RUIM"); });
  // Once the trigger is gone, the rerun sends only the refused row. All 300 then appear once at
  // the office and in both ledgers.
  ASSERT_TRUE(Enviar()) << ::testing::PrintToString(janela->logs);
  EXPECT_EQ(Circulacao(*escritorio), Linhas(1, kTotal, "02|05.03.2024|#|P|@|<null>|7"));
  EXPECT_EQ(Ledger(*loja), Linhas(1, kTotal, "Clie01_Circula|02;#;05.03.2024|E|N"));
  EXPECT_EQ(Ledger(*escritorio), Linhas(1, kTotal, "Clie01_Circula|02-02;#;05.03.2024|E|N"));
}

// The delete case puts the trigger on delete, so the group delete for the refused salesman fails
// at the office. The insert cases vary where in the sequence the refused row lies.
INSTANTIATE_TEST_SUITE_P(
    Recusas, CirculacaoEmLotes,
    ::testing::Values(
        RecusaNoLote{"InsertNoPrimeiroLote",
                     "create trigger T_RUIM for Clie01_Circula before insert as begin "
                     "if (new.Vendedor = :v) then exception E_RUIM; end",
                     120, false},
        RecusaNoLote{"InsertNoSegundoLote",
                     "create trigger T_RUIM for Clie01_Circula before insert as begin "
                     "if (new.Vendedor = :v) then exception E_RUIM; end",
                     270, false},
        RecusaNoLote{"PrimeiraLinhaDoSegundoLote",
                     "create trigger T_RUIM for Clie01_Circula before insert as begin "
                     "if (new.Vendedor = :v) then exception E_RUIM; end",
                     251, false},
        RecusaNoLote{"DeleteDoGrupoQueJaEstava",
                     "create trigger T_RUIM for Clie01_Circula before delete as begin "
                     "if (old.Vendedor = :v) then exception E_RUIM; end",
                     200, true}),
    [](const ::testing::TestParamInfo<RecusaNoLote>& info) { return std::string(info.param.nome); });

TEST_F(SincronizarMovimentosBanco, LedgerDoEscritorioFalhaELinhaVaiDeNovo) {
  // Every insert into the office ledger fails, while the data inserts still go in.
  ComModulosDesconectados([&] {
    Executar(*escritorio, "create exception E_LEDGER 'ledger fora'");
    Executar(*escritorio, "create trigger T_LEDGER for Ac_SincronizacaoDeDados before insert as begin "
                          "exception E_LEDGER; end");
  });
  Circula(*loja, "02", "05.03.2024", "V01", 1);
  Circula(*loja, "02", "05.03.2024", "V02", 2);

  // The run fails. The rows reached the office, but neither ledger records them.
  EXPECT_FALSE(Enviar());
  // The batch is at the office, but neither ledger holds it: the store's stays clear so that its
  // rows are selected again.
  EXPECT_EQ(Circulacao(*escritorio), (Lista{"02|05.03.2024|V01|P|1|<null>|7", "02|05.03.2024|V02|P|2|<null>|7"}));
  EXPECT_TRUE(Ledger(*loja).empty());
  EXPECT_TRUE(Ledger(*escritorio).empty());

  ComModulosDesconectados([&] { Executar(*escritorio, "drop trigger T_LEDGER"); });
  // With the trigger dropped, the same two rows are sent again. The office still has one of each,
  // and both ledgers get two entries.
  ASSERT_TRUE(Enviar());
  EXPECT_EQ(Circulacao(*escritorio), (Lista{"02|05.03.2024|V01|P|1|<null>|7", "02|05.03.2024|V02|P|2|<null>|7"}));
  EXPECT_EQ(Ledger(*loja).size(), 2u);
  EXPECT_EQ(Ledger(*escritorio).size(), 2u);
}

TEST_F(SincronizarMovimentosBanco, TabelaTravadaNoEscritorioParaERetomaDepois) {
  Circula(*loja, "02", "05.03.2024", "V01", 1);
  Circula(*escritorio, "02", "05.03.2024", "V01", 9);
  // A one-second lock wait makes the blocked write fail quickly instead of hanging.
  DmEscritorio().FDConnection1.LockTimeoutSeconds = 1;
  {
    // A second transaction updates the office row and holds its lock until the rollback below.
    Transaction outra(*escritorio);
    outra.StartTransaction();
    Query trava(*escritorio, &outra);
    trava.SetSQL("update Clie01_Circula set QtClientes=10");
    trava.ExecSQL();
    // The run fails with a log line containing 'deadlock', and leaves both ledgers empty.
    EXPECT_FALSE(Enviar());
    EXPECT_TRUE(janela->LogContem("deadlock"));
    EXPECT_TRUE(Ledger(*loja).empty());
    EXPECT_TRUE(Ledger(*escritorio).empty());
    outra.Rollback();
  }
  // After the rollback, the rerun replaces the office's 9 with the store's 1.
  ASSERT_TRUE(Enviar());
  EXPECT_EQ(Circulacao(*escritorio), Lista{"02|05.03.2024|V01|P|1|<null>|7"});
  EXPECT_EQ(Ledger(*loja).size(), 1u);
  EXPECT_EQ(Ledger(*escritorio).size(), 1u);
}

// The driver and the worker over a step table of the test's own.
std::vector<std::string> gChamados;
bool Falha(TExecucaoTipo& e) {
  gChamados.push_back("falha " + e.label);
  return false;
}
bool Sucesso(TExecucaoTipo& e) {
  gChamados.push_back("ok " + e.label);
  return true;
}
bool Lanca(TExecucaoTipo&) { throw std::runtime_error("transferência quebrou"); }

class Driver : public SincronizarMovimentosBanco {
 protected:
  // Sets vReprocessar and adds a row to cdsClie01LojaToEscritorio, so the tests can see the driver
  // clear both.
  void SetUp() override {
    SincronizarMovimentosBanco::SetUp();
    gChamados.clear();
    DmMaster().vReprocessar = true;
    AbrirTabelaVirtual(*DmMaster().cdsClie01LojaToEscritorio, false);
    DmMaster().cdsClie01LojaToEscritorio->Append();
    DmMaster().cdsClie01LojaToEscritorio->FieldByName("CodClieLoja").SetString("000123");
    DmMaster().cdsClie01LojaToEscritorio->Post();
  }
  // The first entry lists two kinds and its third field is false. ParaNoPrimeiroTipoQueFalha shows
  // it ran for both chosen kinds and that its failures did not stop the run. A false from the
  // Compra entry, whose field is true, stopped the run.
  const std::vector<PassoMovimento> passos = {
      {{tmFundoDeCaixa, tmVenda}, Falha, false},  // ignored, like the order steps
      {{tmVenda}, Sucesso, true},
      {{tmCompra}, Falha, true},
      {{tmTransferencia}, Sucesso, true},
      {{tmVales}, Lanca, true},
  };
};

TEST_F(Driver, SemTipoEscolhidoConcluiELimpa) {
  // No kind is chosen: nothing runs, but the run succeeds and still cleans up.
  ASSERT_TRUE(SincronizarMovimentos(passos, daLojaParaEcritorio, false, TTiposMovimento{}, d));
  EXPECT_EQ(janela->logs, Lista{"Preparar para Importar "});
  EXPECT_EQ(janela->lblMsgUser, "Exportando  de movimento foi concluída");
  EXPECT_FALSE(DmMaster().vReprocessar);
  // vImportarSoDeHoje is false here with the date flag false. In ParaNoPrimeiroTipoQueFalha it is
  // true with the flag true.
  EXPECT_FALSE(DmMaster().vImportarSoDeHoje);
  EXPECT_EQ(DmMaster().cdsClie01LojaToEscritorio->RecordCount(), 0);
  ASSERT_EQ(janela->progresso.size(), 1u);
  EXPECT_FALSE(janela->progresso[0].habilita);
}

TEST_F(Driver, ParaNoPrimeiroTipoQueFalha) {
  // The log already holds text, so the run adds an empty line before 'Preparar para Importar '.
  // The empty log in SemTipoEscolhidoConcluiELimpa gets none.
  janela->logs.push_back("antes");
  EXPECT_FALSE(SincronizarMovimentos(passos, daEscritorioParaLoja, true,
                                     Tipos({tmFundoDeCaixa, tmVenda, tmCompra, tmTransferencia}), d));
  // Failures of steps that do not stop are passed over; kind 2 stops the run before kind 3.
  EXPECT_EQ(gChamados, (Lista{"falha Fundo de caixa", "falha Venda", "ok Venda", "falha Compra"}));
  // Only the kinds that completed get an 'Importado' line. The failed run leaves the status text
  // empty.
  EXPECT_EQ(janela->logs, (Lista{"antes", "", "Preparar para Importar ", "Importado Fundo de caixa", "Importado Venda"}));
  EXPECT_EQ(janela->lblMsgUser, "");
  EXPECT_FALSE(DmMaster().vReprocessar);
  EXPECT_TRUE(DmMaster().vImportarSoDeHoje);
  EXPECT_FALSE(janela->progresso.back().habilita);
}

TEST_F(Driver, ExcecaoPassaPelaLimpeza) {
  // Tipos picks Vales, whose step throws, and Circulação de clientes, which has no step in this
  // table. The exception leaves the driver, yet the flags are reset and the progress is disabled.
  EXPECT_THROW(SincronizarMovimentos(passos, daLojaParaEcritorio, true, Tipos({tmVales, tmCirculacaoDeClientes}), d),
               std::runtime_error);
  EXPECT_FALSE(DmMaster().vReprocessar);
  EXPECT_FALSE(janela->progresso.back().habilita);
  // Vales never completed, so no 'Importado' line is logged.
  EXPECT_FALSE(janela->LogContem("Importado"));
}

}  // namespace
}  // namespace quib
