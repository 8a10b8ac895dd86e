// Stores with their certificate, bank accounts and module switches, in one transaction, then
// the store list.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "cadastros_gerais_teste.h"
#include "pasta_temporaria.h"

namespace quib {
namespace {

using namespace teste::cadastros;

// Byte i is (i*7 + i/256) % 256. Over the first 256 bytes the i/256 term is 0, and because 7 and
// 256 share no factor each byte value appears exactly once. Each later block of 256 is shifted by
// one more: byte 256 is (1792+1) % 256 = 1.
std::string TodosOsBytes(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 256) % 256);
  return s;
}

class Loja01Teste : public CadastrosGeraisTeste {
 protected:
  // Writes the certificate through a blob parameter, so arbitrary bytes never go into the SQL
  // text. The store code is spliced into the statement between quotes.
  void GravarCertificado(Connection& c, const std::string& loja, const std::string& bytes) {
    auto q = CriarQuery(c);
    q->SetSQL("update Loja01 set NFECERT_ARQUIVO=:C where CodLoja='" + loja + "'");
    q->ParamByName("C").SetBlob(0, bytes);
    ASSERT_TRUE(ExecutarQuery(*q, 0)) << UltimoErroSQL;
  }
  // Returns "<nenhum>" when the select cannot be opened and "<null>" for a null blob. Otherwise it
  // returns the blob's raw bytes as a string.
  std::string Certificado(const std::string& loja) {
    auto q = CriarQuery(*loja_);
    if (!AbrirSQL(*q, "select NFECERT_ARQUIVO from Loja01 where CodLoja='" + loja + "'", false)) return "<nenhum>";
    fb::Field f = q->FieldByName("NFECERT_ARQUIVO");
    return f.IsNull() ? "<null>" : f.AsString();
  }
  bool Importar() { return ImportarLoja01(daEscritorioParaLoja, true, QryEscritorio(), ConexaoLoja()); }
  const std::string lojas_ = "select list(CodLoja || ':' || coalesce(DESCLOJA, '-'), ',') from "
                             "(select * from Loja01 order by CodLoja)";
  const std::string contas_ = "select list(ID || ':' || coalesce(MENSAGEM8, '-'), ',') from "
                              "(select * from Loja01_CC order by ID)";
  const std::string modulos_ = "select list(CODLOJA || MODULO || '=' || ENTRAR, ',') from "
                               "(select * from Loja01_Modulo order by CODLOJA, MODULO)";
};

// The 70 KiB certificate runs through every byte value many times over. The import runs inside a
// temporary folder, and the working folder is restored before the ASSERT, so a failed import does
// not leave the process in that folder.
TEST_F(Loja01Teste, CertificadoChegaByteAByteSemArquivo) {
  const std::string certificado = TodosOsBytes(70 * 1024);
  Executar(*escritorio_,
           {"insert into Loja01 (CodLoja, DESCLOJA, CNPJ, COD_UF, DATA_CAD, TABELAPRECO, TAXA_ENTREGA, OBSNFE, "
            "NFECERT_NUMSERIE) values ('01', 'Centro ''1''', '12.345.678/0001-90', '11', '05.03.2024', 2, 7.5, "
            "'linha 1\r\nlinha 2 ', 'ABC123')",
            "insert into Loja01 (CodLoja, DESCLOJA, CNPJ) values ('02', 'Sem certificado', '98.765.432/0001-10')",
            "insert into Loja01_CC (ID, LOJA, BANCO, MORA, MENSAGEM1, MENSAGEM8) values (1, '01', '341', 0.33, "
            "'m1', 'm8')",
            "insert into Loja01_Modulo values ('01', '[TOKEN|segredo]', 'S')",
            "insert into Loja01_Modulo values ('02', 'PDV', 'N')"});
  GravarCertificado(*escritorio_, "01", certificado);
  Executar(*loja_, {"insert into Loja01 (CodLoja, DESCLOJA) values ('02', 'velha')",
                    "insert into Loja01 (CodLoja, DESCLOJA) values ('09', 'só na loja')",
                    "insert into Loja01_Modulo values ('09', 'VELHO', 'S')"});
  GravarCertificado(*loja_, "02", "certificado da loja");

  teste::PastaTemporaria pasta("loja01");
  const auto antes = std::filesystem::current_path();
  std::filesystem::current_path(pasta.caminho);
  const bool ok = Importar();
  std::filesystem::current_path(antes);
  ASSERT_TRUE(ok);

  // The folder staying empty shows the certificate went from database to database with no file
  // written on the way.
  EXPECT_TRUE(std::filesystem::is_empty(pasta.caminho));
  const std::string recebido = Certificado("01");
  EXPECT_EQ(recebido.size(), certificado.size());
  EXPECT_TRUE(recebido == certificado);
  EXPECT_EQ(Certificado("02"), "certificado da loja");  // the office has none for it
  // Store '01' is new, '02' takes the office's description over 'velha', and '09', which exists
  // only at the store, stays.
  EXPECT_EQ(Valor(*loja_, lojas_), "01:Centro '1',02:Sem certificado,09:só na loja");
  EXPECT_EQ(Valor(*loja_, "select CNPJ, COD_UF, DATA_CAD, TABELAPRECO, TAXA_ENTREGA, OBSNFE, NFECERT_NUMSERIE "
                          "from Loja01 where CodLoja='01'"),
            "12.345.678/0001-90|11|05.03.2024|2|7.5|linha 1\r\nlinha 2 |ABC123");
  EXPECT_EQ(Valor(*loja_, "select LOJA, BANCO, MORA, MENSAGEM1, MENSAGEM8 from Loja01_CC"), "01|341|0.33|m1|m8");
  // Switches are replaced for every store, the store's own included.
  EXPECT_EQ(Valor(*loja_, modulos_), "01[TOKEN|segredo]=S,02PDV=N");
  // The store list read back afterwards includes '09', so it reflects the store's table and not
  // only the office's rows.
  EXPECT_EQ(LojasCadastradas, (ListaTextos{"01", "02", "09"}));
  EXPECT_FALSE(Exposto("segredo"));
  // The three parts log in order: stores, then bank accounts, then switches.
  EXPECT_EQ(janela_->logs,
            (std::vector<std::string>{"Importado Loja", "Importado Loja[CC]", "Importado Loja[Parâmetros]"}));
}

// Every part has an old value at the store and a new one at the office. This includes the
// certificate, written 'velho' and 'novo' through the blob helper.
TEST_F(Loja01Teste, FalhaNasChavesDesfazLojasEContas) {
  Executar(*escritorio_, {"insert into Loja01 (CodLoja, DESCLOJA) values ('01', 'nova')",
                          "insert into Loja01_CC (ID, LOJA, MENSAGEM8) values (1, '01', 'nova')",
                          "insert into Loja01_Modulo values ('01', 'NOVO', 'S')"});
  GravarCertificado(*escritorio_, "01", "novo");
  Executar(*loja_, {"insert into Loja01 (CodLoja, DESCLOJA) values ('01', 'velha')",
                    "insert into Loja01_CC (ID, LOJA, MENSAGEM8) values (1, '01', 'velha')",
                    "insert into Loja01_Modulo values ('01', 'VELHO', 'S')"});
  GravarCertificado(*loja_, "01", "velho");
  // The store's switches cannot be written at all.
  teste::cadastros::RenomearColuna(*loja_, "Loja01_Modulo", "ENTRAR", "ENTRAR_X");

  // The failed switches take the stores, the certificate and the accounts back with them, and the
  // log names the failing column.
  EXPECT_FALSE(Importar());
  teste::cadastros::RenomearColuna(*loja_, "Loja01_Modulo", "ENTRAR_X", "ENTRAR");
  EXPECT_EQ(Valor(*loja_, lojas_), "01:velha");
  EXPECT_EQ(Certificado("01"), "velho");
  EXPECT_EQ(Valor(*loja_, contas_), "1:velha");
  EXPECT_EQ(Valor(*loja_, modulos_), "01VELHO=S");
  EXPECT_TRUE(janela_->LogContem("ENTRAR"));
  EXPECT_FALSE(janela_->LogContem("Importado Loja[Parâmetros]"));

  // The office without switches leaves the store's as they are.
  Executar(*escritorio_, {"delete from Loja01_Modulo"});
  // With no switches at the office, the stores, certificate and accounts take the new values, and
  // the store's switch VELHO stays.
  EXPECT_TRUE(Importar());
  EXPECT_EQ(Valor(*loja_, lojas_), "01:nova");
  EXPECT_EQ(Certificado("01"), "novo");
  EXPECT_EQ(Valor(*loja_, contas_), "1:nova");
  EXPECT_EQ(Valor(*loja_, modulos_), "01VELHO=S");
}

TEST_F(Loja01Teste, SemNenhumaLojaDepoisDoCommitFalha) {
  // The store list is preset, so the test can see the failed import empty it. Neither database has
  // a store.
  LojasCadastradas = {"velha"};
  EXPECT_FALSE(Importar());
  EXPECT_TRUE(LojasCadastradas.empty());
  EXPECT_TRUE(janela_->logs.empty());
  // The same empty import with false as the second argument returns true.
  EXPECT_TRUE(ImportarLoja01(daEscritorioParaLoja, false, QryEscritorio(), ConexaoLoja()));
}

}  // namespace
}  // namespace quib
