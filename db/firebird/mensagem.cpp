/*
 * Converts between Cell values and the raw message buffers of the Firebird OO API. Descrever
 * copies one column's type, scale, length, character set and buffer offsets from IMessageMetadata
 * into a Coluna. DefinicaoDoCampo and Declaracao turn a Coluna into a FieldDef or an SQL type
 * text. Escrever fills a parameter's slot and its null indicator, and Ler decodes a result slot
 * back into a Cell. Only blob columns use the attachment and transaction: the message carries just
 * the blob id, and the contents go through separate blob calls.
 */
#include "db/firebird/mensagem.h"

#include <cmath>
#include <cstring>

namespace quib::fb::mensagem {

using namespace Firebird;

namespace {

// Days between 17.11.1858 (Firebird's day zero) and 30.12.1899 (ours).
constexpr int kDiferencaDias = 15018;
// 864,000,000 fractions per day, which fits in 32 bits.
constexpr uint32_t kFracoesPorDiaInteiro = 86400u * 10000u;  // ISC_TIME counts 1/10,000 s
constexpr double kFracoesPorDia = kFracoesPorDiaInteiro;
// The server's own text for a value that does not fit its column.
constexpr const char* kEstouro = "arithmetic exception, numeric overflow, or string truncation";

// Turns metadata byte lengths into character counts: a UTF8 column of 40 bytes holds 10
// characters.
unsigned BytesPorCaractere(unsigned cs) {
  switch (cs) {
    case 3: return 3;  // UNICODE_FSS
    case 4: return 4;  // UTF8
    default: return 1;
  }
}

// Any other id gives nullptr, and Declaracao then answers nullopt.
const char* NomeCharSet(unsigned cs) {
  switch (cs) {
    case 0: return "NONE";
    case 1: return "OCTETS";
    case 2: return "ASCII";
    case 3: return "UNICODE_FSS";
    case 4: return "UTF8";
    case 51: return "WIN1250";
    case 52: return "WIN1251";
    case 53: return "WIN1252";
    case 21: return "ISO8859_1";
    default: return nullptr;
  }
}

// Thrown with no status code, so ErroBanco::Tipo classifies it as Outro.
[[noreturn]] void Truncado() {
  throw ErroBanco(std::string(kEstouro) + "\n-string right truncation");
}

// A count of zero or less gives 1.
int64_t Potencia10(int n) {
  int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// The value as an integer scaled by 10^-escala (escala <= 0).
int64_t Escalado(const Cell& v, FieldKind tipo, int escala) {
  if (escala == 0 && std::holds_alternative<int64_t>(v)) return std::get<int64_t>(v);
  // Moeda keeps 4 decimals, so its dezMilesimos are divided or multiplied by 10^|4 + escala|. At
  // scale -2, 12.3456 (123456) becomes llround(1234.56) = 1235. At scale -6, it becomes 123456 *
  // 100.
  if (auto m = std::get_if<Moeda>(&v)) {
    int diferenca = 4 + escala;  // Moeda holds 4 decimals
    if (diferenca >= 0) return static_cast<int64_t>(std::llround(static_cast<double>(m->dezMilesimos) / Potencia10(diferenca)));
    return m->dezMilesimos * Potencia10(-diferenca);
  }
  // Any other value goes through a double: 3.75 at scale -1 is llround(37.5) = 38.
  double d = CellAsDouble(v, tipo);
  return static_cast<int64_t>(std::llround(d * static_cast<double>(Potencia10(-escala))));
}

// Writes at most 32768 bytes per putSegment. The blob is closed before its id is returned, so the
// id can go into a message.
ISC_QUAD CriarBlob(ThrowStatusWrapper* st, IAttachment* att, ITransaction* tra, const std::string& bytes,
                   bool texto, unsigned charSetAlvo) {
  ISC_QUAD id{};
  // Text blobs are created as UTF-8 text so the server converts them to the column's set.
  unsigned char bpb[] = {isc_bpb_version1, isc_bpb_target_type, 1, 1, isc_bpb_target_interp, 1, 4};
  (void)charSetAlvo;
  // A binary blob is created without parameters, so its bytes are stored as given.
  Ref<IBlob> blob(texto ? att->createBlob(st, tra, &id, sizeof bpb, bpb) : att->createBlob(st, tra, &id, 0, nullptr));
  for (size_t pos = 0; pos < bytes.size();) {
    unsigned n = static_cast<unsigned>(std::min<size_t>(bytes.size() - pos, 32768));
    blob->putSegment(st, n, bytes.data() + pos);
    pos += n;
  }
  blob->close(st);
  blob.Soltar();
  return id;
}

// RESULT_SEGMENT means the buffer filled with part of a longer segment, so reading goes on. Any
// other result besides RESULT_OK ends the loop.
std::string LerBlob(ThrowStatusWrapper* st, IAttachment* att, ITransaction* tra, ISC_QUAD id) {
  Ref<IBlob> blob(att->openBlob(st, tra, &id, 0, nullptr));
  std::string r;
  char buf[32768];
  for (;;) {
    unsigned lidos = 0;
    int rc = blob->getSegment(st, sizeof buf, buf, &lidos);
    if (rc != IStatus::RESULT_OK && rc != IStatus::RESULT_SEGMENT) break;
    r.append(buf, lidos);
  }
  blob->close(st);
  blob.Soltar();
  return r;
}

}  // namespace

Coluna Descrever(ThrowStatusWrapper* st, IMessageMetadata* meta, unsigned i) {
  Coluna c;
  // Clearing the low bit drops Firebird's nullable flag, so a nullable VARCHAR compares equal to
  // SQL_VARYING in the switches below.
  c.tipo = meta->getType(st, i) & ~1u;
  c.subTipo = meta->getSubType(st, i);
  c.escala = meta->getScale(st, i);
  c.tamanho = meta->getLength(st, i);
  c.charSet = meta->getCharSet(st, i);
  c.offset = meta->getOffset(st, i);
  c.nullOffset = meta->getNullOffset(st, i);
  const char* alias = meta->getAlias(st, i);
  // A non-empty alias wins over the field name, so a column renamed with AS keeps its label.
  c.nome = alias && *alias ? alias : meta->getField(st, i);
  return c;
}

// Any integer width with a negative scale becomes Currency; text sizes are given in characters.
FieldDef DefinicaoDoCampo(const Coluna& c) {
  FieldDef d;
  d.name = c.nome;
  switch (c.tipo) {
    case SQL_TEXT:
    case SQL_VARYING:
      d.kind = FieldKind::String;
      d.size = static_cast<int>(c.tamanho / BytesPorCaractere(c.charSet));
      break;
    case SQL_SHORT: d.kind = c.escala < 0 ? FieldKind::Currency : FieldKind::SmallInt; break;
    case SQL_LONG: d.kind = c.escala < 0 ? FieldKind::Currency : FieldKind::Integer; break;
    case SQL_INT64: d.kind = c.escala < 0 ? FieldKind::Currency : FieldKind::LargeInt; break;
    case SQL_FLOAT: d.kind = FieldKind::Float; break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: d.kind = FieldKind::Double; break;
    case SQL_TYPE_DATE: d.kind = FieldKind::Date; break;
    case SQL_TYPE_TIME: d.kind = FieldKind::Time; break;
    case SQL_TIMESTAMP: d.kind = FieldKind::DateTime; break;
    case SQL_BLOB: d.kind = c.subTipo == 1 ? FieldKind::Memo : FieldKind::Blob; break;
    case SQL_BOOLEAN: d.kind = FieldKind::Boolean; break;
    default: d.kind = FieldKind::Unknown; break;
  }
  return d;
}

// Precision follows the storage width: SQL_INT64 at scale -2 gives "NUMERIC(18,2)". Text and text
// blobs in a character set that NomeCharSet does not name give nullopt.
std::optional<std::string> Declaracao(const Coluna& c) {
  auto comEscala = [&](const char* inteiro, int precisao) -> std::string {
    if (c.escala == 0) return inteiro;
    return "NUMERIC(" + std::to_string(precisao) + "," + std::to_string(-c.escala) + ")";
  };
  switch (c.tipo) {
    case SQL_TEXT:
    case SQL_VARYING: {
      const char* cs = NomeCharSet(c.charSet);
      if (!cs) return std::nullopt;
      // A zero length is declared as 1.
      unsigned n = c.tamanho / BytesPorCaractere(c.charSet);
      return std::string(c.tipo == SQL_TEXT ? "CHAR(" : "VARCHAR(") + std::to_string(n ? n : 1) +
             ") CHARACTER SET " + cs;
    }
    case SQL_SHORT: return comEscala("SMALLINT", 4);
    case SQL_LONG: return comEscala("INTEGER", 9);
    case SQL_INT64: return comEscala("BIGINT", 18);
    case SQL_FLOAT: return "FLOAT";
    case SQL_DOUBLE: return "DOUBLE PRECISION";
    case SQL_TYPE_DATE: return "DATE";
    case SQL_TYPE_TIME: return "TIME";
    case SQL_TIMESTAMP: return "TIMESTAMP";
    case SQL_BOOLEAN: return "BOOLEAN";
    case SQL_BLOB: {
      if (c.subTipo != 1) return "BLOB SUB_TYPE " + std::to_string(c.subTipo);
      const char* cs = NomeCharSet(c.charSet);
      if (!cs) return std::nullopt;
      return std::string("BLOB SUB_TYPE TEXT CHARACTER SET ") + cs;
    }
    default: return std::nullopt;
  }
}

// CHAR blank-padded, VARCHAR with its length.
void EscreverTexto(const Coluna& c, unsigned char* p, const Cell& valor, FieldKind tipoValor) {
  std::string s = CellAsString(valor, tipoValor);
  // The check counts bytes against the column's byte length.
  if (s.size() > c.tamanho) Truncado();
  if (c.tipo == SQL_TEXT) {
    // CHAR is filled with spaces to its full length before the text is copied in.
    std::memset(p, ' ', c.tamanho);
    std::memcpy(p, s.data(), s.size());
    return;
  }
  // VARCHAR takes a 2-byte length in host order, then the bytes.
  uint16_t n = static_cast<uint16_t>(s.size());
  std::memcpy(p, &n, 2);
  std::memcpy(p + 2, s.data(), s.size());
}

// SMALLINT, INTEGER, BIGINT and the NUMERIC/DECIMAL stored in them, scaled to the column.
void EscreverInteiro(const Coluna& c, unsigned char* p, const Cell& valor, FieldKind tipoValor) {
  int64_t v = Escalado(valor, tipoValor, c.escala);
  // The range is checked before narrowing: 40000 into a SMALLINT throws kEstouro instead of
  // wrapping.
  if (c.tipo == SQL_SHORT) {
    if (v < INT16_MIN || v > INT16_MAX) throw ErroBanco(kEstouro);
    int16_t x = static_cast<int16_t>(v);
    std::memcpy(p, &x, 2);
  } else if (c.tipo == SQL_LONG) {
    if (v < INT32_MIN || v > INT32_MAX) throw ErroBanco(kEstouro);
    int32_t x = static_cast<int32_t>(v);
    std::memcpy(p, &x, 4);
  } else {
    std::memcpy(p, &v, 8);
  }
}

void EscreverDataHora(const Coluna& c, unsigned char* p, const Cell& valor, FieldKind tipoValor) {
  // The value counts days from 30.12.1899. DATE keeps the floor, shifted to Firebird's day zero.
  // TIME keeps the fraction: 0.5 gives 432,000,000. The modulo wraps a round-up to midnight back
  // to 0.
  double v = CellAsDateTime(valor, tipoValor);
  if (c.tipo == SQL_TYPE_DATE) {
    ISC_DATE d = static_cast<ISC_DATE>(std::floor(v)) + kDiferencaDias;
    std::memcpy(p, &d, 4);
  } else if (c.tipo == SQL_TYPE_TIME) {
    ISC_TIME t = static_cast<ISC_TIME>(std::llround((v - std::floor(v)) * kFracoesPorDia)) % kFracoesPorDiaInteiro;
    std::memcpy(p, &t, 4);
  } else {
    double dia = std::floor(v);
    long long fr = std::llround((v - dia) * kFracoesPorDia);
    if (fr >= kFracoesPorDiaInteiro) {  // rounding reached midnight
      fr = 0;
      dia += 1;
    }
    ISC_TIMESTAMP ts{static_cast<ISC_DATE>(dia) + kDiferencaDias, static_cast<ISC_TIME>(fr)};
    std::memcpy(p, &ts, sizeof ts);
  }
}

void Escrever(ThrowStatusWrapper* st, const Coluna& c, unsigned char* buf, const Cell& valor, FieldKind tipoValor,
              IAttachment* att, ITransaction* tra) {
  // An indicator of -1 marks NULL, and then the data slot is left as it was. The buffer must
  // follow the metadata that the Coluna came from.
  short* nulo = reinterpret_cast<short*>(buf + c.nullOffset);
  if (IsNull(valor)) {
    *nulo = -1;
    return;
  }
  *nulo = 0;
  unsigned char* p = buf + c.offset;
  switch (c.tipo) {
    case SQL_TEXT:
    case SQL_VARYING: EscreverTexto(c, p, valor, tipoValor); break;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: EscreverInteiro(c, p, valor, tipoValor); break;
    case SQL_FLOAT: {
      float x = static_cast<float>(CellAsDouble(valor, tipoValor));
      std::memcpy(p, &x, 4);
      break;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
      double x = CellAsDouble(valor, tipoValor);
      std::memcpy(p, &x, 8);
      break;
    }
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP: EscreverDataHora(c, p, valor, tipoValor); break;
    case SQL_BOOLEAN: {
      unsigned char b = CellAsInt64(valor, tipoValor) != 0;
      std::memcpy(p, &b, 1);
      break;
    }
    case SQL_BLOB: {
      // Only a text-subtype column with a value not of kind Blob is created as text; a Blob-kind
      // value goes in as raw bytes even into a text column.
      bool texto = c.subTipo == 1 && tipoValor != FieldKind::Blob;
      ISC_QUAD id = CriarBlob(st, att, tra, CellAsString(valor, tipoValor), texto, c.charSet);
      std::memcpy(p, &id, sizeof id);
      break;
    }
    default:
      throw ErroBanco("Tipo de parâmetro não suportado (" + std::to_string(c.tipo) + ") em " + c.nome);
  }
}

// SMALLINT, INTEGER, BIGINT; a scaled one (NUMERIC/DECIMAL) as Moeda, four decimal places.
Cell LerInteiro(const Coluna& c, const unsigned char* p) {
  int64_t v = 0;
  if (c.tipo == SQL_SHORT) {
    int16_t x;
    std::memcpy(&x, p, 2);
    v = x;
  } else if (c.tipo == SQL_LONG) {
    int32_t x;
    std::memcpy(&x, p, 4);
    v = x;
  } else {
    std::memcpy(&v, p, 8);
  }
  // A scaled value becomes a four-decimal Moeda. At scale -2, 1234 becomes 123400 (12.34). At
  // scale -6, 1234567 becomes llround(12345.67) = 12346.
  if (c.escala == 0) return v;
  int diferenca = 4 + c.escala;
  if (diferenca >= 0) return Moeda{v * Potencia10(diferenca)};
  return Moeda{static_cast<int64_t>(std::llround(static_cast<double>(v) / Potencia10(-diferenca)))};
}

Cell LerDataHora(const Coluna& c, const unsigned char* p) {
  if (c.tipo == SQL_TYPE_DATE) {
    ISC_DATE d;
    std::memcpy(&d, p, 4);
    // The reverse of EscreverDataHora: a DATE shifts back to our day zero, and a TIME becomes a
    // fraction of a day.
    return static_cast<double>(static_cast<int64_t>(d) - kDiferencaDias);
  }
  if (c.tipo == SQL_TYPE_TIME) {
    ISC_TIME t;
    std::memcpy(&t, p, 4);
    return t / kFracoesPorDia;
  }
  ISC_TIMESTAMP ts;
  std::memcpy(&ts, p, sizeof ts);
  return static_cast<double>(static_cast<int64_t>(ts.timestamp_date) - kDiferencaDias) +
         ts.timestamp_time / kFracoesPorDia;
}

Cell Ler(ThrowStatusWrapper* st, const Coluna& c, const unsigned char* buf, IAttachment* att, ITransaction* tra) {
  // Any non-zero indicator reads as null.
  if (*reinterpret_cast<const short*>(buf + c.nullOffset)) return Cell{};
  const unsigned char* p = buf + c.offset;
  switch (c.tipo) {
    case SQL_TEXT: {
      std::string s(reinterpret_cast<const char*>(p), c.tamanho);
      // Character set 1 (OCTETS) keeps trailing spaces, since they are data bytes.
      if (c.charSet != 1) {  // fixed-width text comes blank-padded
        size_t fim = s.find_last_not_of(' ');
        s.erase(fim == std::string::npos ? 0 : fim + 1);
      }
      return s;
    }
    case SQL_VARYING: {
      uint16_t n;
      std::memcpy(&n, p, 2);
      return std::string(reinterpret_cast<const char*>(p + 2), n);
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: return LerInteiro(c, p);
    case SQL_FLOAT: {
      float x;
      std::memcpy(&x, p, 4);
      return static_cast<double>(x);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
      double x;
      std::memcpy(&x, p, 8);
      return x;
    }
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP: return LerDataHora(c, p);
    // Booleans come back as 0 or 1 in an int64.
    case SQL_BOOLEAN: return static_cast<int64_t>(*p != 0);
    case SQL_BLOB: {
      ISC_QUAD id;
      std::memcpy(&id, p, sizeof id);
      return LerBlob(st, att, tra, id);
    }
    default:
      // An unhandled type reads as a null Cell instead of throwing, unlike Escrever.
      return Cell{};
  }
}

}  // namespace quib::fb::mensagem
