#pragma once
// The three data modules that live for the whole run: the store and office connections and
// the master data module (run context, in-memory tables, shared routines).
#include <memory>
#include <optional>
#include <string>

#include "db/bibliotecaDB.h"
#include "db/tipos.h"
#include "db/utilitarios.h"

namespace quib {

// The chain's store codes in the order of CodLoja (refilled by Loja01_RetornaLista).
extern ListaTextos LojasCadastradas;

class TDmLoja {
 public:
  // conectarAoCriar: connect once and disconnect at once, so a bad installation shows early.
  // usarRegistro: the connection setup reads the installation registry before every connect
  // (tests pass false and fill the connection's parameters themselves).
  explicit TDmLoja(bool usarRegistro = true, bool conectarAoCriar = true);

  Connection FDConnection1;
  std::unique_ptr<Query> QryConsulta;
  MemTable CdsParam01;

  void FDConnection1BeforeConnect();
  bool BancoLimpo();
  bool Loja01_RetornaLista();
};

class TDmEscritorio {
 public:
  explicit TDmEscritorio(bool usarRegistro = true, bool conectarAoCriar = true);

  Connection FDConnection1;
  std::unique_ptr<Query> QryConsulta;

  void FDConnection1BeforeConnect();
};

class TDmMaster {
 public:
  TDmMaster();

  // In-memory tables.
  std::unique_ptr<MemTable> cdsMovimentoExportar, cdsMovimentoImportar, cdsClie01LojaToEscritorio;

  // Run context.
  TDateTime vData = 0;
  bool vImportarSoDeHoje = false;
  bool vReprocessar = false;
  bool vUsuario_V = false, vVend01_V = false, vClie01_V = false, vClie01Promo_V = false;
  bool vVend01_Ocupado = false, vClie01_Ocupado = false;

  int GeneratorValue(const std::string& NameGen, int incremento, Query& pQuery);
  // The same draw, false when the read failed (already shown and logged) instead of throwing.
  bool LerGenerator(const std::string& NameGen, int incremento, Query& pQuery, long long& pValor);
  // Reloads the store's copy of Param01 with the source text it is given.
  bool LojaParam01(const std::string& sqlParam01);
  bool cdsClie01LojaToEscritorio_Locate(TDestinoAtualizacao pDestAtz, const std::string& pCodCliePesq,
                                        std::string& pCodiClieRetorno);
};

// Text routines of the master data module.
int TextoParaInteiro(const std::string& texto);
std::string SubstituirTexto(const std::string& texto, const std::string& antigo, const std::string& novo);
std::string ZerosAEsquerda(const std::string& texto, int largura);
std::string InteiroComZeros(long long n, int largura);
std::string CompletarEsquerda(const std::string& texto, int largura);
std::string DecodificarSenha(const std::string& texto, unsigned short chave);
// Its inverse: nullopt when a character has no place in Windows-1252.
std::optional<std::string> CodificarSenha(const std::string& senha, unsigned short chave);
// Blanks before, an optional sign and digits, within 32 bits; false when the text is not that.
bool TextoEhInteiro(const std::string& texto, int& valor);
// The text's Windows-1252 bytes; false when a character has no place in that code page.
bool TextoParaWin1252(const std::string& texto, std::string& bytes);
// A text's length as the original counted it (UTF-16 code units of the UTF-8 text).
int CaracteresDoTexto(const std::string& texto);
// The workstation's number format: the decimal separator ("," or "."), the other one groups.
// Defaults to the environment's locale; the start-up or a test may fix it.
char SeparadorDecimal();
void DefinirSeparadorDecimal(char separador);  // 0: back to the environment's locale
// A value text as a decimal number in the workstation's format; 0 when it does not convert.
double TextoParaDecimal(const std::string& texto);

// The process-wide modules: created by the start-up, or installed by tests.
TDmLoja& DmLoja();
TDmEscritorio& DmEscritorio();
TDmMaster& DmMaster();
bool ModulosCriados();
void InstalarModulos(std::unique_ptr<TDmLoja> loja, std::unique_ptr<TDmEscritorio> escritorio,
                     std::unique_ptr<TDmMaster> master);
void LiberarModulos();

// False, with a log line naming the database, when the store and office connections reach the
// same database (as the server identifies it); nothing may then be transferred.
bool LojaEEscritorioDistintos();

}  // namespace quib
