// The pieces of the import pattern on declarations of the tests' own, against a real office and
// store database: the display rhythm, the row loop, replace in a step transaction, and the
// row-commit loop with its busy flag.
#include "sync/cadastros/importacao_tabela.h"

#include <gtest/gtest.h>

#include "cadastros_teste.h"
#include "modulos_teste.h"

namespace quib {
namespace {

using teste::cadastros::Contar;
using teste::cadastros::Executar;
using teste::cadastros::Valor;

// Wraps a fixed SQL text in the origem signature and ignores the filter. The text is copied into
// the lambda, so a temporary string can be passed.
std::function<std::string(const TFiltro&)> Fixa(const std::string& sql) {
  return [sql](const TFiltro&) { return sql; };
}

// Batch upsert of NCM rows keyed by Ncm, with loop A and display rule K. The display test uses it
// as is, and the column-type test uses it as a base with its table, selection, columns and keys
// replaced.
TTabelaCadastro NcmEmLote() {
  return {.titulo = "NCM",
          .tabela = "Prod01_Ncm",
          .origem = Fixa("select pn.*\r\nfrom Prod01_Ncm pn where (1=1)\r\norder by pn.ncm"),
          .colunas = TColunas().Texto({"Ncm", "Descr", "Cest", "Ativo"}),
          .chaves = "Ncm",
          .modo = TModoEscrita::LoteUpsert,
          .laco = TLaco::A,
          .exibicao = TExibicao::RegraK()};
}

// Row-by-row upsert of areas keyed by CodArea, with loop B. Fields not named keep their default
// member values, including regime and display.
TTabelaCadastro AreaPorLinha() {
  return {.titulo = "Area",
          .tabela = "Area01",
          .origem = Fixa("select * from Area01 order by CodArea"),
          .colunas = TColunas().Texto({"CodArea", "Local"}),
          .chaves = "CodArea",
          .modo = TModoEscrita::LinhaUpsert,
          .laco = TLaco::B};
}

// Replace mode with no keys: the store's table takes the office's full selection. The caller picks
// the regime, so one helper serves both the step-transaction and the auto-commit cases.
TTabelaCadastro Substituicao(const std::string& titulo, const std::string& tabela, const TColunas& colunas,
                             TRegime regime) {
  return {.titulo = titulo,
          .tabela = tabela,
          .origem = Fixa("select * from " + tabela),
          .colunas = colunas,
          .modo = TModoEscrita::Substituir,
          .laco = TLaco::A,
          .exibicao = TExibicao::RegraK(),
          .regime = regime};
}

// Builds on AreaPorLinha but switches to loop C and commit per row. It names DmMaster's
// vVend01_Ocupado through a member pointer as the busy flag to wait on. The copiar argument
// chooses copiarEmMemoria.
TTabelaCadastro AreaComCommitPorLinha(bool copiar) {
  TTabelaCadastro t = AreaPorLinha();
  t.laco = TLaco::C;
  t.regime = TRegime::CommitPorLinha;
  t.ocupado = &TDmMaster::vVend01_Ocupado;
  t.copiarEmMemoria = copiar;
  return t;
}

// A window whose event processing is where another step lets go of the busy flag.
class JanelaQueLibera : public teste::JanelaGravadora {
 public:
  // Does nothing while the flag is clear or after it has released it once. With the flag set, the
  // first call only counts and the second clears the flag. It also records how many progress
  // entries existed at that moment, so a test can see whether any row was reported before the
  // release.
  void ProcessarMensagens() override {
    if (!DmMaster().vVend01_Ocupado || liberado) return;
    if (++chamadas == 2) {
      DmMaster().vVend01_Ocupado = false;
      liberado = true;
      progressoAoLiberar = static_cast<int>(progresso.size());
    }
  }
  bool liberado = false;
  int chamadas = 0, progressoAoLiberar = -1;
};

// Each test installs the "padrao" test modules and sets a JanelaQueLibera as the window. It also
// opens its own connections to the store and office, which the tests use to prepare and inspect
// data beside the modules' queries. TearDown releases the modules.
class PadraoTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    bancos_ = teste::InstalarModulosDeTeste("padrao");
    janela_ = std::make_shared<JanelaQueLibera>();
    DefinirJanela(janela_);
    loja_ = bancos_.loja.Conectar();
    escritorio_ = bancos_.escritorio.Conectar();
  }
  void TearDown() override { LiberarModulos(); }

  // Imports one table with an empty filter from the office query into the store query.
  bool Importar(const TTabelaCadastro& t) {
    return ImportarCadastro(t, {}, *DmEscritorio().QryConsulta, *DmLoja().QryConsulta);
  }

  teste::ModulosDeTeste bancos_;
  std::shared_ptr<JanelaQueLibera> janela_;
  std::unique_ptr<Connection> loja_, escritorio_;
};

// The expected positions come from three row counts. For 1000 rows they are row 1 and then every
// tenth row, 1, 10, 20 up to 1000, which is one step per hundredth of the total. For 150 and for
// 40 rows every row is shown.
TEST_F(PadraoTeste, LoteMostraAPrimeiraLinhaECadaCentesimo) {
  struct Caso {
    int linhas;
    std::vector<int> esperadas;
  };
  std::vector<int> mil{1}, cento50, quarenta;
  for (int i = 10; i <= 1000; i += 10) mil.push_back(i);
  for (int i = 1; i <= 150; ++i) cento50.push_back(i);
  for (int i = 1; i <= 40; ++i) quarenta.push_back(i);
  for (const Caso& c : {Caso{1000, mil}, Caso{150, cento50}, Caso{40, quarenta}}) {
    Executar(*escritorio_, {"delete from Prod01_Ncm"});
    Executar(*loja_, {"delete from Prod01_Ncm"});
    // Ncm is :i left-padded to eight digits, 7 becoming '00000007'. The origem's order by Ncm then
    // visits rows in the order of i.
    teste::cadastros::Gerar(*escritorio_, c.linhas, "insert into Prod01_Ncm (Ncm, Descr) values (lpad(:i, 8, '0'), 'n' || :i)");
    janela_->progresso.clear();
    ASSERT_TRUE(Importar(NcmEmLote()));
    // at(1) takes the second progress entry, whose maximum must equal the row count. at() throws
    // if fewer than two entries were recorded.
    EXPECT_EQ(teste::cadastros::Posicoes(*janela_, "Importando NCM"), c.esperadas) << c.linhas;
    EXPECT_EQ(janela_->progresso.at(1).maximo, c.linhas);
    EXPECT_EQ(Contar(*loja_, "Prod01_Ncm"), c.linhas);
  }
}

// One table binds integer, text, money and date-time columns, and another binds text, blob and
// date-time columns. Office nulls must arrive as nulls, and store columns outside the column list
// must stay as they were.
TEST_F(PadraoTeste, LoteVinculaCadaTipoDeColunaEMantemNulos) {
  TTabelaCadastro taxas = NcmEmLote();
  taxas.tabela = "Prod01_NcmTaxa";
  taxas.origem = Fixa("select * from Prod01_NcmTaxa order by Uf");
  taxas.colunas = TColunas()
                      .Inteiro({"Id", "Ex"})
                      .Texto({"Uf", "Ncm", "Chave"})
                      .Moeda({"NacionalFederal", "Estadual"})
                      .DataHora({"VigenciaInicio", "VigenciaFim"});
  taxas.chaves = "Uf, Ncm";
  TTabelaCadastro fotos = NcmEmLote();
  fotos.tabela = "Prod01_Foto";
  fotos.origem = Fixa("select * from Prod01_Foto order by CodProd");
  fotos.colunas = TColunas().Texto({"CodProd"}).Blob({"FOTO"}).DataHora({"DATA"});
  fotos.chaves = "CodProd";

  Executar(*escritorio_,
           {"insert into Prod01_NcmTaxa (Id, Ex, Uf, Ncm, Chave, NacionalFederal, Estadual, VigenciaInicio, VigenciaFim)"
            " values (7, 2, 'SP', '1234', 'K', 12.3456, 0.1, '01.02.2024 13:14:15', '31.12.2024')",
            "insert into Prod01_NcmTaxa (Uf, Ncm) values ('RJ', '1234')",
            "insert into Prod01_Foto values ('P1', x'00FF4100', '05.03.2024 10:00:00')",
            "insert into Prod01_Foto (CodProd) values ('P2')"});
  // The store's RJ row starts with a value in every column, so the import has to write nulls over
  // them. Its SP row is absent, so that row is inserted.
  Executar(*loja_, {"insert into Prod01_NcmTaxa values (9, 'RJ', '1234', 1, 1, 1, 1, 1, 1, '01.01.2020', "
                    "'01.01.2021', 'C', 'V', 'F', 1)",
                    "insert into Prod01_Foto values ('P2', x'01', '01.01.2020')"});
  ASSERT_TRUE(Importar(taxas));
  ASSERT_TRUE(Importar(fotos));
  // Money is scaled to integers to avoid decimal formatting: 12.3456 becomes 123456 and 0.1
  // becomes 1000. The office's '01.02.2024' is day.month.year and reads back as 2024-02-01. The
  // date-only '31.12.2024' gets midnight.
  EXPECT_EQ(Valor(*loja_, "select Id, Ex, Chave, cast(NacionalFederal * 10000 as integer), "
                          "cast(Estadual * 10000 as integer), cast(VigenciaInicio as varchar(24)), "
                          "cast(VigenciaFim as varchar(24)) from Prod01_NcmTaxa where Uf='SP'"),
            "7|2|K|123456|1000|2024-02-01 13:14:15.0000|2024-12-31 00:00:00.0000");
  // Untouched by the office: Tipo and Versao; every bound column null as at the office.
  EXPECT_EQ(Valor(*loja_, "select Id, Ex, Chave, NacionalFederal, VigenciaInicio, Tipo, Versao from Prod01_NcmTaxa "
                          "where Uf='RJ'"),
            "<null>|<null>|<null>|<null>|<null>|1|V");
  // The blob is cast to octets so the binary value is compared byte for byte, together with its
  // timestamp.
  EXPECT_EQ(Valor(*loja_, "select count(*) from Prod01_Foto where CodProd='P1' and "
                          "cast(FOTO as varchar(8) character set octets) = x'00FF4100' and DATA='05.03.2024 10:00:00'"),
            "1");
  // P2 had a photo and a date at the store, and the office's nulls replace both.
  EXPECT_EQ(Valor(*loja_, "select FOTO, DATA from Prod01_Foto where CodProd='P2'"), "<null>|<null>");
}

// The office rows carry an embedded quote, a null LOCAL and an ordinary accented value. At the
// store '02' already holds 'x', and '99' exists only there.
TEST_F(PadraoTeste, LinhaAPorLinhaGravaNuloLiteralEParaNaPrimeiraFalha) {
  Executar(*escritorio_, {"insert into Area01 values ('01', 'O''Neil')", "insert into Area01 values ('02', null)",
                          "insert into Area01 values ('03', 'três')"});
  Executar(*loja_, {"insert into Area01 values ('02', 'x')", "insert into Area01 values ('99', 'só loja')"});
  ASSERT_TRUE(Importar(AreaPorLinha()));
  // Null shows as 'NULO'. The quote arrives intact, '02' loses 'x' to null, and '99' is left alone
  // because row-by-row upsert deletes nothing.
  EXPECT_EQ(Valor(*loja_, "select list(CodArea || '=' || coalesce(\"LOCAL\", 'NULO'), ';') from "
                          "(select * from Area01 order by CodArea)"),
            "01=O'Neil;02=NULO;03=três;99=só loja");
  // For three rows every row is shown, and exactly one "Importado Area" line is logged.
  EXPECT_EQ(teste::cadastros::Posicoes(*janela_, "Importando Area"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(janela_->logs, std::vector<std::string>{"Importado Area"});

  // The table's own statement fails at the second row: the first stays (auto-commit), the step
  // answers false and logs no "Importado".
  Executar(*loja_, {"delete from Area01"});
  janela_->logs.clear();
  TTabelaCadastro especial = AreaPorLinha();
  especial.modo = TModoEscrita::Especial;
  // The custom writer inserts only CodArea and puts the text 'longo demais' in place of '02'. The
  // test expects the store to refuse that second insert.
  especial.escreverLinha = [](Dataset& origem, Query& destino) {
    return ExecutarSQL(destino, "insert into Area01 (CodArea) values (" +
                                    TextoSQLAspas(origem.FieldByName("CodArea").AsString() == "02"
                                                      ? "longo demais"
                                                      : origem.FieldByName("CodArea").AsString()) +
                                    ")");
  };
  EXPECT_FALSE(Importar(especial));
  EXPECT_EQ(Valor(*loja_, "select list(CodArea) from Area01"), "01");
  EXPECT_FALSE(janela_->LogContem("Importado"));
}

// Replace mode in a step transaction, with two members: module switches and per-store switches.
// Four scenarios cover a member that cannot be written, a row refused by a constraint, an empty
// office table, and auto-commit on its own.
TEST_F(PadraoTeste, SubstituicaoNumaTransacaoDoPasso) {
  const TTabelaCadastro modulos = Substituicao("Parâmetros", "Param01_Modulo", TColunas().Texto({"MODULO", "ENTRAR"}),
                                               TRegime::TransacaoDoPasso);
  const TTabelaCadastro lojas = Substituicao("Loja[Parâmetros]", "Loja01_Modulo",
                                             TColunas().Texto({"CODLOJA", "MODULO", "ENTRAR"}),
                                             TRegime::TransacaoDoPasso);
  const std::string listaModulos =
      "select list(MODULO || ':' || ENTRAR, ',') from (select * from Param01_Modulo order by MODULO)";
  const std::string listaLojas =
      "select list(CODLOJA || MODULO || ENTRAR, ',') from (select * from Loja01_Modulo order by CODLOJA, MODULO)";
  // At the store, the switch list starts as A:N and VELHO:S, and the per-store list as 02YN. Every
  // failing scenario must leave these strings unchanged.
  Executar(*loja_, {"insert into Param01_Modulo values ('A', 'N')", "insert into Param01_Modulo values ('VELHO', 'S')",
                    "insert into Loja01_Modulo values ('02', 'Y', 'N')"});
  Executar(*escritorio_, {"insert into Param01_Modulo values ('A', 'S')", "insert into Param01_Modulo values ('B', 'N')",
                          "insert into Loja01_Modulo values ('01', 'X', 'Z')"});

  // The second member cannot be written at all: the first member's emptying and refilling go
  // back too.
  teste::cadastros::RenomearColuna(*loja_, "Loja01_Modulo", "ENTRAR", "ENTRAR_X");
  EXPECT_FALSE(ImportarCadastrosEmTransacao({&modulos, &lojas}, {}, *DmEscritorio().QryConsulta,
                                            DmLoja().FDConnection1));
  teste::cadastros::RenomearColuna(*loja_, "Loja01_Modulo", "ENTRAR_X", "ENTRAR");
  EXPECT_EQ(Valor(*loja_, listaModulos), "A:N,VELHO:S");
  EXPECT_EQ(Valor(*loja_, listaLojas), "02YN");

  // A row the store refuses in a table emptied first: passing over it would leave the store without
  // its old rows, so the whole unit goes back and the refusal is logged.
  DmLoja().FDConnection1.Close();  // its prepared statements would keep the old rules
  // The constraint refuses ENTRAR = 'Z', and the office's row ('01', 'X', 'Z') has exactly that
  // value.
  Executar(*loja_, {"alter table Loja01_Modulo add constraint CK_LM_TESTE check (ENTRAR is distinct from 'Z')"});
  Executar(*escritorio_, {"insert into Loja01_Modulo values ('01', 'W', 'S')"});
  EXPECT_FALSE(ImportarCadastrosEmTransacao({&modulos, &lojas}, {}, *DmEscritorio().QryConsulta,
                                            DmLoja().FDConnection1));
  EXPECT_EQ(Valor(*loja_, listaModulos), "A:N,VELHO:S");
  EXPECT_EQ(Valor(*loja_, listaLojas), "02YN");
  EXPECT_TRUE(janela_->LogContem("CK_LM_TESTE"));

  // An office table without rows leaves the store's as it is.
  Executar(*escritorio_, {"delete from Loja01_Modulo"});
  EXPECT_TRUE(ImportarCadastrosEmTransacao({&modulos, &lojas}, {}, *DmEscritorio().QryConsulta,
                                           DmLoja().FDConnection1));
  // Module switches are replaced by the office's A:S and B:N, while the per-store switches keep
  // 02YN because the office has none.
  EXPECT_EQ(Valor(*loja_, listaModulos), "A:S,B:N");
  EXPECT_EQ(Valor(*loja_, listaLojas), "02YN");

  // Without a step transaction replace is still one unit: an insert that cannot be written
  // keeps the old rows.
  Executar(*escritorio_, {"insert into Loja01_Modulo values ('01', 'X', 'N')"});
  // The constraint from the second scenario is dropped, so here only the renamed column makes the
  // write fail.
  DmLoja().FDConnection1.Close();
  Executar(*loja_, {"alter table Loja01_Modulo drop constraint CK_LM_TESTE"});
  teste::cadastros::RenomearColuna(*loja_, "Loja01_Modulo", "ENTRAR", "ENTRAR_X");
  EXPECT_FALSE(Importar(Substituicao("Loja[Parâmetros]", "Loja01_Modulo",
                                     TColunas().Texto({"CODLOJA", "MODULO", "ENTRAR"}), TRegime::AutoCommit)));
  teste::cadastros::RenomearColuna(*loja_, "Loja01_Modulo", "ENTRAR_X", "ENTRAR");
  EXPECT_EQ(Valor(*loja_, listaLojas), "02YN");
}

// The office has four areas and the store refuses 'RUIM' by a check constraint. The busy flag
// starts set, so the import has to wait on it before touching any row.
TEST_F(PadraoTeste, CommitPorLinhaEsperaOcupadoEConfirmaCadaLinha) {
  Executar(*escritorio_, {"insert into Area01 values ('01', 'um')", "insert into Area01 values ('02', 'dois')",
                          "insert into Area01 values ('03', 'RUIM')", "insert into Area01 values ('04', 'quatro')"});
  Executar(*loja_, {"alter table Area01 add constraint CK_AREA_TESTE check (\"LOCAL\" is distinct from 'RUIM')"});

  DmMaster().vVend01_Ocupado = true;  // another step holds the flag
  EXPECT_TRUE(Importar(AreaComCommitPorLinha(true)));
  // Two message-processing calls were needed before the release. progressoAoLiberar at 0 shows the
  // release happened before any progress was reported.
  EXPECT_EQ(janela_->chamadas, 2);
  EXPECT_EQ(janela_->progressoAoLiberar, 0);  // nothing happened before the flag was let go
  EXPECT_FALSE(DmMaster().vVend01_Ocupado);
  // The refused row is named and rolled back; the others were committed, seen from another
  // attachment.
  EXPECT_EQ(Valor(*loja_, "select list(CodArea) from (select * from Area01 order by CodArea)"), "01,02,04");
  EXPECT_TRUE(janela_->LogContem("Linha recusada: tabela Area01, chave CodArea='03': "));
  EXPECT_EQ(janela_->logs.back(), "Importado Area");

  Executar(*escritorio_, {"update Area01 set \"LOCAL\"='três' where CodArea='03'"});
  // After '03' is corrected, all four rows commit. Progress across both runs reads 1 to 4 twice,
  // so the row refused in the first run still counted in its progress. The flag is clear when each
  // import ends.
  EXPECT_TRUE(Importar(AreaComCommitPorLinha(true)));
  EXPECT_EQ(Contar(*loja_, "Area01"), 4);
  EXPECT_EQ(teste::cadastros::Posicoes(*janela_, "Importando Area"), (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4}));
  EXPECT_EQ(janela_->logs.back(), "Importado Area");
  EXPECT_FALSE(DmMaster().vVend01_Ocupado);
}

TEST_F(PadraoTeste, CommitPorLinhaSelecaoVaziaOuQueFalha) {
  struct Caso {
    bool copiar;
    const char* sql;
    bool esperado;
  } casos[] = {
      {true, "select * from Area01", true},          // empty: success
      {true, "select * from SemTabela", false},      // failed: the copying steps fail
      {false, "select * from SemTabela", true},      // the others count it as nothing selected
  };
  // Every case also checks that the busy flag is clear afterwards, on success and on failure
  // alike.
  for (const auto& c : casos) {
    TTabelaCadastro t = AreaComCommitPorLinha(c.copiar);
    t.origem = Fixa(c.sql);
    EXPECT_EQ(Importar(t), c.esperado) << c.copiar << " " << c.sql;
    EXPECT_FALSE(DmMaster().vVend01_Ocupado);
  }
}

}  // namespace
}  // namespace quib
