#include "db/firebird/lote.h"

#include <algorithm>
#include <vector>

#include "db/firebird/cliente.h"

namespace quib::fb::lote {

using namespace Firebird;

namespace {

// The batch's buffer on both sides; a larger array goes in several executes of the same batch.
constexpr unsigned kBytesDoLote = 16u * 1024 * 1024;

#ifdef FIREBIRD_IBATCH_VERSION
// The wire protocol the client agreed with the server (batches need 16: Firebird 4 and later);
// 0 when the attachment does not say.
int ProtocoloDoAnexo(Connection& con) {
  const unsigned char pedido[] = {fb_info_protocol_version, isc_info_end};
  unsigned char resposta[32] = {};
  cliente::Chamar([&](ThrowStatusWrapper* st) {
    con.Attachment()->getInfo(st, sizeof pedido, pedido, sizeof resposta, resposta);
  });
  if (resposta[0] != fb_info_protocol_version) return 0;
  const short tamanho = static_cast<short>(isc_portable_integer(resposta + 1, 2));
  if (tamanho <= 0 || tamanho > 8) return 0;
  return static_cast<int>(isc_portable_integer(resposta + 3, tamanho));
}
#endif

}  // namespace

bool Oferecido(Connection& con) {
#ifdef FIREBIRD_IBATCH_VERSION
  if (!con.PermitirLotes) return false;
  if (const auto& decidido = con.LotesDecididos()) return *decidido;
  const bool lotes = VersaoDoCliente() >= 40 && ProtocoloDoAnexo(con) >= 16;
  con.DecidirLotes(lotes);
  return lotes;
#else
  (void)con;
  return false;
#endif
}

int LinhasPorExecucao(unsigned bytesPorLinha, int maxLinhas) {
  // Each message is aligned to 8 bytes in the buffer; a quarter stays for the batch's own data.
  const unsigned porLinha = (std::max(bytesPorLinha, 1u) + 7u) / 8u * 8u;
  int linhas = static_cast<int>(kBytesDoLote / 4u * 3u / porLinha);
  if (maxLinhas > 0) linhas = std::min(linhas, maxLinhas);
  return std::max(linhas, 1);
}

#ifdef FIREBIRD_IBATCH_VERSION

Lote::Lote(ThrowStatusWrapper* st, IStatement* stmt, IMessageMetadata* entrada) {
  Descartavel<IXpbBuilder> par(cliente::Util()->getXpbBuilder(st, IXpbBuilder::BATCH, nullptr, 0));
  par->insertInt(st, IBatch::TAG_RECORD_COUNTS, 1);
  par->insertInt(st, IBatch::TAG_BUFFER_BYTES_SIZE, static_cast<int>(kBytesDoLote));
  lote_.Reset(stmt->createBatch(st, entrada, par->getBufferLength(st), par->getBuffer(st)));
}

long Lote::Executar(ThrowStatusWrapper* st, ITransaction* tra, int linhas, unsigned tamanho,
                    const std::function<void(int, unsigned char*)>& preencher) {
  std::vector<unsigned char> mensagem(tamanho);
  try {
    for (int r = 0; r < linhas; ++r) {
      std::fill(mensagem.begin(), mensagem.end(), 0);
      preencher(r, mensagem.data());
      lote_->add(st, 1, mensagem.data());
    }
  } catch (...) {
    // Messages already added would run with the next execute: they go now.
    try {
      lote_->cancel(st);
    } catch (const FbException&) {
    }
    throw;
  }
  Descartavel<IBatchCompletionState> estado(lote_->execute(st, tra));
  const unsigned erro = estado->findError(st, 0);
  if (erro != IBatchCompletionState::NO_MORE_ERRORS) {
    Descartavel<IStatus> status(cliente::Master()->getStatus());
    estado->getStatus(st, status.get(), erro);
    throw FbException(status.get());
  }
  long registros = 0;
  const unsigned executadas = estado->getSize(st);
  for (unsigned i = 0; i < executadas; ++i) registros += std::max(0, estado->getState(st, i));
  return registros;
}

#endif

}  // namespace quib::fb::lote
