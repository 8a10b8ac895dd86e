#pragma once
// Buffered rows with typed fields and a cursor: what a query returns and what an in-memory
// table holds.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/firebird/valor.h"

namespace quib::fb {

struct FieldDef {
  std::string name;
  FieldKind kind = FieldKind::Unknown;
  int size = 0;  // characters for texts
};

// A missing field, a write outside an edit, and other misuse of a dataset.
class ErroDataset : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Dataset;

// A field of a dataset, read and written at the dataset's current row.
class Field {
 public:
  Field(Dataset& ds, int index) : ds_(&ds), index_(index) {}
  const std::string& Name() const;
  FieldKind Kind() const;
  int Size() const;
  int Index() const { return index_; }

  bool IsNull() const;
  const Cell& Value() const;
  std::string AsString() const;
  int AsInteger() const;
  int64_t AsLargeInt() const;
  double AsFloat() const;
  double AsCurrency() const;
  Moeda AsMoeda() const;
  TDateTime AsDateTime() const;

  // Writes need the dataset in append or edit state.
  void Clear();
  void SetValue(const Cell& v, FieldKind fromKind);
  void SetString(const std::string& v) { SetValue(v, FieldKind::String); }
  void SetInteger(int64_t v) { SetValue(v, FieldKind::LargeInt); }
  void SetFloat(double v) { SetValue(v, FieldKind::Double); }
  void SetCurrency(double v) { SetValue(Moeda::DeDouble(v), FieldKind::Currency); }
  void SetDateTime(TDateTime v) { SetValue(v, FieldKind::DateTime); }

 private:
  Dataset* ds_;
  int index_;
};

class Dataset {
 public:
  virtual ~Dataset() = default;

  bool Active() const { return active_; }
  int FieldCount() const { return static_cast<int>(defs_.size()); }
  const FieldDef& Def(int i) const { return defs_.at(i); }
  const std::vector<FieldDef>& Defs() const { return defs_; }
  int FindFieldIndex(const std::string& name) const;  // without regard to case; -1 when absent
  Field Fields(int i) { return Field(*this, i); }
  Field FieldByName(const std::string& name);        // throws ErroDataset when absent
  std::optional<Field> FindField(const std::string& name);

  int RecordCount() const { return static_cast<int>(rows_.size()); }
  bool IsEmpty() const { return rows_.empty(); }
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  void First();
  void Last();
  void Next();
  void Prior();
  int RecNo() const { return rows_.empty() ? 0 : cur_ + 1; }  // 1-based
  void SetRecNo(int recNo);

  // Sorts the rows by the named fields (";"-separated); empty keeps the current order.
  void SortBy(const std::string& fieldNames);

  enum class State { Browse, Insert, Edit };
  State GetState() const { return state_; }

  const Cell& CellAt(int row, int col) const { return rows_.at(row).at(col); }

 protected:
  friend class Field;
  const Cell& CurrentCell(int col) const;
  Cell& EditableCell(int col);
  void ResetRows();

  std::vector<FieldDef> defs_;
  std::vector<std::vector<Cell>> rows_;
  int cur_ = 0;
  bool eof_ = true, bof_ = true, active_ = false;
  State state_ = State::Browse;
};

// The in-memory table: fields defined by the caller or copied from another dataset.
class MemTable : public Dataset {
 public:
  void AddField(const std::string& name, FieldKind kind, int size = 0);
  void ClearFields();
  void Open() { active_ = true; First(); }
  void Close() { active_ = false; }
  void EmptyTable();

  void Append();  // a new empty row at the end, current, in insert state
  void Edit();
  void Post();
  void Cancel();
  void Delete();

  // Moves to the first row whose fields (";"-separated) equal the values; texts compare
  // without regard to case when asked. False (cursor unchanged) when none matches.
  bool Locate(const std::string& fieldNames, const std::vector<Cell>& values, bool caseInsensitive = false);

 private:
  std::vector<Cell> backup_;
};

}  // namespace quib::fb
