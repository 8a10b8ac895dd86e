// Colours, brands, articles and photos received by batch upsert: values and nulls, photos dated
// since D, blobs byte for byte across slices, and a brand code that is not a number.
#include "sync/cadastros/prod01_referencias.h"

#include <gtest/gtest.h>

#include <optional>

#include "cadastros_teste.h"
#include "dois_bancos_teste.h"
#include "sync/cadastros/sql_origem.h"

namespace quib {
namespace {

using teste::cadastros::Executar;
using teste::cadastros::Valor;

// With soDeHoje true this date is the cut-off. The photo test shows 10.03.2024 00:00 included and
// 09.03.2024 23:59:59 left out.
const TDateTime kD = CodificarData(2024, 3, 10);

using TPasso = bool (*)(TDestinoAtualizacao, bool, bool, TDateTime, Query&, Query&);

// Every step runs from the office to the store, and the helpers read back photos as raw bytes.
class Prod01ReferenciasTeste : public teste::cadastros::DoisBancosTeste {
 protected:
  Prod01ReferenciasTeste() : DoisBancosTeste("prod01-referencias") {}

  // Runs any step with the TPasso signature, with the product option true, over the QryConsulta
  // queries of both data modules.
  bool Importar(TPasso passo, bool soDeHoje) {
    return passo(daEscritorioParaLoja, soDeHoje, true, kD, *DmEscritorio().QryConsulta, *DmLoja().QryConsulta);
  }
  // The photo table with smaller slices, so that a few megabytes take several.
  bool ImportarFotosEmFatiasDe(size_t bytes) {
    // Works on a copy of the photo table description with a smaller fatiaEmBytes. No date filter
    // is applied (false), so every office photo is sent.
    TTabelaCadastro fotos = CadastroProd01Foto();
    fotos.fatiaEmBytes = bytes;
    return ImportarCadastro(fotos, {daEscritorioParaLoja, false, kD}, *DmEscritorio().QryConsulta,
                            *DmLoja().QryConsulta);
  }
  // FOTO is typed as a blob even when no bytes are given. nullopt leaves the parameter unset so
  // the row stores null, while an empty string stores an empty blob. The default date is old
  // enough to fall before kD.
  static void InserirFoto(Connection& c, const std::string& cod, const std::optional<std::string>& bytes,
                          const std::string& data = "01.01.2020") {
    auto q = CriarQuery(c);
    q->SetSQL("insert into Prod01_Foto (CodProd, FOTO, DATA) values (:CodProd, :FOTO, '" + data + "')");
    q->ParamByName("CodProd").AsString(cod);
    q->ParamByName("FOTO").DataType = fb::FieldKind::Blob;
    if (bytes) q->ParamByName("FOTO").SetBlob(0, *bytes);
    // A failing ASSERT here returns only from this helper; the test goes on with the fatal failure
    // recorded.
    ASSERT_TRUE(ExecutarQuery(*q, 0)) << UltimoErroSQL;
  }
  // CodProd -> photo bytes ("<null>" for null) of a database.
  static std::map<std::string, std::string> Fotos(Connection& c) {
    auto q = CriarQuery(c);
    std::map<std::string, std::string> r;
    if (!AbrirSQL(*q, "select CodProd, FOTO from Prod01_Foto", true)) return r;
    for (q->First(); !q->Eof(); q->Next())
      r[q->Fields(0).AsString()] = q->Fields(1).IsNull() ? "<null>" : q->Fields(1).AsString();
    return r;
  }
};

// All rows of every case are seeded before any step runs, so each step also meets the other
// tables' rows. Office rows overwrite by code, nulls included: store cor 2 "velha" becomes
// null:null, and store-only rows such as cor 9 stay.
TEST_F(Prod01ReferenciasTeste, CoresMarcasEArtigosSobrescrevemEPoupamOsDaLoja) {
  struct Caso {
    TPasso passo;
    std::string titulo;
    std::vector<std::string> escritorio, loja;
    std::string lista, esperada;
  } casos[] = {
      {ImportarProd01Cor,
       "Cor(es) dos produto(s)",
       {"insert into Prod01_Cor values (1, 'Azul', 'AZ', 'L1')", "insert into Prod01_Cor values (2, null, null, null)"},
       {"insert into Prod01_Cor values (2, 'velha', 'V', 'X')", "insert into Prod01_Cor values (9, 'loja', 'L', null)"},
       "select list(Cod_Cor || ':' || coalesce(Nome_Cor, 'null') || ':' || coalesce(Pedido_Lote, 'null'), ';') from "
       "(select * from Prod01_Cor order by Cod_Cor)",
       "1:Azul:L1;2:null:null;9:loja:null"},
      {ImportarProd01Marca,
       "Marca de produto",
       {"insert into Prod01_Marca values (5, 'F1', 'Marca ç')", "insert into Prod01_Marca values (6, null, null)"},
       {"insert into Prod01_Marca values (6, 'F9', 'velha')", "insert into Prod01_Marca values (7, 'F7', 'loja')"},
       "select list(Cod_Marca || ':' || coalesce(CodForn, 'null') || ':' || coalesce(Descr, 'null'), ';') from "
       "(select * from Prod01_Marca order by Cod_Marca)",
       "5:F1:Marca ç;6:null:null;7:F7:loja"},
      {ImportarProd01Artigo,
       "Artigo de produto",
       {"insert into Prod01_Artigo values (3, 'Sapato', 'SP', 'L3')"},
       {"insert into Prod01_Artigo values (3, 'velho', 'V', null)", "insert into Prod01_Artigo values (4, 'loja', null, null)"},
       "select list(Cod_Artigo || ':' || Descr || ':' || coalesce(Descr_Abrev, 'null') || ':' || "
       "coalesce(Pedido_Lote, 'null'), ';') from (select * from Prod01_Artigo order by Cod_Artigo)",
       "3:Sapato:SP:L3;4:loja:null:null"},
  };
  for (const Caso& c : casos) {
    for (const auto& sql : c.escritorio) Executar(*escritorio_, {sql});
    for (const auto& sql : c.loja) Executar(*loja_, {sql});
  }
  for (const Caso& c : casos) {
    // Cleared per case so the log and progress checks see only this step's entries.
    janela_->logs.clear();
    janela_->progresso.clear();
    ASSERT_TRUE(Importar(c.passo, false)) << c.titulo;
    EXPECT_EQ(Valor(*loja_, c.lista), c.esperada) << c.titulo;
    EXPECT_EQ(janela_->logs, std::vector<std::string>{"Importado " + c.titulo});
    EXPECT_EQ(janela_->progresso.at(0).titulo, "Importando " + c.titulo + " [ ABRIR ]");
    EXPECT_EQ(teste::cadastros::Posicoes(*janela_, "Importando " + c.titulo).size(), c.escritorio.size());
    // Without the product option nothing runs.
    EXPECT_TRUE(c.passo(daEscritorioParaLoja, false, false, kD, *DmEscritorio().QryConsulta, *DmLoja().QryConsulta));
  }
}

// NOVO is picked by its registration date despite an old photo. DATADA has an old product but a
// photo dated exactly D. VELHO misses both by one second.
TEST_F(Prod01ReferenciasTeste, ComFiltroFotoDatadaDesdeDChegaSemOProdutoMudar) {
  Executar(*escritorio_, {"insert into Prod01 (CodProd, Data_Cad) values ('NOVO', '10.03.2024')",
                          "insert into Prod01 (CodProd, Data_Cad) values ('VELHO', '01.01.2020')",
                          "insert into Prod01 (CodProd, Data_Cad) values ('DATADA', '01.01.2020')"});
  InserirFoto(*escritorio_, "NOVO", "n", "01.01.2020");
  InserirFoto(*escritorio_, "VELHO", "v", "09.03.2024 23:59:59");
  InserirFoto(*escritorio_, "DATADA", "d", "10.03.2024");
  ASSERT_TRUE(Importar(ImportarProd01Foto, true));
  EXPECT_EQ(Fotos(*loja_), (std::map<std::string, std::string>{{"DATADA", "d"}, {"NOVO", "n"}}));
  EXPECT_EQ(janela_->logs, std::vector<std::string>{"Importado Foto(s) dos produto(s)"});
}

TEST_F(Prod01ReferenciasTeste, FotosByteAByteEmVariasFatias) {
  // Byte values cycle 0..255 over 70000 bytes. Each of the 30 large photos adds 10 KB in front, so
  // about 2.4 MB must cross in 256 KB slices.
  std::string todos;  // every byte value, well past 64 KB
  for (int i = 0; i < 70000; ++i) todos += static_cast<char>(i % 256);
  InserirFoto(*escritorio_, "A-TODOS", todos);
  InserirFoto(*escritorio_, "B-VAZIA", std::string());
  InserirFoto(*escritorio_, "C-NULA", std::nullopt);
  const int grandes = 30;
  for (int i = 0; i < grandes; ++i)
    InserirFoto(*escritorio_, "D-" + std::to_string(100 + i), std::string(10 * 1024, static_cast<char>(i)) + todos);
  // Store rows that the office's empty and null photos must overwrite. Z-LOJA exists only at the
  // store and must survive.
  InserirFoto(*loja_, "B-VAZIA", std::string("antiga"));
  InserirFoto(*loja_, "C-NULA", std::string("antiga"));
  InserirFoto(*loja_, "Z-LOJA", std::string("\0\1", 2));

  ASSERT_TRUE(ImportarFotosEmFatiasDe(256 * 1024));

  auto esperadas = Fotos(*escritorio_);
  esperadas["Z-LOJA"] = std::string("\0\1", 2);
  const auto recebidas = Fotos(*loja_);
  ASSERT_EQ(recebidas.size(), esperadas.size());
  for (const auto& [cod, bytes] : esperadas) {
    ASSERT_TRUE(recebidas.count(cod)) << cod;
    // Compared with == so a mismatch prints only the two sizes, not megabytes of bytes.
    EXPECT_TRUE(recebidas.at(cod) == bytes) << cod << " " << recebidas.at(cod).size() << " " << bytes.size();
  }
  EXPECT_EQ(recebidas.at("B-VAZIA"), "");  // empty, not null
  EXPECT_EQ(recebidas.at("C-NULA"), "<null>");
  // Every row shown once against the whole count, whatever the slices.
  std::vector<int> todasAsLinhas;
  // Positions 1 to 33 in one run across all slices. Entry 1 carries the total as its maximum,
  // because entry 0 is the "[ ABRIR ]" title.
  for (int i = 1; i <= grandes + 3; ++i) todasAsLinhas.push_back(i);
  EXPECT_EQ(teste::cadastros::Posicoes(*janela_, "Importando Foto(s) dos produto(s)"), todasAsLinhas);
  EXPECT_EQ(janela_->progresso.at(1).maximo, grandes + 3);
  EXPECT_EQ(janela_->logs, std::vector<std::string>{"Importado Foto(s) dos produto(s)"});
}

// At 50 KB a photo, a 128 KB slice fits two. P124, last by code, should be alone in the final
// slice. Its refusal is logged and the import still succeeds, with P100 overwritten.
TEST_F(Prod01ReferenciasTeste, FotoRecusadaNaUltimaFatiaNomeadaEAsOutrasGravadas) {
  for (int i = 0; i < 25; ++i) InserirFoto(*escritorio_, "P" + std::to_string(100 + i), std::string(50 * 1024, 'x'));
  InserirFoto(*loja_, "P100", std::string("antiga"));
  Executar(*loja_, {"alter table Prod01_Foto add constraint CK_FOTO_TESTE check (CodProd <> 'P124')"});

  EXPECT_TRUE(ImportarFotosEmFatiasDe(128 * 1024));

  const auto fotos = Fotos(*loja_);
  EXPECT_EQ(fotos.size(), 24u);
  EXPECT_EQ(fotos.count("P124"), 0u);
  EXPECT_EQ(fotos.at("P100"), std::string(50 * 1024, 'x'));
  EXPECT_TRUE(janela_->LogContem("Linha recusada: tabela Prod01_Foto, chave CodProd='P124': "));
  EXPECT_TRUE(janela_->LogContem("Importado"));
}

// A write that cannot go on (another attachment holds the row past the lock timeout) in the last
// slice takes the earlier slices back with it.
TEST_F(Prod01ReferenciasTeste, FotoPresaNaUltimaFatiaDeixaATabelaComoEstava) {
  // Another transaction updates P124 and keeps it open. The import's write there waits for the
  // 1-second lock timeout, then fails.
  for (int i = 0; i < 25; ++i) InserirFoto(*escritorio_, "P" + std::to_string(100 + i), std::string(50 * 1024, 'x'));
  InserirFoto(*loja_, "P100", std::string("antiga"));
  InserirFoto(*loja_, "P124", std::string("presa"));
  DmLoja().FDConnection1.Close();
  DmLoja().FDConnection1.LockTimeoutSeconds = 1;
  auto outra = CriarTransacao(*loja_);
  IniciarTransacao(*outra);
  auto q = CriarQuery(*loja_, outra.get());
  ASSERT_TRUE(ExecutarSQL(*q, "update Prod01_Foto set Data = Data where CodProd = 'P124'"));

  EXPECT_FALSE(ImportarFotosEmFatiasDe(128 * 1024));
  outra->Rollback();

  // P100 keeps "antiga", so the slices written before the failure were undone too. P124 is
  // unchanged.
  EXPECT_EQ(Fotos(*loja_), (std::map<std::string, std::string>{{"P100", "antiga"}, {"P124", "presa"}}));
  EXPECT_FALSE(janela_->LogContem("Importado"));
}

// With soDeHoje true, brands are chosen through recent products, comparing the text Cod_Marca with
// the numeric brand code. '012' matches 12.
TEST_F(Prod01ReferenciasTeste, MarcaDeProdutoRecenteQueNaoEhNumeroFazASelecaoFalhar) {
  Executar(*escritorio_, {"insert into Prod01_Marca values (12, null, 'doze')",
                          "insert into Prod01_Marca values (13, null, 'treze')",
                          "insert into Prod01 (CodProd, Cod_Marca, Data_Cad) values ('P1', '012', '11.03.2024')"});
  // A text that reads as the number matches it.
  ASSERT_TRUE(Importar(ImportarProd01Marca, true));
  EXPECT_EQ(Valor(*loja_, "select list(Cod_Marca) from Prod01_Marca"), "12");

  // An empty or non-numeric code breaks the comparison: nothing to import, the error shown.
  for (const char* codigo : {"", "ABC"}) {
    Executar(*loja_, {"delete from Prod01_Marca"});
    // Upserting P2 changes only its code on each pass. P1's '012' stays, so the failure comes from
    // the new code alone.
    Executar(*escritorio_, {"update or insert into Prod01 (CodProd, Cod_Marca, Data_Cad) values ('P2', '" +
                            std::string(codigo) + "', '11.03.2024')"});
    janela_->logs.clear();
    // The failed selection still returns true: nothing is imported, and the conversion error and
    // the brand SQL are shown.
    EXPECT_TRUE(Importar(ImportarProd01Marca, true)) << codigo;
    EXPECT_EQ(Valor(*loja_, "select count(*) from Prod01_Marca"), "0") << codigo;
    EXPECT_TRUE(janela_->LogContem("conversion error from string")) << codigo;
    EXPECT_EQ(janela_->memo2.rfind("select pm.Cod_Marca, pm.CodForn, pm.Descr", 0), 0u);
  }
  // Without the flag the products are not looked at.
  ASSERT_TRUE(Importar(ImportarProd01Marca, false));
  EXPECT_EQ(Valor(*loja_, "select list(Cod_Marca) from (select Cod_Marca from Prod01_Marca order by 1)"), "12,13");
}

}  // namespace
}  // namespace quib
