#include "db/configuracao_arquivo.h"

#include <filesystem>

#include "db/utilitarios.h"
#include "plataforma/janela.h"
#include "plataforma/pasta_dados.h"
#include "plataforma/perfil_ini.h"

namespace quib {

const std::array<ChaveBooleana, 4>& ChavesBooleanas() {
  static const std::array<ChaveBooleana, 4> chaves{{
      {"Receber", "Ativado", "Receber", true, &TConfiguracao::ReceberAtivado,
       &Controles::cbConfigReceberAtivado},
      {"Receber", "CargaDiaIniPrg", "Efetuar \"Carga do inicio do dia\" ao abrir programa", false,
       &TConfiguracao::ReceberCargaDiaIniPrg, &Controles::cbConfigReceberCargaDiaIniPrg},
      {"Enviar", "Ativado", "Enviar", true, &TConfiguracao::EnviarAtivado, &Controles::cbConfigEnviarAtivado},
      {"Enviar", "MovIniPrg", "Efetuar \"Movimentações\" ao abrir programa", true,
       &TConfiguracao::EnviarMovIniPrg, &Controles::cbConfigEnviarMovIniPrg},
  }};
  return chaves;
}

const std::array<ChaveIntervalo, 9>& ChavesIntervalo() {
  static const std::array<ChaveIntervalo, 9> chaves{{
      {"Pedi01_TpG", "Fundo de caixa", &TConfiguracao::Pedi01_TpG, &Controles::edtConfigEnviarPedi01_TpG,
       &Controles::cbSicronizarPedi01_TpG},
      {"Pedi01_Tp1", "Vendas", &TConfiguracao::Pedi01_Tp1, &Controles::edtConfigEnviarPedi01_Tp1,
       &Controles::cbSicronizarPedi01_Tp1},
      {"Pedi01_Tp5", "Devolução de clientes", &TConfiguracao::Pedi01_Tp5, &Controles::edtConfigEnviarPedi01_Tp5,
       &Controles::cbSicronizarPedi01_Tp5},
      {"Pedi01_Tp3", "Transferências", &TConfiguracao::Pedi01_Tp3, &Controles::edtConfigEnviarPedi01_Tp3,
       &Controles::cbSicronizarPedi01_Tp3},
      {"Paga01DespLoja", "Despesas da loja", &TConfiguracao::Paga01DespLoja,
       &Controles::edtConfigEnviarPaga01DespLoja, &Controles::cbSicronizarPaga01DespLoja},
      {"Paga01Deposito", "Depósito", &TConfiguracao::Paga01Deposito, &Controles::edtConfigEnviarPaga01Deposito,
       &Controles::cbSicronizarPaga01Deposito},
      {"Vales", "Vales", &TConfiguracao::Vales, &Controles::edtConfigEnviarVales, &Controles::cbSicronizarVales},
      {"Cheq01", "Fechamento Caixa por Valores", &TConfiguracao::Cheq01, &Controles::edtConfigEnviarCheq01,
       &Controles::cbSicronizarCheq01},
      {"Clie01Circula", "Circulação de clientes", &TConfiguracao::Clie01Circula,
       &Controles::edtConfigEnviarClie01Circula, &Controles::cbSicronizarClie01Circula},
  }};
  return chaves;
}

TDateTime IntervaloPadrao() { return CodificarHora(1, 0, 0); }

TConfiguracao& Configuracao() {
  static TConfiguracao config;
  return config;
}

std::string CaminhoConfiguracao() { return ArquivoNaPastaDados("Quib01.cfg"); }

namespace {

// A value the profile rules cannot read keeps the one in memory, as before; the log says which
// line was passed over, so a hand edit that did nothing does not go unnoticed.
void AvisarValoresIlegiveis(const PerfilIni& ini, const TConfiguracao& config) {
  Janela& janela = JanelaAtual();
  auto avisar = [&](const std::string& secao, const char* chave, const char* oQue, const std::string& fica) {
    const size_t linha = ini.LinhaDaChave(secao, chave);
    janela.AddLog("Arquivo '" + ini.Caminho() + "', linha " + std::to_string(linha) + ": " + chave + "=" +
                      ini.ReadString(secao, chave, "") + " não é " + oQue + "; fica " + fica,
                  false);
  };
  for (const auto& b : ChavesBooleanas())
    if (ini.LinhaDaChave(b.secao, b.chave) && ini.ReadInteger(b.secao, b.chave, 0) == 0 &&
        ini.ReadInteger(b.secao, b.chave, 1) == 1)
      avisar(b.secao, b.chave, "um número", config.*b.valor ? "1" : "0");
  for (const auto& i : ChavesIntervalo())
    if (ini.LinhaDaChave("Enviar", i.chave) && ini.ReadTime("Enviar", i.chave, -1.0) == -1.0)
      avisar("Enviar", i.chave, "uma hora", FormatarHora(config.*i.valor));
  if (!ini.TemSecao("Receber") && !ini.TemSecao("Enviar"))
    janela.AddLog("Arquivo '" + ini.Caminho() + "': não tem a seção [Receber] nem a [Enviar]; ficam os valores atuais",
                  false);
}

}  // namespace

void LerArquivoConfiguracao(TConfiguracao& config, const std::string& caminho) {
  std::error_code ec;
  if (!std::filesystem::exists(caminho, ec)) {
    for (const auto& b : ChavesBooleanas()) config.*b.valor = b.padrao;
    for (const auto& i : ChavesIntervalo()) config.*i.valor = IntervaloPadrao();
    return;
  }
  PerfilIni ini(caminho);
  if (!ini.Erro().empty()) JanelaAtual().AddLog(ini.Erro(), false);
  for (const auto& b : ChavesBooleanas()) config.*b.valor = ini.ReadBool(b.secao, b.chave, config.*b.valor);
  for (const auto& i : ChavesIntervalo()) config.*i.valor = ini.ReadTime("Enviar", i.chave, config.*i.valor);
  // Customer circulation is never sent every second; the other kinds keep a zero interval.
  if (FormatarHora(config.Clie01Circula) == "00:00:00") config.Clie01Circula = IntervaloPadrao();
  if (ini.Erro().empty()) AvisarValoresIlegiveis(ini, config);
}

void GravarArquivoConfiguracao(const TConfiguracao& config, const std::string& caminho) {
  // All thirteen keys change in memory and the file is replaced once: a stop half-way never
  // leaves a file with some keys old and some new.
  PerfilIni ini(caminho);
  for (const auto& b : ChavesBooleanas()) ini.SetBool(b.secao, b.chave, config.*b.valor);
  for (const auto& i : ChavesIntervalo()) ini.SetTime("Enviar", i.chave, config.*i.valor);
  ini.UpdateFile();
}

void HabilitarConfigEnviar(Controles& tela) {
  const bool ativado = tela.cbConfigEnviarAtivado.checked;
  tela.cbConfigEnviarMovIniPrg.enabled = ativado;
  // A kind whose selection box is disabled in the window layout never has its interval edited.
  for (const auto& i : ChavesIntervalo()) (tela.*i.campo).enabled = ativado && (tela.*i.caixaSincronizar).enabled;
}

void MostrarConfiguracao(const TConfiguracao& config, Controles& tela) {
  for (const auto& b : ChavesBooleanas()) (tela.*b.caixa).checked = config.*b.valor;
  for (const auto& i : ChavesIntervalo()) (tela.*i.campo).valor = config.*i.valor;
  HabilitarConfigEnviar(tela);
}

void LerConfiguracaoTela(const Controles& tela, TConfiguracao& config) {
  for (const auto& b : ChavesBooleanas()) config.*b.valor = (tela.*b.caixa).checked;
  for (const auto& i : ChavesIntervalo()) config.*i.valor = SomenteHora((tela.*i.campo).valor);
}

void LerConfiguracao(TConfiguracao& config, Controles& tela, const std::string& caminho) {
  LerArquivoConfiguracao(config, caminho);
  MostrarConfiguracao(config, tela);
}

void GravarConfiguracao(const Controles& tela, TConfiguracao& config, const std::string& caminho) {
  LerConfiguracaoTela(tela, config);
  GravarArquivoConfiguracao(config, caminho);
}

void LerConfiguracao() { LerConfiguracao(Configuracao(), JanelaAtual().controles, CaminhoConfiguracao()); }

void GravarConfiguracao() { GravarConfiguracao(JanelaAtual().controles, Configuracao(), CaminhoConfiguracao()); }

}  // namespace quib
