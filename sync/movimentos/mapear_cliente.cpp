/*
 * Maps the customer of a movement row to the target database's code, transferring the customer
 * first when the target lacks it. The lookup loops: first the run's map table, then the source
 * customer's Cpf, Cgc and active-salesman count, then a search at the target by document. When
 * that fails it imports the customer and copies its history, and the next pass checks the result.
 * Pairs added during a pass are provisional and are removed when the pass exits without confirming
 * them. The map outlives the call, so later rows of the same customer are answered from it at the
 * first step.
 */
#include "sync/movimentos/mapear_cliente.h"

#include "db/modulos.h"
#include "db/utilitarios.h"
#include "plataforma/janela.h"
#include "sync/cadastros/clie01.h"

namespace quib {

namespace {

// An empty field is written as SQL null, not as an empty quoted text.
std::string TextoOuNull(const std::string& texto) { return texto.empty() ? "null" : TextoSQLAspas(texto); }

// A pair appended by this look-up. Unless confirmed it goes again when the look-up ends: a pair
// left behind by a failed transfer would have later rows written with a code the other side
// does not hold yet.
class ParProvisorio {
 public:
  // The pair is posted at once, so the next pass of the loop can find it in the map.
  ParProvisorio(MemTable& mapa, std::string loja, std::string escritorio)
      : mapa_(mapa), loja_(std::move(loja)), escritorio_(std::move(escritorio)) {
    mapa_.Append();
    mapa_.FieldByName("CodClieLoja").SetString(loja_);
    mapa_.FieldByName("CodClieEscritorio").SetString(escritorio_);
    mapa_.Post();
  }
  ~ParProvisorio() {
    // Only a pair found by both codes is deleted. If Locate finds nothing, the map is left as it
    // is.
    if (!confirmado_ && mapa_.Locate("CodClieLoja;CodClieEscritorio", {fb::Cell(loja_), fb::Cell(escritorio_)}))
      mapa_.Delete();
  }
  ParProvisorio(const ParProvisorio&) = delete;
  ParProvisorio& operator=(const ParProvisorio&) = delete;
  // Sets the flag only: the row was already posted by the constructor.
  void Confirmar() { confirmado_ = true; }

 private:
  MemTable& mapa_;
  std::string loja_, escritorio_;
  bool confirmado_ = false;
};

}  // namespace

std::string TextoClienteOrigem(const std::string& pCodClie) {
  // Vendedor counts active salesmen whose cpfvend equals the customer's Cpf. "0" means there is
  // none.
  return "select c.Cgc, c.Cpf,\r\n       (select count(v.Vendedor) from vend01 v where (v.Situacao='A') and "
         "(v.cpfvend=c.cpf)) as Vendedor\r\nfrom Clie01 c where (c.CodClie=" +
         TextoSQLAspas(pCodClie) + ")";
}

std::string TextoBuscaClienteDestino(const std::string& pCpf, const std::string& pCgc) {
  std::string sql = "select c.CodClie from Clie01 c\r\n";
  // Blanks only decide whether a document is there: the customer transfer writes it as read.
  if (!Aparar(pCpf).empty()) return sql + "where (c.Cpf=:Documento)";
  if (!Aparar(pCgc).empty()) return sql + "where (c.Cgc=:Documento)";
  // With neither document, the statement has no :Documento parameter and selects no rows.
  return sql + "where (1<>1)";
}

std::string DocumentoDaBusca(const std::string& pCpf, const std::string& pCgc) {
  // Same order as TextoBuscaClienteDestino, so the value matches the column the parameter compares
  // with. The value is returned untrimmed.
  if (!Aparar(pCpf).empty()) return pCpf;
  if (!Aparar(pCgc).empty()) return pCgc;
  return "";
}

std::string TextoHistoricoClie01(const std::string& pCodOrigem, bool pExistia) {
  // When the customer already existed at the target, rows with Operacao 'I' are skipped. Only rows
  // dated within 60 days before today are read.
  return std::string(
             "select End_Mac, Versao, Data, Cod_Usr, Operacao, Nome_Tabela, Nome_ChaveAndValue, Nome_Campo, "
             "Valor_Anterior, Valor_Novo\r\nfrom ad_geral_texto ag\r\nwhere (ag.Nome_tabela='CLIE01')\r\n") +
         (pExistia ? "  and (ag.Operacao<>'I')" : "") + "\r\n" + "  and (ag.Nome_ChaveAndValue=" +
         ChaveHistoricoClie01(pCodOrigem) + ")" + "  and (ag.data>=" + DataSQLAspas(Hoje() - 60) + ")";
}

std::string TextoGravarHistoricoClie01(Dataset& pLinha, const std::string& pCodDestino) {
  auto texto = [&](const char* campo) { return CampoComoTexto(pLinha, campo); };
  // Matching on all ten columns makes a second copy of the same history row an update rather than
  // a duplicate. Only the key is changed, to the target code.
  return "update or insert into ad_geral_texto (End_Mac, Versao, Data, Cod_Usr, Operacao, Nome_Tabela, "
         "Nome_ChaveAndValue, Nome_Campo, Valor_Anterior, Valor_Novo)\r\n                              values (" +
         TextoSQLAspas(texto("End_Mac")) + ", " + TextoSQLAspas(texto("Versao")) + ", " +
         DataHoraSQLAspas(pLinha.FieldByName("Data").AsDateTime()) + ", " +
         NumeroSQL(CampoComoInteiro(pLinha, "Cod_Usr")) + ", " + TextoSQLAspas(texto("Operacao")) + ", " +
         TextoSQLAspas(texto("Nome_Tabela")) + ", " + ChaveHistoricoClie01(pCodDestino) + ", " +
         TextoOuNull(texto("Nome_Campo")) + ", " + TextoOuNull(texto("Valor_Anterior")) + ", " +
         TextoOuNull(texto("Valor_Novo")) + ")" + "\r\n" +
         "                            matching (end_mac, versao, data, cod_usr, operacao, nome_tabela, "
         "nome_chaveandvalue, nome_campo, valor_anterior, valor_novo)";
}

bool CopiarHistoricoClie01(TExecucaoTipo& e, const std::string& pCodOrigem, const std::string& pCodDestino,
                           bool pExistia) {
  // A receive copies no history and counts as success.
  if (e.destino != daLojaParaEcritorio) return true;
  Query& origem = *e.conjunto.QryOrigem3;
  switch (AbrirSelecao(origem, TextoHistoricoClie01(pCodOrigem, pExistia), true)) {
    case TResultadoSelecao::Falhou: return false;
    case TResultadoSelecao::Vazia: return true;
    case TResultadoSelecao::ComLinhas: break;
  }
  // The transaction is separate from the movement's. Nothing is committed unless every row is
  // written.
  auto transacao = CriarTransacao(e.conjunto.destino);
  auto destino = CriarQuery(e.conjunto.destino, transacao.get());
  IniciarTransacao(*transacao);
  for (origem.First(); !origem.Eof(); origem.Next())
    if (!ExecutarSQL(*destino, TextoGravarHistoricoClie01(origem, pCodDestino))) return false;  // rolled back
  transacao->Commit();
  return true;
}

bool LocalizarClienteDestino(TExecucaoTipo& e, const std::string& pCodOrigem, std::string& pCodDestino) {
  TDmMaster& master = DmMaster();
  MemTable& mapa = *master.cdsClie01LojaToEscritorio;
  AbrirTabelaVirtual(mapa, false);
  const bool enviando = e.destino == daLojaParaEcritorio;
  Query& origem = *e.conjunto.QryOrigem3;
  bool transferido = false;

  // After a transfer the loop starts over. If the customer is found, its pair is confirmed and the
  // next pass returns it from the map; if it is still missing, the loop ends with false.
  for (;;) {
    std::string doMapa;
    if (master.cdsClie01LojaToEscritorio_Locate(e.destino, pCodOrigem, doMapa)) {
      // A receive has made the office's code the store's code too.
      pCodDestino = enviando ? doMapa : pCodOrigem;
      return true;
    }

    if (AbrirSelecao(origem, TextoClienteOrigem(pCodOrigem), false) == TResultadoSelecao::Falhou) return false;
    const std::string cpf = CampoComoTexto(origem, "Cpf"), cgc = CampoComoTexto(origem, "Cgc");
    const std::string vendedor = origem.IsEmpty() ? "" : CampoComoTexto(origem, "Vendedor");
    origem.Close();
    // For example, on a receive a customer whose Cpf belongs to no active salesman maps to the
    // generic customer. On a send the salesman count is not considered.
    if ((!enviando && vendedor == "0") || (Aparar(cpf).empty() && Aparar(cgc).empty())) {
      pCodDestino = kClienteGenerico;
      return true;
    }

    // Prepared once for the run: every new customer of the run is looked for the same way.
    Query* busca = &PreparadaNoDestino(e.conjunto, TextoBuscaClienteDestino(cpf, cgc));
    // The parameter exists only when a Cpf or Cgc was chosen.
    if (fb::Param* documento = busca->FindParam("Documento")) documento->AsString(DocumentoDaBusca(cpf, cgc));
    const TResultadoSelecao achou = AbrirSelecao(*busca, busca->SQL(), false);
    if (achou == TResultadoSelecao::Falhou) return false;  // not "missing": that would transfer it again
    const bool encontrado = achou == TResultadoSelecao::ComLinhas;
    if (!encontrado && transferido) {
      JanelaAtual().AddLog("Cliente " + pCodOrigem + " não encontrado no destino depois de transferido", false);
      return false;
    }
    std::unique_ptr<ParProvisorio> par;
    if (encontrado) {
      // The map's columns are store code and office code, so the source code goes first on a send
      // and second on a receive.
      const std::string alvo = EscolherClienteCorrespondente(*busca, pCodOrigem);
      par = enviando ? std::make_unique<ParProvisorio>(mapa, pCodOrigem, alvo)
                     : std::make_unique<ParProvisorio>(mapa, alvo, pCodOrigem);
    }
    busca->Close();
    // Found after this call's own transfer: the pair is all that was missing, not a second transfer.
    if (par && transferido) {
      par->Confirmar();
      continue;
    }

    // ImportarClie01 may change the code it is given, and the history is written under the code it
    // leaves.
    std::string codigo = pCodOrigem;
    if (!ImportarClie01(e.destino, codigo)) return false;
    // Passing encontrado as pExistia keeps the creation rows out when the target already had this
    // customer.
    if (!CopiarHistoricoClie01(e, pCodOrigem, codigo, encontrado)) return false;
    // Without a pair (customer not found before the import), the next pass searches again and
    // records the pair then.
    if (par) par->Confirmar();
    transferido = true;
  }
}

bool MapearClienteMovimento(TExecucaoTipo& e, std::string& pCodClie) {
  // Other kinds keep their code and succeed.
  if (e.tipo != tmVenda && e.tipo != tmDevolucaoDeCliente && e.tipo != tmContasAReceber) return true;
  std::string destino;
  if (!LocalizarClienteDestino(e, pCodClie, destino)) return false;
  // pCodClie changes only when the lookup succeeded.
  pCodClie = destino;
  return true;
}

}  // namespace quib
