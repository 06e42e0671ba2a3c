#include "engine/lookup_index.h"

#include <cmath>
#include <cstring>

#include "ulib/error.h"

namespace tablorn::engine::detail {

LookupIndex::LookupIndex(bool textKey, size_t memoryBudget, std::unique_ptr<KeyStore>& store)
    : textKey_(textKey), budget_(memoryBudget), store_(store) {}

bool LookupIndex::HashKey(const Cell& key, std::string& out) const {
  out.clear();
  if (key.type == Cell::Type::kText) {
    out += 'T';
    AppendFoldedKey(key.bytes, out);
    return true;
  }
  double number = 0;
  if (key.type == Cell::Type::kInteger) {
    number = static_cast<double>(key.integer);
  } else if (key.type == Cell::Type::kReal && !std::isnan(key.real)) {
    number = key.real == 0 ? 0.0 : key.real;  // -0 equals 0
  } else {
    return false;
  }
  char bytes[sizeof number];
  std::memcpy(bytes, &number, sizeof number);
  out.assign("N").append(bytes, sizeof bytes);
  return true;
}

void LookupIndex::Add(const Cell& key, int64_t rowid, std::string_view record) {
  if (diskIndex_ >= 0) {
    store_->Add(key, rowid, record);
    return;
  }
  const auto number = static_cast<uint32_t>(entries_.size());
  const auto offset = static_cast<uint32_t>(records_.size());
  AppendRecordCell(records_, key);
  const auto keySize = static_cast<uint32_t>(records_.size() - offset);
  entries_.push_back(Entry{rowid, offset, keySize, static_cast<uint32_t>(record.size())});
  records_.append(record);
  if (HashKey(key, hashKey_)) byKey_.emplace(hashKey_, number);
  if (MemoryUsed() > budget_ || records_.size() > UINT32_MAX / 2) MoveToDisk();
}

void LookupIndex::MoveToDisk() {
  if (!store_) store_ = std::make_unique<KeyStore>();
  diskIndex_ = store_->Begin();
  std::vector<Cell> key;
  for (const Entry& e : entries_) {
    ReadRecord(std::string_view(records_).substr(e.offset, e.keySize), key);
    store_->Add(key.at(0), e.rowid, RecordOf(e));
  }
  byKey_ = {};
  entries_ = {};
  records_ = {};
}

void LookupIndex::Finish() {
  if (diskIndex_ >= 0) store_->Finish();
}

LookupCursor::LookupCursor(const LookupIndex& index) : index_(index) {}

LookupCursor::Mode LookupCursor::Target(sqlite3_value* value, Cell& cell) const {
  int type = sqlite3_value_type(value);
  // A number column compares with a text as a number when the text reads
  // as one (SQLite's numeric affinity); otherwise they are never equal.
  if (!index_.TextKey() && type == SQLITE_TEXT) type = sqlite3_value_numeric_type(value);
  switch (type) {
    case SQLITE_NULL: return Mode::kNone;
    case SQLITE_TEXT:
      if (!index_.TextKey()) return Mode::kNone;
      cell.type = Cell::Type::kText;
      cell.bytes = std::string_view(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                    static_cast<size_t>(sqlite3_value_bytes(value)));
      return Mode::kEqual;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      // A text column compared with a number may compare as text or as a
      // number, depending on the other side's affinity: every row.
      if (index_.TextKey()) return Mode::kAll;
      cell.type = type == SQLITE_INTEGER ? Cell::Type::kInteger : Cell::Type::kReal;
      cell.integer = sqlite3_value_int64(value);
      cell.real = sqlite3_value_double(value);
      return Mode::kEqual;
    default: return index_.TextKey() ? Mode::kAll : Mode::kNone;
  }
}

void LookupCursor::Seek(sqlite3_value* value) {
  Cell cell;
  mode_ = Target(value, cell);
  if (index_.diskIndex_ >= 0) {
    if (!disk_) disk_ = std::make_unique<KeyLookup>(*index_.store_, index_.diskIndex_);
    if (mode_ == Mode::kEqual) disk_->SeekEqual(cell);
    if (mode_ == Mode::kAll) disk_->SeekAll();
    return;
  }
  nextAll_ = 0;
  if (mode_ == Mode::kEqual) {
    if (!index_.HashKey(cell, hashKey_)) {
      mode_ = Mode::kNone;
      return;
    }
    std::tie(next_, end_) = index_.byKey_.equal_range(hashKey_);
  }
}

bool LookupCursor::Next() {
  if (mode_ == Mode::kNone) return false;
  if (disk_ && index_.diskIndex_ >= 0) {
    if (!disk_->Next()) return false;
    rowid_ = disk_->RowId();
    record_ = disk_->Record();
    return true;
  }
  size_t number = 0;
  if (mode_ == Mode::kAll) {
    if (nextAll_ == index_.entries_.size()) return false;
    number = nextAll_++;
  } else {
    if (next_ == end_) return false;
    number = (next_++)->second;
  }
  const LookupIndex::Entry& e = index_.entries_[number];
  rowid_ = e.rowid;
  record_ = index_.RecordOf(e);
  return true;
}

}  // namespace tablorn::engine::detail
