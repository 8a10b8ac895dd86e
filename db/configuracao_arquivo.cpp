/*
 * Keeps the schedule settings in step between the INI file, the in-memory TConfiguracao and the
 * page controls. Two static tables pair each key with a member pointer into TConfiguracao and
 * pointers to its page controls, and every load, save, display and page read loops over those same
 * tables, so a key added to a table is carried through all four paths. Reading applies defaults
 * when the file is absent; otherwise each key falls back to the value already in memory. It then
 * collects problems, logs them and keeps them in gProblemas until the next save clears them.
 */
#include "db/configuracao_arquivo.h"

#include <filesystem>
#include <optional>

#include "db/utilitarios.h"
#include "plataforma/janela.h"
#include "plataforma/leitura_limitada.h"
#include "plataforma/pasta_dados.h"
#include "plataforma/perfil_ini.h"

namespace quib {

// The four switches in file order; padrao is used only when the file does not exist, never for a
// key missing from an existing file.
const std::array<ChaveBooleana, 4>& ChavesBooleanas() {
  // A function-local static, built once on the first call, so every caller walks the same entries
  // in the same order.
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

// All nine intervals live in section "Enviar". Each entry also points at the kind's synchronize
// box, whose enabled state gates the picker in HabilitarConfigEnviar.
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

// Used for every interval when the file is absent, and for Clie01Circula when it reads as zero.
TDateTime IntervaloPadrao() { return CodificarHora(1, 0, 0); }

TConfiguracao& Configuracao() {
  static TConfiguracao config;
  return config;
}

std::string CaminhoConfiguracao() { return ArquivoNaPastaDados("Quib01.cfg"); }

namespace {

// Problems of the last LerConfiguracao. Replaced on each load, cleared by GravarConfiguracao and
// answered by ProblemasDaConfiguracao.
std::vector<std::string> gProblemas;

const char* const kPrefixoErro = "Erro: ";

// What the memory holds after a problem: at start-up both switches are still off.
std::string Efeito(const TConfiguracao& config) {
  // Both switches are checked first so that one text names both. Example: ReceberAtivado true and
  // EnviarAtivado false falls through to "o envio fica desligado".
  if (!config.ReceberAtivado && !config.EnviarAtivado) return "envio e recebimento ficam desligados";
  if (!config.EnviarAtivado) return "o envio fica desligado";
  if (!config.ReceberAtivado) return "o recebimento fica desligado";
  return "ficam os valores atuais";
}

// A file read whole but with neither section: say what it looks like.
std::string SemSecoes(const std::string& caminho) {
  // A read error is swallowed and bytes stays empty, so both checks below fail and the general "no
  // section" text is returned.
  std::optional<std::string> bytes;
  try {
    bytes = LerArquivoLimitado(caminho, kLimiteConfiguracao);
  } catch (const ErroLeitura&) {
  }
  // A file of only blanks and line ends, such as "\r\n \t", counts as empty.
  if (bytes && bytes->find_first_not_of(" \t\r\n") == std::string::npos) return "está vazio";
  if (bytes && bytes->find('\0') != std::string::npos)
    return "tem bytes nulos (texto UTF-16 sem a marca BOM?) e nenhuma seção [Receber] ou [Enviar]";
  return "não tem a seção [Receber] nem a [Enviar]";
}

// A value the profile rules cannot read keeps the one in memory; each names its line, so a hand
// edit that did nothing does not go unnoticed.
std::vector<std::string> ValoresIlegiveis(const PerfilIni& ini, const TConfiguracao& config) {
  std::vector<std::string> problemas;
  auto anotar = [&](const std::string& secao, const char* chave, const char* oQue, const std::string& fica) {
    const size_t linha = ini.LinhaDaChave(secao, chave);
    problemas.push_back("Arquivo de configuração '" + ini.Caminho() + "', linha " + std::to_string(linha) + ": " +
                        chave + "=" + ini.ReadString(secao, chave, "") + " não é " + oQue + "; fica " + fica);
  };
  // ReadInteger returns both defaults, 0 for default 0 and 1 for default 1, only when the text
  // cannot be taken as a number, because a parsed value cannot equal both. Example: Ativado=sim
  // gives 0 and then 1, so it is noted. LinhaDaChave being non-zero restricts this to keys
  // actually present.
  for (const auto& b : ChavesBooleanas())
    if (ini.LinhaDaChave(b.secao, b.chave) && ini.ReadInteger(b.secao, b.chave, 0) == 0 &&
        ini.ReadInteger(b.secao, b.chave, 1) == 1)
      anotar(b.secao, b.chave, "um número", config.*b.valor ? "1" : "0");
  for (const auto& i : ChavesIntervalo())
    if (ini.LinhaDaChave("Enviar", i.chave) && ini.ReadTime("Enviar", i.chave, -1.0) == -1.0)
      anotar("Enviar", i.chave, "uma hora", FormatarHora(config.*i.valor));
  return problemas;
}

std::vector<std::string> ProblemasDoArquivo(const PerfilIni& ini, const TConfiguracao& config) {
  const std::string arquivo = "Arquivo de configuração '" + ini.Caminho() + "'";
  // A profile error is the only problem reported; the file's values are not examined further.
  if (!ini.Erro().empty()) return {ini.Erro() + "; " + Efeito(config)};
  if (!ini.TemSecao("Receber") && !ini.TemSecao("Enviar"))
    return {arquivo + " " + SemSecoes(ini.Caminho()) + "; " + Efeito(config)};
  std::vector<std::string> problemas = ValoresIlegiveis(ini, config);
  // Efeito is added once, to the last note only, and only when a switch is off. With both switches
  // on, each note already says which value stays.
  if (!problemas.empty() && (!config.ReceberAtivado || !config.EnviarAtivado))
    problemas.back() += "; " + Efeito(config);
  return problemas;
}

void Relatar(const std::vector<std::string>& problemas) {
  // Each problem becomes one log line prefixed with "Erro: ".
  for (const auto& p : problemas) JanelaAtual().AddLog(kPrefixoErro + p, false);
}

}  // namespace

std::vector<std::string> LerArquivoConfiguracao(TConfiguracao& config, const std::string& caminho) {
  std::error_code ec;
  // The error_code overload does not throw, so a failure to check existence is treated like a
  // missing file and the defaults apply.
  if (!std::filesystem::exists(caminho, ec)) {
    for (const auto& b : ChavesBooleanas()) config.*b.valor = b.padrao;
    for (const auto& i : ChavesIntervalo()) config.*i.valor = IntervaloPadrao();
    // A missing file yields no problems and nothing is written.
    return {};
  }
  PerfilIni ini(caminho);
  // Because memory supplies the defaults, a key absent from the file keeps whatever memory held,
  // such as the page values after a save.
  for (const auto& b : ChavesBooleanas()) config.*b.valor = ini.ReadBool(b.secao, b.chave, config.*b.valor);
  for (const auto& i : ChavesIntervalo()) config.*i.valor = ini.ReadTime("Enviar", i.chave, config.*i.valor);
  // Customer circulation is never sent every second; the other kinds keep a zero interval.
  if (FormatarHora(config.Clie01Circula) == "00:00:00") config.Clie01Circula = IntervaloPadrao();
  // Problems are worked out after the values are applied, so Efeito describes memory as it now
  // stands.
  std::vector<std::string> problemas = ProblemasDoArquivo(ini, config);
  Relatar(problemas);
  return problemas;
}

const std::vector<std::string>& ProblemasDaConfiguracao() { return gProblemas; }

void RelatarProblemasDaConfiguracao() { Relatar(gProblemas); }

void GravarArquivoConfiguracao(const TConfiguracao& config, const std::string& caminho) {
  // All thirteen keys change in memory and the file is replaced once: a stop half-way never
  // leaves a file with some keys old and some new.
  PerfilIni ini(caminho);
  for (const auto& b : ChavesBooleanas()) ini.SetBool(b.secao, b.chave, config.*b.valor);
  for (const auto& i : ChavesIntervalo()) ini.SetTime("Enviar", i.chave, config.*i.valor);
  // The only write; every Set call before it changes the profile in memory.
  ini.UpdateFile();
}

void HabilitarConfigEnviar(Controles& tela) {
  // The Enviar box decides MovIniPrg and every picker. Example: Enviar checked with the Vales
  // synchronize box disabled leaves the Vales picker disabled.
  const bool ativado = tela.cbConfigEnviarAtivado.checked;
  tela.cbConfigEnviarMovIniPrg.enabled = ativado;
  // A kind whose selection box is disabled in the window layout never has its interval edited.
  for (const auto& i : ChavesIntervalo()) (tela.*i.campo).enabled = ativado && (tela.*i.caixaSincronizar).enabled;
}

void MostrarConfiguracao(const TConfiguracao& config, Controles& tela) {
  for (const auto& b : ChavesBooleanas()) (tela.*b.caixa).checked = config.*b.valor;
  for (const auto& i : ChavesIntervalo()) (tela.*i.campo).valor = config.*i.valor;
  // Must run after the boxes are filled, since it reads the Enviar box's new checked state.
  HabilitarConfigEnviar(tela);
}

void LerConfiguracaoTela(const Controles& tela, TConfiguracao& config) {
  for (const auto& b : ChavesBooleanas()) config.*b.valor = (tela.*b.caixa).checked;
  // Each picker value passes through SomenteHora before it is stored.
  for (const auto& i : ChavesIntervalo()) config.*i.valor = SomenteHora((tela.*i.campo).valor);
}

void LerConfiguracao(TConfiguracao& config, Controles& tela, const std::string& caminho) {
  // Assigning replaces older problems, so an earlier read's notes do not linger.
  gProblemas = LerArquivoConfiguracao(config, caminho);
  MostrarConfiguracao(config, tela);
}

void GravarConfiguracao(const Controles& tela, TConfiguracao& config, const std::string& caminho) {
  // Memory takes the page values first, so if the write throws, memory keeps them and gProblemas
  // is not cleared.
  LerConfiguracaoTela(tela, config);
  GravarArquivoConfiguracao(config, caminho);
  gProblemas.clear();  // the file now holds every key the page shows
}

// The same load on the shared instance, the current window's controls and the data-folder file.
void LerConfiguracao() { LerConfiguracao(Configuracao(), JanelaAtual().controles, CaminhoConfiguracao()); }

void GravarConfiguracao() { GravarConfiguracao(JanelaAtual().controles, Configuracao(), CaminhoConfiguracao()); }

}  // namespace quib
