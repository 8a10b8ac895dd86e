#pragma once
// The master tables a receive can be asked for, one entry each: its name on the command line,
// its receive option, its box on the receive page with the box's caption, where the box rests
// after a receive, and the start-of-day load that takes it. The import steps that an option
// runs are in passos_recebimento.cpp.
#include <vector>

#include "plataforma/controles.h"
#include "sync/cadastros/receber_cadastros.h"

namespace quib {

// What the box shows once a receive ends, however it ended.
enum class TRepouso { Desmarcada, Marcada, Mantida };

// The part of "Carga do inicio do dia" that takes the table: people of the last 15 days or the
// catalogue of the last 5.
enum class TCargaInicioDoDia { Nenhuma, Pessoas, Catalogo };

struct TCadastroReceber {
  const char* nome;  // in "quib01 receber --cadastros", without case
  bool TOpcoesRecebimento::*opcao;
  Caixa Controles::*caixa;
  const char* nomeCaixa;  // the box's object name
  const char* legenda;    // the box's caption
  bool visivel;           // the product grid box exists but is never shown
  TRepouso repouso;
  TCargaInicioDoDia inicioDoDia;
};

// In the order of the receive page (column by column) and of the command line's list.
const std::vector<TCadastroReceber>& CadastrosReceber();

// The options the boxes ask for (the date and the only-recent flag are not theirs).
void OpcoesDasCaixas(const Controles& c, TOpcoesRecebimento& o);
// Every table ("Carga total"), or the tables of one part of the start-of-day load.
void TodosOsCadastros(TOpcoesRecebimento& o);
void CadastrosDoInicioDoDia(TCargaInicioDoDia parte, TOpcoesRecebimento& o);
// The boxes as a receive leaves them.
void CaixasEmRepouso(Controles& c);

}  // namespace quib
