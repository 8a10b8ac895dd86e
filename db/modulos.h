#pragma once
// The three data modules that live for the whole run: the store and office connections and
// the master data module (run context, in-memory tables, shared routines).
#include <memory>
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
  bool LojaParam01();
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

// The process-wide modules: created by the start-up, or installed by tests.
TDmLoja& DmLoja();
TDmEscritorio& DmEscritorio();
TDmMaster& DmMaster();
bool ModulosCriados();
void InstalarModulos(std::unique_ptr<TDmLoja> loja, std::unique_ptr<TDmEscritorio> escritorio,
                     std::unique_ptr<TDmMaster> master);
void LiberarModulos();

}  // namespace quib
