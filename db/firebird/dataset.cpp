/*
 * Implements the buffered dataset: rows are vectors of Cell in the order of defs_, and a cursor
 * made of cur_, eof_ and bof_ moves over them. A Field holds only its dataset and a column index,
 * so each read goes through CurrentCell at the cursor's row as it stands at call time, and each
 * write goes through EditableCell, which demands an Insert or Edit state. MemTable adds editing:
 * Append and Edit enter those states and Post returns to Browse. Cancel undoes an insert by
 * erasing the row, or an edit by restoring the row copied at Edit.
 */
#include "db/firebird/dataset.h"

#include <algorithm>
#include <sstream>

#include "plataforma/texto.h"

namespace quib::fb {
namespace {

// Splits on ';', trims each piece with Aparar and drops empty ones, so "a; ;b;" gives {"a", "b"}.
std::vector<std::string> SplitNames(const std::string& names) {
  std::vector<std::string> out;
  std::stringstream ss(names);
  std::string item;
  while (std::getline(ss, item, ';')) {
    item = Aparar(item);
    if (!item.empty()) out.push_back(item);
  }
  return out;
}

// Three-way comparison for SortBy. A null sorts before any value and two nulls are equal. Two
// string cells compare bytewise, and every other pair compares as doubles converted with the
// column's kind.
int CompareCells(const Cell& a, const Cell& b, FieldKind kind) {
  bool na = IsNull(a), nb = IsNull(b);
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  if (std::holds_alternative<std::string>(a) && std::holds_alternative<std::string>(b)) {
    return std::get<std::string>(a).compare(std::get<std::string>(b));
  }
  double x = CellAsDouble(a, kind), y = CellAsDouble(b, kind);
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

// ---- Field ----

const std::string& Field::Name() const { return ds_->Def(index_).name; }
FieldKind Field::Kind() const { return ds_->Def(index_).kind; }
int Field::Size() const { return ds_->Def(index_).size; }
// Reads happen at call time, so a Field taken before Next reads the new row after it; on an empty
// dataset this gives a null cell instead of throwing.
const Cell& Field::Value() const { return ds_->CurrentCell(index_); }
bool Field::IsNull() const { return fb::IsNull(Value()); }
std::string Field::AsString() const { return CellAsString(Value(), Kind()); }
int Field::AsInteger() const { return static_cast<int>(CellAsInt64(Value(), Kind())); }
int64_t Field::AsLargeInt() const { return CellAsInt64(Value(), Kind()); }
double Field::AsFloat() const { return CellAsDouble(Value(), Kind()); }
double Field::AsCurrency() const { return CellAsMoeda(Value(), Kind()).ComoDouble(); }
Moeda Field::AsMoeda() const { return CellAsMoeda(Value(), Kind()); }
TDateTime Field::AsDateTime() const { return CellAsDateTime(Value(), Kind()); }
void Field::Clear() { ds_->EditableCell(index_) = Cell{}; }
// Converts from the caller's kind to the field's own kind before storing. EditableCell throws in
// Browse state or when there are no rows.
void Field::SetValue(const Cell& v, FieldKind fromKind) {
  ds_->EditableCell(index_) = ConvertCell(v, fromKind, Kind());
}

// ---- Dataset ----

int Dataset::FindFieldIndex(const std::string& name) const {
  // A linear scan that ignores case; when two defs share a name, the lower index wins.
  for (size_t i = 0; i < defs_.size(); ++i)
    if (IguaisSemCaixa(defs_[i].name, name)) return static_cast<int>(i);
  return -1;
}

Field Dataset::FieldByName(const std::string& name) {
  int i = FindFieldIndex(name);
  if (i < 0) throw ErroDataset("Campo '" + name + "' não encontrado");
  return Field(*this, i);
}

std::optional<Field> Dataset::FindField(const std::string& name) {
  int i = FindFieldIndex(name);
  if (i < 0) return std::nullopt;
  return Field(*this, i);
}

// Eof is true only when empty, so a "while not Eof" loop runs zero times over an empty dataset.
void Dataset::First() {
  cur_ = 0;
  bof_ = true;
  eof_ = rows_.empty();
}

// Eof is set even when rows exist; Bof only when there are none.
void Dataset::Last() {
  cur_ = rows_.empty() ? 0 : static_cast<int>(rows_.size()) - 1;
  eof_ = true;
  bof_ = rows_.empty();
}

// At the last row the cursor stays put and only eof_ is raised: with 3 rows, Next from cur_ 2
// leaves cur_ at 2 and Eof true.
void Dataset::Next() {
  bof_ = false;
  if (cur_ + 1 < static_cast<int>(rows_.size())) {
    ++cur_;
  } else {
    eof_ = true;
  }
}

// Mirrors Next: at the first row cur_ stays at 0 and bof_ is raised.
void Dataset::Prior() {
  eof_ = false;
  if (cur_ > 0) {
    --cur_;
  } else {
    bof_ = true;
  }
}

// Clamps to 1..RecordCount, then goes 0-based. With 5 rows, SetRecNo(0) lands on row 1 and
// SetRecNo(9) on row 5.
void Dataset::SetRecNo(int recNo) {
  if (rows_.empty()) return;
  cur_ = std::clamp(recNo, 1, static_cast<int>(rows_.size())) - 1;
  eof_ = bof_ = false;
}

// Every name is resolved before sorting, so an unknown name throws with the row order untouched.
// The stable sort keeps rows that tie on all keys in their previous order, and First then moves
// the cursor to the top.
void Dataset::SortBy(const std::string& fieldNames) {
  std::vector<int> cols;
  for (auto& n : SplitNames(fieldNames)) {
    int i = FindFieldIndex(n);
    if (i < 0) throw ErroDataset("Campo '" + n + "' não encontrado");
    cols.push_back(i);
  }
  if (cols.empty()) return;
  std::stable_sort(rows_.begin(), rows_.end(), [&](const auto& a, const auto& b) {
    for (int c : cols) {
      int r = CompareCells(a[c], b[c], defs_[c].kind);
      if (r != 0) return r < 0;
    }
    return false;
  });
  First();
}

const Cell& Dataset::CurrentCell(int col) const {
  if (rows_.empty()) {
    static const Cell kNull;
    return kNull;
  }
  return rows_.at(cur_).at(col);
}

Cell& Dataset::EditableCell(int col) {
  if (state_ == State::Browse || rows_.empty())
    throw ErroDataset("O conjunto de dados não está em modo de edição ou inserção");
  return rows_.at(cur_).at(col);
}

// Keeps the field definitions; only the rows go, and the cursor ends with Eof and Bof true.
void Dataset::ResetRows() {
  rows_.clear();
  state_ = State::Browse;
  First();
}

// ---- MemTable ----

void MemTable::AddField(const std::string& name, FieldKind kind, int size) {
  // The duplicate check ignores case, like FindFieldIndex. Existing rows get a default Cell for
  // the new column, the same value that Clear writes.
  if (FindFieldIndex(name) >= 0) throw ErroDataset("Campo '" + name + "' duplicado");
  defs_.push_back({name, kind, size});
  for (auto& r : rows_) r.emplace_back();
}

void MemTable::ClearFields() {
  defs_.clear();
  ResetRows();
}

void MemTable::EmptyTable() { ResetRows(); }

// A pending insert or edit is posted, not cancelled, so its values stay.
void MemTable::Append() {
  if (state_ != State::Browse) Post();
  rows_.emplace_back(defs_.size());
  cur_ = static_cast<int>(rows_.size()) - 1;
  eof_ = bof_ = false;
  state_ = State::Insert;
}

// A second Edit, or an Edit during an insert, keeps the earlier backup and state, so Cancel
// restores the row as it was at the first Edit.
void MemTable::Edit() {
  if (rows_.empty()) throw ErroDataset("Não há registro para editar");
  if (state_ == State::Browse) {
    backup_ = rows_[cur_];
    state_ = State::Edit;
  }
}

// Values were written straight into the row, so leaving the edit state is all that remains.
void MemTable::Post() { state_ = State::Browse; }

// After an insert is cancelled, the cursor stays at the same index or drops to the new last row (0
// when empty).
void MemTable::Cancel() {
  if (state_ == State::Insert) {
    rows_.erase(rows_.begin() + cur_);
    if (cur_ >= static_cast<int>(rows_.size())) cur_ = std::max(0, static_cast<int>(rows_.size()) - 1);
  } else if (state_ == State::Edit) {
    rows_[cur_] = backup_;
  }
  state_ = State::Browse;
}

// Discards any pending insert or edit along with the row. The next row moves into the cursor's
// index, or the cursor drops to the new last row.
void MemTable::Delete() {
  if (rows_.empty()) return;
  rows_.erase(rows_.begin() + cur_);
  state_ = State::Browse;
  if (cur_ >= static_cast<int>(rows_.size())) cur_ = std::max(0, static_cast<int>(rows_.size()) - 1);
  eof_ = rows_.empty();
}

bool MemTable::Locate(const std::string& fieldNames, const std::vector<Cell>& values, bool caseInsensitive) {
  auto names = SplitNames(fieldNames);
  if (names.size() != values.size()) throw ErroDataset("Locate: número de campos e valores difere");
  std::vector<int> cols;
  for (auto& n : names) {
    int i = FindFieldIndex(n);
    if (i < 0) throw ErroDataset("Campo '" + n + "' não encontrado");
    cols.push_back(i);
  }
  for (size_t r = 0; r < rows_.size(); ++r) {
    bool igual = true;
    for (size_t k = 0; k < cols.size() && igual; ++k) {
      const Cell& c = rows_[r][cols[k]];
      FieldKind kind = defs_[cols[k]].kind;
      // A null matches only a null. Text columns compare as strings, with the value read as
      // String. Other columns compare as doubles, with the value read as Unknown.
      if (IsNull(values[k]) || IsNull(c)) {
        igual = IsNull(values[k]) && IsNull(c);
      } else if (kind == FieldKind::String || kind == FieldKind::Memo) {
        std::string a = CellAsString(c, kind), b = CellAsString(values[k], FieldKind::String);
        igual = caseInsensitive ? IguaisSemCaixa(a, b) : a == b;
      } else {
        igual = CellAsDouble(c, kind) == CellAsDouble(values[k], FieldKind::Unknown);
      }
    }
    if (igual) {
      cur_ = static_cast<int>(r);
      eof_ = bof_ = false;
      return true;
    }
  }
  return false;
}

}  // namespace quib::fb
