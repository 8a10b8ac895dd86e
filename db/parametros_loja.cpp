/*
 * Loads the store parameters into one process-wide TParametrosLoja. CarregarLoja01 fills the 60
 * slots from LOJA01 rows, and CarregarLoja01Modulo spreads LOJA01_MODULO switches into each slot's
 * modules and, for rows of the installation's code, into the current-store values. Both walk
 * tables of member pointers, so a column or switch name reaches its field through std::visit on
 * the member's type. CarregarLoja01 keeps each slot's modules across its reset, and
 * CarregarLoja01Modulo resets all modules before reading, so either order of the two leaves the
 * same result. The derived values are computed only after every switch row has been read.
 */
#include "db/parametros_loja.h"

#include <filesystem>
#include <variant>
#include <vector>

#include "db/configuracao_instalacao.h"
#include "db/modulos.h"
#include "plataforma/mensagens.h"
#include "plataforma/pasta_dados.h"
#include "plataforma/arquivos.h"
#include "plataforma/janela.h"

namespace quib {
namespace {

// The single instance returned by ParametrosLoja(); both loaders write into it in place.
TParametrosLoja gParametros;

// A switch of Loja01_Modulo and the member it lands in.
template <typename T>
struct Campo {
  const char* nome;
  // The member's type decides how AplicarModulo converts the row's value text.
  std::variant<std::string T::*, Segredo T::*, double T::*, int T::*, bool T::*> membro;
  bool peloValor = false;  // a flag taken from the value (as integer, not 0) instead of Entrar
};

// A Loja01 column and the slot member it fills.
struct ColunaLoja01 {
  const char* nome;
  std::variant<std::string ParametrosDaLoja::*, double ParametrosDaLoja::*, int ParametrosDaLoja::*> membro;
};

// A column that CampoExiste does not find in the row is skipped, so the slot keeps its default,
// for example ATIVA "N".
const std::vector<ColunaLoja01> kColunasLoja01 = {
    {"ATIVA", &ParametrosDaLoja::ATIVA},
    {"CODLOJA", &ParametrosDaLoja::CODLOJA},
    {"DESCLOJA", &ParametrosDaLoja::DESCLOJA},
    {"RAZAO_SOCIAL", &ParametrosDaLoja::RAZAO_SOCIAL},
    {"CNPJ", &ParametrosDaLoja::CNPJ},
    {"INSCR", &ParametrosDaLoja::INSCR},
    {"IM", &ParametrosDaLoja::IM},
    {"TELEFONE", &ParametrosDaLoja::TELEFONE},
    {"EMAIL", &ParametrosDaLoja::EMAIL},
    {"COD_UF", &ParametrosDaLoja::COD_UF},
    {"COD_CIDA", &ParametrosDaLoja::COD_CIDA},
    {"UF", &ParametrosDaLoja::UF},
    {"CIDADE", &ParametrosDaLoja::CIDADE},
    {"ENDERECO", &ParametrosDaLoja::ENDERECO},
    {"BAIRRO", &ParametrosDaLoja::BAIRRO},
    {"NUMERO", &ParametrosDaLoja::NUMERO},
    {"CEP", &ParametrosDaLoja::CEP},
    {"Taxa_Entrega", &ParametrosDaLoja::Taxa_Entrega},
    {"TabelaPreco", &ParametrosDaLoja::TabelaPreco},
    {"BoletoWeb", &ParametrosDaLoja::BoletoWeb},
    {"ObsEcf", &ParametrosDaLoja::ObsEcf},
    {"ObsNfe", &ParametrosDaLoja::ObsNfe},
    {"NfeCert_NumSerie", &ParametrosDaLoja::NfeCert_NumSerie},
    {"NfeCert_SubjectName", &ParametrosDaLoja::NfeCert_SubjectName},
};

// Applied only from rows whose CodLoja text equals the installation's code exactly. Names are
// matched exactly and case-sensitively.
const std::vector<Campo<ParametrosLojaAtual>> kModulosLojaAtual = {
    {"RegimeTributario1Aliquota", &ParametrosLojaAtual::RegimeTributario1Aliquota},
    {"NFeDiferencialDeAliquota", &ParametrosLojaAtual::NFeDiferencialDeAliquota},
    {"EXIBIR_ESTOQUE", &ParametrosLojaAtual::EXIBIR_ESTOQUE},
    {"ESTOQUE_TOTAL", &ParametrosLojaAtual::ESTOQUE_TOTAL},
    {"FrmDevolucaoDeCliente", &ParametrosLojaAtual::FrmDevolucaoDeCliente},
    {"FrmDevolucaoDeClienteTempSAT", &ParametrosLojaAtual::FrmDevolucaoDeClienteTempSAT},
    {"frmMotivoCancelamento", &ParametrosLojaAtual::frmMotivoCancelamento},
    {"Giver_Authorization", &ParametrosLojaAtual::Giver_Authorization},
    {"Giver_OauthToken", &ParametrosLojaAtual::Giver_OauthToken},
    {"Giver_Login", &ParametrosLojaAtual::Giver_Login},
    {"Giver_StoreId", &ParametrosLojaAtual::Giver_StoreId},
    {"NFCeIdToken", &ParametrosLojaAtual::NFCeIdToken},
    {"NFCeToken", &ParametrosLojaAtual::NFCeToken},
    {"NFeCert_Senha", &ParametrosLojaAtual::NFeCert_Senha},
    {"FrenteDeCaixa_OperadoraTefCodigo", &ParametrosLojaAtual::FrenteDeCaixa_OperadoraTefCodigo},
    {"FrenteDeCaixa_OperadoraTefNome", &ParametrosLojaAtual::FrenteDeCaixa_OperadoraTefNome},
    {"FrenteDeCaixa_OperadoraTefCnpj", &ParametrosLojaAtual::FrenteDeCaixa_OperadoraTefCnpj},
    {"FrenteDeCaixa_OperadoraTefFone", &ParametrosLojaAtual::FrenteDeCaixa_OperadoraTefFone},
};

// Applied to the slot of each row's store number. Only FrenteDeCaixa_TefApiCapptaModo takes its
// flag from the value: "[FrenteDeCaixa_TefApiCapptaModo|1]" turns it on whatever Entrar holds.
const std::vector<Campo<ModulosDaLoja>> kModulosPorLoja = {
    {"RegimeTributario1", &ModulosDaLoja::RegimeTributario1},
    {"RegimeTributario2", &ModulosDaLoja::RegimeTributario2},
    {"RegimeTributario3", &ModulosDaLoja::RegimeTributario3},
    {"RegimeTributario3_Real", &ModulosDaLoja::RegimeTributario3_Real},
    {"RegimeTributario3_Presumido", &ModulosDaLoja::RegimeTributario3_Presumido},
    {"EstoqueReguladorVl", &ModulosDaLoja::EstoqueReguladorVl},
    {"frmEncomendasVendaInformaOperador", &ModulosDaLoja::frmEncomendasVendaInformaOperador},
    {"FrenteDeCaixa_TefApiCappta", &ModulosDaLoja::FrenteDeCaixa_TefApiCappta},
    {"FrenteDeCaixa_TefApiCapptaModo", &ModulosDaLoja::FrenteDeCaixa_TefApiCapptaModo, true},
    {"FrenteDeCaixa_TefApiCapptaQtMaxParcelas", &ModulosDaLoja::FrenteDeCaixa_TefApiCapptaQtMaxParcelas},
};

// Joins the lambdas into one overload set, so std::visit calls the one whose parameter matches the
// active member-pointer type.
template <typename... F>
struct Sobrecarga : F... {
  using F::operator()...;
};

// Loja01 columns exist or not: a missing one keeps the default.
void LerColunas(Dataset& linha, ParametrosDaLoja& loja) {
  for (const auto& campo : kColunasLoja01) {
    if (!CampoExiste(linha, campo.nome)) continue;
    // Currency and integer columns go through their own field reads; the rest are read as text.
    std::visit(Sobrecarga{
                   [&](std::string ParametrosDaLoja::*m) { loja.*m = CampoComoTexto(linha, campo.nome); },
                   [&](double ParametrosDaLoja::*m) { loja.*m = CampoComoMoeda(linha, campo.nome); },
                   [&](int ParametrosDaLoja::*m) { loja.*m = CampoComoInteiro(linha, campo.nome); },
               },
               campo.membro);
  }
}

// The first switch of the table with that exact name takes the row's state or value.
template <typename T>
void AplicarModulo(const std::vector<Campo<T>>& tabela, T& alvo, const std::string& nome, bool habilitado,
                   const std::string& valor) {
  // A name missing from the table leaves the target untouched. An empty name, from a bracket with
  // no bar, never matches.
  for (const auto& campo : tabela) {
    if (nome != campo.nome) continue;
    std::visit(Sobrecarga{
                   [&](std::string T::*m) { alvo.*m = valor; },
                   [&](Segredo T::*m) { alvo.*m = Segredo(valor); },
                   [&](double T::*m) { alvo.*m = TextoParaDecimal(valor); },
                   [&](int T::*m) { alvo.*m = TextoParaInteiro(valor); },
                   [&](bool T::*m) { alvo.*m = campo.peloValor ? TextoParaInteiro(valor) != 0 : habilitado; },
               },
               campo.membro);
    // Only the first matching entry is applied. Rows are read in CodLoja order, so a later row
    // with the same switch name overwrites an earlier one.
    return;
  }
}

int NumeroDaLoja(const std::string& codigo) {
  int n = 0;
  // One bad CODLOJA throws and stops the whole loop of the caller. "003" gives slot 3; "A1" throws
  // with the code in the message.
  if (!TextoEhInteiro(codigo, n)) throw ErroConversao("'" + codigo + "' não é um valor inteiro válido");
  return n;
}

// "[name|value]" carries a value; anything else is a bare name.
void SepararModulo(const std::string& modulo, std::string& nome, std::string& valor) {
  nome = modulo;
  valor.clear();
  // A bare name such as "EXIBIR_ESTOQUE" is kept whole with an empty value, and its flag then
  // comes from Entrar.
  if (modulo.empty() || modulo[0] != '[') return;
  size_t barra = modulo.find('|');
  if (barra == std::string::npos) {
    // A bracket without a bar yields an empty name, which matches no switch.
    nome.clear();
    return;
  }
  nome = modulo.substr(1, barra - 1);
  // The value runs from after the bar up to, not including, the last character.
  // "[FrenteDeCaixa_TefApiCapptaQtMaxParcelas|12]" gives the name before the bar and the value
  // "12"; "[X|]" and "[X|" both give an empty value.
  valor = barra + 1 < modulo.size() ? modulo.substr(barra + 1, modulo.size() - barra - 2) : "";
}

void DerivarRegime(ModulosDaLoja& m) {
  // The first regime switch that is on wins: with RegimeTributario1 and RegimeTributario3 both on,
  // Regime is 1.
  m.Regime = m.RegimeTributario1 ? 1 : m.RegimeTributario2 ? 2 : m.RegimeTributario3 ? 3 : 0;
  // Real on with Presumido off gives false. Every other combination gives true, including both
  // off.
  m.LucroPresumido = !(m.RegimeTributario3_Real && !m.RegimeTributario3_Presumido);
}

// Another program of the installation keeps its running instances in <data>/Log/*Instancias.per.
void ApagarArquivoDeInstancias() {
  std::error_code ec;
  // A missing Log folder sets ec, and the loop does not run.
  std::filesystem::directory_iterator pasta(std::filesystem::path(PastaDados()) / "Log", ec), fim;
  std::vector<std::filesystem::path> arquivos;
  // Paths are collected first and deleted after the walk, so deletions never happen while the
  // directory is being iterated.
  for (; !ec && pasta != fim; pasta.increment(ec)) {
    std::string nome = pasta->path().filename().string();
    const std::string sufixo = "Instancias.per";
    // The suffix is compared without regard to case.
    if (nome.size() >= sufixo.size() && IguaisSemCaixa(nome.substr(nome.size() - sufixo.size()), sufixo))
      arquivos.push_back(pasta->path());
  }
  // A file that cannot be deleted is only logged, and the switch load still returns true.
  for (const auto& arquivo : arquivos)
    if (!ApagarArquivoComEspera(arquivo, true))
      JanelaAtual().AddLog("Não foi possível apagar o arquivo \"" + arquivo.string() + "\"!", false);
}

}  // namespace

// Store n maps to lojas[n - 1]. For example, 0, negative numbers and 61 give nullptr.
ParametrosDaLoja* TParametrosLoja::Loja(int n) { return n >= 1 && n <= kLojas ? &lojas[n - 1] : nullptr; }

TParametrosLoja& ParametrosLoja() { return gParametros; }

bool CarregarParametrosLoja(Connection& conexao, const std::string& codigoLoja) {
  // Only the switch load decides the return value and the blocking message, because CarregarLoja01
  // returns true even when LOJA01 cannot be opened. An ErroConversao from CarregarLoja01 leaves
  // before the switches are read.
  auto query = CriarQuery(conexao);
  CarregarLoja01(*query);
  bool carregou = CarregarLoja01Modulo(*query, codigoLoja);
  if (!carregou)
    MensagemComFormBloqueado(
        "Ocorreu um erro ao abrir os parametros de loja,\r\nfavor feche o sistema e abra novamente,\r\n"
        "caso o erro persista informe a equipe técnica!");
  return carregou;
}

bool CarregarLoja01(Query& query) {
  for (auto& loja : gParametros.lojas) {
    ModulosDaLoja modulos = loja.modulos;
    // Clears the slot's LOJA01 values but carries its switches over, so a reload of LOJA01 after
    // the switches does not lose them.
    loja = ParametrosDaLoja();
    loja.modulos = modulos;
  }
  // A LOJA01 that cannot be opened still counts as success; the slots keep the defaults just set.
  if (!AbrirSQL(query, " select * from LOJA01 order by codloja ", true)) return true;
  for (query.First(); !query.Eof(); query.Next()) {
    std::string codigo = CampoComoTexto(query, "CODLOJA");
    ParametrosDaLoja* loja = gParametros.Loja(NumeroDaLoja(codigo));
    if (!loja) {
      // Out-of-range codes are logged and skipped per row, so the valid rows still load.
      JanelaAtual().AddLog("Parâmetros da loja " + codigo + " ignorados: o código está fora de 1 a 60", false);
      continue;
    }
    LerColunas(query, *loja);
  }
  query.Close();
  return true;
}

bool CarregarLoja01Modulo(Query& query, const std::string& codigoLoja) {
  try {
    // Resetting first keeps switches that have been removed from the table since the last load
    // from lingering.
    gParametros.atual = ParametrosLojaAtual();
    for (auto& loja : gParametros.lojas) loja.modulos = ModulosDaLoja();

    AbrirSQL(query, "select CodLoja, Modulo, Entrar from LOJA01_MODULO \r\norder by CodLoja", true);
    // The open is checked through Active(), and a closed query becomes an exception, so the single
    // catch handles it like any other failure.
    if (!query.Active()) throw std::runtime_error("LOJA01_MODULO não pôde ser lida");
    std::string nome, valor;
    for (query.First(); !query.Eof(); query.Next()) {
      std::string codigo = query.FieldByName("CodLoja").AsString();
      int n = NumeroDaLoja(codigo);
      // Only an exact "S" counts as on; "s" reads as off.
      bool habilitado = query.FieldByName("Entrar").AsString() == "S";
      SepararModulo(query.FieldByName("Modulo").AsString(), nome, valor);
      // The current-store match compares text, not numbers. With installation code "3", a row "03"
      // fills slot 3 but not the current-store values. A row of a code outside 1 to 60 can still
      // reach them.
      if (codigo == codigoLoja) AplicarModulo(kModulosLojaAtual, gParametros.atual, nome, habilitado, valor);
      if (ParametrosDaLoja* loja = gParametros.Loja(n))
        AplicarModulo(kModulosPorLoja, loja->modulos, nome, habilitado, valor);
    }

    // Derived here, after all rows, because the regime switches can arrive in any order.
    for (auto& loja : gParametros.lojas) DerivarRegime(loja.modulos);
    ParametrosLojaAtual& atual = gParametros.atual;
    atual.GiverEmUso = !atual.Giver_Authorization.Vazio() || !atual.Giver_OauthToken.Vazio() ||
                       !atual.Giver_Login.empty() || !atual.Giver_StoreId.empty();
    atual.UsaBancoOffLine = ConfiguracaoAtual().UsaBancoOffLine;

    int numeroAtual = 0;
    // Unlike NumeroDaLoja, this does not throw: a code that is not a number becomes 0, which has
    // no slot, so the instance-file cleanup is skipped.
    if (!TextoEhInteiro(codigoLoja, numeroAtual)) numeroAtual = 0;
    const ParametrosDaLoja* lojaAtual = gParametros.Loja(numeroAtual);
    if (lojaAtual && lojaAtual->modulos.FrenteDeCaixa_TefApiCappta) ApagarArquivoDeInstancias();
    return true;
  } catch (const std::exception&) {
    MensagemErro(
        "Não foi possível carregar algumas informações de parametros,\n\rseu banco de dados pode não estar "
        "atualizado, o sistema pode\n\rfuncionar de maneira incorreta, informe a equipe de suporte!");
    return false;
  }
}

}  // namespace quib
