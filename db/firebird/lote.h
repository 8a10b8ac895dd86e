#pragma once
// Arrays of parameter rows through the batch interface of Firebird 4 and later (IBatch): every
// row goes as one message of a batch, sent and run with one call, so the server takes in the
// parameters once per batch instead of once per EXECUTE BLOCK. Only for db/firebird sources.
//
// Built against headers without the interface (Debian's Firebird 3), or run with a client
// library or a server without it, arrays go as EXECUTE BLOCK (bloco_execute.h).
#include <firebird/Interface.h>

#include <functional>

#include "db/firebird/conexao.h"
#include "db/firebird/referencia.h"

namespace quib::fb::lote {

// Whether the connection's arrays go as batches: the connection allows them, this build has the
// interface, the client library is 4.0 or later and the wire protocol agreed with the server is
// 16 or later. Asked once per connect (one info call), then kept on the connection.
bool Oferecido(Connection& con);

// Rows that one execute of a batch carries, for messages of `bytesPorLinha`: the batch's buffer
// holds them (messages are aligned), and at most `maxLinhas` when that is above 0.
int LinhasPorExecucao(unsigned bytesPorLinha, int maxLinhas);

#ifdef FIREBIRD_IBATCH_VERSION
// One statement's batch, kept with its prepared statement and used for every array of it.
class Lote {
 public:
  Lote(Firebird::ThrowStatusWrapper* st, Firebird::IStatement* stmt, Firebird::IMessageMetadata* entrada);
  // Adds `linhas` messages, each filled by preencher(row, buffer), runs them in `tra` and answers
  // the records they changed. A row the server refuses stops the batch there and throws that
  // row's error; the rows before it stay written in `tra` (the caller keeps all or nothing).
  long Executar(Firebird::ThrowStatusWrapper* st, Firebird::ITransaction* tra, int linhas, unsigned tamanho,
                const std::function<void(int, unsigned char*)>& preencher);

 private:
  Ref<Firebird::IBatch> lote_;
};
#endif

}  // namespace quib::fb::lote
