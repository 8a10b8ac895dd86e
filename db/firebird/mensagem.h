#pragma once
// Moving values between cells and Firebird message buffers (only for db/firebird sources).
#include <optional>
#include <string>

#include "db/firebird/cliente.h"
#include "db/firebird/dataset.h"

namespace quib::fb::mensagem {

struct Coluna {
  unsigned tipo = 0;  // SQL_* without the nullable bit
  int subTipo = 0, escala = 0;
  unsigned tamanho = 0, charSet = 0, offset = 0, nullOffset = 0;
  std::string nome;
};

Coluna Descrever(Firebird::ThrowStatusWrapper* st, Firebird::IMessageMetadata* meta, unsigned i);

// The dataset field a column becomes (kind and size in characters).
FieldDef DefinicaoDoCampo(const Coluna& c);

// The column's type as a PSQL declaration ("VARCHAR(20) CHARACTER SET UTF8", "NUMERIC(18,2)"),
// or nothing when it cannot be declared.
std::optional<std::string> Declaracao(const Coluna& c);

// Writes the value (null or not) into its slot; blobs are created in the transaction.
void Escrever(Firebird::ThrowStatusWrapper* st, const Coluna& c, unsigned char* buf, const Cell& valor,
              FieldKind tipoValor, Firebird::IAttachment* att, Firebird::ITransaction* tra);

// Reads the slot; blobs are read whole.
Cell Ler(Firebird::ThrowStatusWrapper* st, const Coluna& c, const unsigned char* buf,
         Firebird::IAttachment* att, Firebird::ITransaction* tra);

}  // namespace quib::fb::mensagem
