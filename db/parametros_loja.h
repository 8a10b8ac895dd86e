#pragma once
// The store parameters: the chain's Loja01 records and the Loja01_Modulo switches, loaded once at
// start-up into 60 store slots (by the store code's number) plus the current store's values.
#include <array>
#include <string>

#include "db/bibliotecaDB.h"
#include "db/segredos.h"

namespace quib {

// Loja01_Modulo switches kept per store.
struct ModulosDaLoja {
  bool RegimeTributario1 = false, RegimeTributario2 = false, RegimeTributario3 = false;
  bool RegimeTributario3_Real = false;  // the real-profit flag
  bool RegimeTributario3_Presumido = false;
  int Regime = 0;               // derived: 1, 2 or 3 by the first regime switch on, else 0
  bool LucroPresumido = true;   // derived: unless real profit is on and presumed profit is not
  double EstoqueReguladorVl = 0;
  bool frmEncomendasVendaInformaOperador = true;
  bool FrenteDeCaixa_TefApiCappta = false;
  bool FrenteDeCaixa_TefApiCapptaModo = false;
  int FrenteDeCaixa_TefApiCapptaQtMaxParcelas = 1;
};

// One store slot: its Loja01 record and its switches.
struct ParametrosDaLoja {
  std::string ATIVA = "N";
  std::string CODLOJA, DESCLOJA, RAZAO_SOCIAL, CNPJ, INSCR, IM, TELEFONE, EMAIL, COD_UF, COD_CIDA, UF,
      CIDADE, ENDERECO, BAIRRO, NUMERO, CEP;
  double Taxa_Entrega = 0;
  int TabelaPreco = 0, BoletoWeb = 0;
  std::string ObsEcf, ObsNfe, NfeCert_NumSerie, NfeCert_SubjectName;
  ModulosDaLoja modulos;
};

// Switches taken only from the rows of the installation's own store code.
struct ParametrosLojaAtual {
  double RegimeTributario1Aliquota = 0;
  bool NFeDiferencialDeAliquota = false, EXIBIR_ESTOQUE = false, ESTOQUE_TOTAL = false,
       FrmDevolucaoDeCliente = false, FrmDevolucaoDeClienteTempSAT = false, frmMotivoCancelamento = false;
  Segredo Giver_Authorization, Giver_OauthToken;
  std::string Giver_Login, Giver_StoreId;
  std::string NFCeIdToken;
  Segredo NFCeToken, NFeCert_Senha;
  int FrenteDeCaixa_OperadoraTefCodigo = 0;
  std::string FrenteDeCaixa_OperadoraTefNome, FrenteDeCaixa_OperadoraTefCnpj, FrenteDeCaixa_OperadoraTefFone;
  bool GiverEmUso = false;       // derived: any of the four Giver texts is filled
  bool UsaBancoOffLine = false;  // copied from the installation settings
};

class TParametrosLoja {
 public:
  static constexpr int kLojas = 60;
  // Slot of store n (1 to 60); nullptr for any other n. Codes outside the table are left out of
  // the per-store values (and logged once by CarregarLoja01), never written elsewhere.
  ParametrosDaLoja* Loja(int n);
  std::array<ParametrosDaLoja, kLojas> lojas;
  ParametrosLojaAtual atual;
};
TParametrosLoja& ParametrosLoja();

// Start-up entry: both loaders on one query on the store connection. True when the switches
// were loaded; otherwise the operator was told (the values already set stay).
bool CarregarParametrosLoja(Connection& conexao, const std::string& codigoLoja);
// Loja01 into the slots. A CODLOJA that is not a whole number is an ErroConversao to the caller.
bool CarregarLoja01(Query& query);
// Loja01_Modulo into the slots and the current store's values; any error: the error box, false.
bool CarregarLoja01Modulo(Query& query, const std::string& codigoLoja);

}  // namespace quib
