#pragma once
// A statement with ":Name" parameters on a connection: open a SELECT into buffered rows, execute
// once, or execute as one array of n parameter rows (all rows or none).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/firebird/conexao.h"
#include "db/firebird/dataset.h"
#include "db/firebird/bloco_execute.h"
#include "db/firebird/nomes_sql.h"

namespace quib::fb {

class Param {
 public:
  explicit Param(std::string name) : name_(std::move(name)), values_(1) {}
  const std::string& Name() const { return name_; }
  FieldKind DataType = FieldKind::Unknown;  // set by the typed setters when unknown

  int Size() const { return static_cast<int>(values_.size()); }
  void Resize(int n) { values_.assign(n < 1 ? 1 : n, Cell{}); }
  const Cell& ValueAt(int row) const { return values_.at(row); }

  void SetNull(int row) { values_.at(row) = Cell{}; }
  void SetString(int row, const std::string& v) { Set(row, v, FieldKind::String); }
  void SetInteger(int row, int64_t v) { Set(row, v, FieldKind::Integer); }
  void SetFloat(int row, double v) { Set(row, v, FieldKind::Double); }
  void SetCurrency(int row, double v) { Set(row, Moeda::DeDouble(v), FieldKind::Currency); }
  void SetDateTime(int row, TDateTime v) { Set(row, v, FieldKind::DateTime); }
  void SetDate(int row, TDateTime v) { Set(row, v, FieldKind::Date); }
  void SetBlob(int row, const std::string& bytes) { Set(row, bytes, FieldKind::Blob); }
  // A value as a field of that kind holds it (a field's Value() and Kind()).
  void SetValue(int row, const Cell& v, FieldKind kind) { Set(row, v, kind); }

  // Row 0, for single executions.
  void AsString(const std::string& v) { SetString(0, v); }
  void AsInteger(int64_t v) { SetInteger(0, v); }
  void AsFloat(double v) { SetFloat(0, v); }
  void AsDateTime(TDateTime v) { SetDateTime(0, v); }
  void Clear() { SetNull(0); }

 private:
  void Set(int row, Cell v, FieldKind kind) {
    if (DataType == FieldKind::Unknown) DataType = kind;
    values_.at(row) = ConvertCell(v, kind, DataType);
  }
  std::string name_;
  std::vector<Cell> values_;
};

class Query : public Dataset {
 public:
  explicit Query(Connection& connection, Transaction* transaction = nullptr);
  ~Query() override;
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Connection& GetConnection() { return connection_; }
  Transaction* GetTransaction() const { return transaction_; }
  void SetTransaction(Transaction* t) { transaction_ = t; }

  const std::string& SQL() const { return sql_; }
  void SetSQL(const std::string& sql);  // keeps parameter values of names that stay

  std::vector<Param>& Params() { return params_; }
  Param& ParamByName(const std::string& name);  // throws ErroDataset when absent
  Param* FindParam(const std::string& name);
  // Sizes every parameter to n rows, all null.
  void SetArraySize(int n);
  int ArraySize() const { return params_.empty() ? 0 : params_.front().Size(); }

  void Prepare();
  // Prepares the text and answers, per distinct parameter name (Params() order), the PSQL type
  // that declares it in an EXECUTE BLOCK header; empty where the type has no declaration.
  std::vector<std::string> Declaracoes();
  void Unprepare();
  bool Prepared() const;

  void Open();   // fetches every row
  void Close();  // drops the rows; the statement stays prepared
  // A SELECT read a slice at a time, for rows too large to hold all at once: the dataset holds
  // the rows up to `maxRows`, or until their values pass `maxBytes`; NextSlice replaces them with
  // the following ones. Cursor and unit of work stay open in between, until the last slice or
  // Close.
  void OpenSliced(int maxRows, size_t maxBytes);
  bool NextSlice();  // false when no row was left
  void ExecSQL() { Execute(0); }
  // n == 0: once with row 0 of the parameters; n > 0: rows offset .. offset+n-1 as one unit.
  void Execute(int n, int offset = 0);
  long RowsAffected() const { return rowsAffected_; }

  // Rows per EXECUTE BLOCK, or per execute of a batch (upper bound); 0 runs arrays row by row.
  void SetMaxBatchRows(int n) { maxBatchRows_ = n; }
  // Rows that one block of an array of this statement carries (0: the rows go one by one).
  int LinhasPorBloco();

  struct Impl;

 private:
  template <typename F>
  void Vigiar(F&& f);
  void PrepareInterno(Firebird::ITransaction* tra);
  bool PreparadoParaUsar() const;  // prepared, and its statement fit to execute again
  void OpenInterno();
  void BuscarFatia();
  void FecharCursor(bool concluir);
  void ExecuteInterno(int n, int offset);
  PedidoDeBlocos PedidoDeBlocosDoComando(std::vector<std::string>& declaracoes) const;
  bool EmLote(const PedidoDeBlocos& pedido);
  void ExecutarEmLote(Firebird::ITransaction* tra, int offset, int n);
  Connection& connection_;
  Transaction* transaction_;
  std::string sql_;
  SqlComNomes parsed_;
  std::vector<Param> params_;
  std::unique_ptr<Impl> impl_;
  long rowsAffected_ = 0;
  int maxBatchRows_ = -1;  // -1: chosen from the statement
};

}  // namespace quib::fb
