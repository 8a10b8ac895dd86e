/*
 * Holds the subcommand table and the option readers the movement subcommands share. Subcomandos
 * builds the table once, on its first call, and ProcurarSubcomando searches it by exact name. Each
 * entry's preparar reads the options up front, throwing ErroDeUso on bad usage, and returns a
 * closure that runs the operation later. A --tipos list is read item by item, each item a number
 * or a name, and names are always derived from the kinds' catalogue by NomeDeLinhaDeComando.
 */
#include "app/subcomandos.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "db/utilitarios.h"
#include "sync/movimentos/catalogo_movimentos.h"
#include "sync/cadastros/comando_receber.h"
#include "sync/movimentos/comando_movimentos.h"
#include "update/atualizacao.h"
#include "update/comando_atualizar.h"
#include "update/manifesto.h"

namespace quib {

// One line per subcommand: name, options, description, options reader[, false when it needs no
// start-up].
const std::vector<Subcomando>& Subcomandos() {
  // Unnamed trailing values fill comInicializacao, exclusivo, testarEscritorio and
  // soARespostaNaSaida in that order, and omitted ones keep their defaults. "pendentes" runs
  // start-up without exclusivity or the office connect, answering on standard output alone only
  // with --json; "estado" always does so.
  static const std::vector<Subcomando> tabela = {
      {"registro",
       "[--arquivo CAMINHO] [--criar --loja NN --servidor-loja HOST --pasta-loja PASTA --servidor-escritorio HOST "
       "--pasta-escritorio PASTA [--usuario U] [--caixa N] [--codigo-cliente-loja] [--atualizacao-url URL] "
       "[--substituir] | --definir Nome=Valor [--dword] | --remover Nome | --senha]",
       "mostra os valores do registro da instalação (senhas como ***), ou o escreve; a senha dos bancos vem da "
       "entrada padrão",
       SubcomandoRegistro, false, false},
      {"verificar", "[--json]",
       "confere registro, bancos, esquema, pasta de dados, configuração, atualização, relógio e outra cópia; "
       "não grava nos bancos",
       SubcomandoVerificar, false, false},
      {"enviar", "[--data dd.mm.aaaa] [--todas-as-datas] [--tipos TIPO,TIPO,...]",
       "envia os movimentos da loja ao escritório", SubcomandoEnviar},
      {"importar-movimentos", "[--data dd.mm.aaaa] [--todas-as-datas] [--tipos TIPO,TIPO,...]",
       "recebe os movimentos que o escritório guarda para a loja", SubcomandoImportarMovimentos},
      {"receber", "[--cadastros Prod01,Qtda01,...] [--todos-os-registros] [--data dd.mm.aaaa]",
       "recebe os cadastros do escritório", SubcomandoReceber},
      {"carga-total", "", "recebe todos os cadastros e as contas a receber de funcionários", SubcomandoCargaTotal},
      {"carga-inicio-dia", "", "a carga do início do dia", SubcomandoCargaInicioDoDia},
      {"pendentes", "[--data dd.mm.aaaa] [--json]", "lista as datas com movimentos a enviar", SubcomandoPendentes,
       true, false, false, PedeJson},
      {"estado", "[--json] [--sem-escritorio]", "mostra se a loja está em dia com o escritório e o que falha",
       SubcomandoEstado, true, false, false, [](const ArgumentosDoSubcomando&) { return true; }},
      {"liberar-reenvio", "--data dd.mm.aaaa [--tipos TIPO,TIPO,...]", "libera a data para reenvio e a envia",
       SubcomandoLiberarReenvio},
      {"enviar-pendentes", "", "envia todas as datas pendentes", SubcomandoEnviarPendentes},
      {"atualizar", "", "baixa e instala a versão mais nova, quando houver", SubcomandoAtualizar, false},
  };
  return tabela;
}

const Subcomando* ProcurarSubcomando(const std::string& nome) {
  // The search is a linear, case-sensitive one; an unknown name gives nullptr.
  for (const auto& s : Subcomandos())
    if (s.nome == nome) return &s;
  return nullptr;
}

OpcoesMovimentos LerOpcoesMovimentos(TDestinoAtualizacao destino, const ArgumentosDoSubcomando& args) {
  OpcoesMovimentos opcoes;
  bool comTipos = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool temValor = i + 1 < args.size();
    if (arg == "--todas-as-datas") {
      opcoes.filtrarPorData = false;
    } else if (arg == "--data" && temValor) {
      opcoes.data = LerDataDaOpcao(args[++i]);
    } else if (arg == "--tipos" && temValor) {
      const TTiposMovimento lidos = LerTiposDaOpcao(args[++i]);
      // Repeated --tipos options accumulate: "--tipos 0 --tipos 13" selects both kinds. A repeated
      // --data keeps the last value.
      for (int t = 0; t < kQuantidadeTiposMovimento; ++t) opcoes.tipos[t] = opcoes.tipos[t] || lidos[t];
      comTipos = true;
    } else if (!temValor && (arg == "--data" || arg == "--tipos")) {
      throw ErroDeUso("falta o valor de " + arg);
    } else {
      throw ErroDeUso("opção desconhecida: " + arg);
    }
  }
  // Defaults apply only when no --tipos was given at all.
  if (!comTipos) {
    // What the window sends for a pending date; what its receive takes with the boxes it opens
    // with (only the employees' receivables are checked).
    if (destino == daLojaParaEcritorio) {
      opcoes.tipos = TiposDoEnvioDeUmaData();
    } else {
      opcoes.tipos[tmContasAReceberDeFuncionarios] = true;
    }
  }
  return opcoes;
}

TDateTime LerDataDaOpcao(const std::string& texto) {
  try {
    return LerDataDoOperador(texto);
  } catch (const ErroConversao&) {
    // A bad date becomes a usage error, which gives exit 2, instead of a conversion failure.
    throw ErroDeUso("data inválida: " + texto);
  }
}

namespace {

// The name a kind goes by on the command line: its display name from the kinds' catalogue (the
// box's caption for the customer traffic, which has none) in lower case, without accents, words
// joined by "-".
std::string NomeDeLinhaDeComando(const std::string& texto) {
  // Multi-byte accented letters are matched before single bytes. For example, "Conferência_Caixa"
  // becomes "conferencia-caixa".
  static const std::pair<const char*, char> kAcentos[] = {
      {"á", 'a'}, {"à", 'a'}, {"â", 'a'}, {"ã", 'a'}, {"é", 'e'}, {"ê", 'e'}, {"í", 'i'},
      {"ó", 'o'}, {"ô", 'o'}, {"õ", 'o'}, {"ú", 'u'}, {"ç", 'c'}};
  std::string r;
  for (size_t i = 0; i < texto.size();) {
    bool acento = false;
    for (const auto& [de, para] : kAcentos)
      if (texto.compare(i, std::char_traits<char>::length(de), de) == 0) {
        r += para;
        i += std::char_traits<char>::length(de);
        acento = true;
        break;
      }
    if (acento) continue;
    const char c = texto[i++];
    r += c == ' ' || c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return r;
}

int TipoPeloTexto(const std::string& item) {
  // One or two digits make a number; "07" is 7, and a number past the last kind gives -1. Anything
  // else, including an empty item, goes to name matching.
  if (!item.empty() && item.size() <= 2 && item.find_first_not_of("0123456789") == std::string::npos) {
    const int n = std::stoi(item);
    return n < kQuantidadeTiposMovimento ? n : -1;
  }
  const std::string nome = NomeDeLinhaDeComando(item);
  for (int t = 0; t < kQuantidadeTiposMovimento; ++t)
    if (NomeDoTipoNaLinhaDeComando(t) == nome) return t;
  return -1;
}

}  // namespace

std::string NomeDoTipoNaLinhaDeComando(int tipo) {
  const TTipoCatalogo& t = TipoDoCatalogo(tipo);
  // When a kind has no catalogue name, its caption is used instead.
  return NomeDeLinhaDeComando(t.nome ? t.nome : t.legenda);
}

// The list is split on commas and each item is trimmed, so "0, venda" gives "0" and "venda". The
// first bad item rejects the whole list, and duplicates just set the same flag again.
TTiposMovimento LerTiposDaOpcao(const std::string& lista) {
  TTiposMovimento tipos{};
  size_t inicio = 0;
  while (true) {
    const size_t fim = lista.find(',', inicio);
    const std::string item = Aparar(lista.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
    const int tipo = TipoPeloTexto(item);
    if (tipo < 0)
      throw ErroDeUso("tipos inválidos: " + lista + " (números de 0 a " +
                      std::to_string(kQuantidadeTiposMovimento - 1) +
                      " ou nomes, separados por vírgula; quib01 help enviar lista os tipos)");
    tipos[tipo] = true;
    if (fim == std::string::npos) return tipos;
    inicio = fim + 1;
  }
}

Operacao SubcomandoEnviar(const ArgumentosDoSubcomando& argumentos) {
  return [opcoes = LerOpcoesMovimentos(daLojaParaEcritorio, argumentos)] {
    return ComandoMovimentos(daLojaParaEcritorio, opcoes);
  };
}

Operacao SubcomandoImportarMovimentos(const ArgumentosDoSubcomando& argumentos) {
  return [opcoes = LerOpcoesMovimentos(daEscritorioParaLoja, argumentos)] {
    return ComandoMovimentos(daEscritorioParaLoja, opcoes);
  };
}

Operacao SubcomandoReceber(const ArgumentosDoSubcomando& argumentos) {
  OpcoesReceber opcoes;
  // LerOpcoesReceber reports problems as text; any non-empty text becomes a usage error.
  if (const std::string erro = LerOpcoesReceber(argumentos, opcoes); !erro.empty()) throw ErroDeUso(erro);
  return [opcoes] { return ComandoReceber(opcoes); };
}

Operacao SubcomandoAtualizar(const ArgumentosDoSubcomando& argumentos) {
  ExigirSemArgumentos(argumentos);
  return [] {
    // The update origin is read when the operation runs, after start-up, not while options are
    // read.
    const OrigemAtualizacao origem = OrigemDaInstalacao();
    return ComandoAtualizar(origem.urlManifesto, PastaDoPrograma().string(), "Quib01", origem.limiteBytes);
  };
}

bool PedeJson(const ArgumentosDoSubcomando& argumentos) {
  // Only an exact "--json" counts, anywhere in the list.
  return std::find(argumentos.begin(), argumentos.end(), "--json") != argumentos.end();
}

void ExigirSemArgumentos(const ArgumentosDoSubcomando& argumentos) {
  if (!argumentos.empty()) throw ErroDeUso("argumento inesperado: " + argumentos.front());
}

}  // namespace quib
