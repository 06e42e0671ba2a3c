// Building a lookup index in memory or on disk, and finding rows by key in it.
#include "engine/lookup_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/decimal.h"
#include "ulib/error.h"

namespace tablorn::engine::detail {

LookupIndex::LookupIndex(KeyForm form, size_t memoryBudget, std::unique_ptr<KeyStore>& store)
    : form_(form), budget_(memoryBudget), store_(store) {}

Cell LookupIndex::Normalized(const Cell& key, std::string& scratch) const {
  if (form_ != KeyForm::kDecimal || key.type != Cell::Type::kText) return key;
  scratch.clear();
  AppendDecimalKey(key.bytes, scratch);
  Cell out;
  out.type = Cell::Type::kText;
  out.bytes = scratch;
  return out;
}

namespace {

// Spreads a key's bits over the table (the bits of doubles differ mostly
// at the top).
size_t SlotOf(uint64_t bits, size_t mask) {
  bits ^= bits >> 33;
  bits *= 0xFF51AFD7ED558CCDull;
  bits ^= bits >> 33;
  return static_cast<size_t>(bits) & mask;
}

}  // namespace

bool LookupIndex::KeyBits(const Cell& key, uint64_t& out, std::string& scratch) {
  if (key.type == Cell::Type::kText) {
    scratch.clear();
    AppendFoldedKey(key.bytes, scratch);
    out = std::hash<std::string_view>{}(scratch);
    return true;
  }
  if (key.type != Cell::Type::kInteger && key.type != Cell::Type::kReal) return false;
  double number = key.type == Cell::Type::kInteger ? static_cast<double>(key.integer) : key.real;
  if (std::isnan(number)) return false;
  if (number == 0) number = 0.0;  // -0 equals 0
  std::memcpy(&out, &number, sizeof out);
  return true;
}

void LookupIndex::AddToMap(const Cell& key) {
  ++stored_;
  if (!mapped_) return;
  uint64_t bits = 0;
  if (KeyBits(key, bits, folded_)) map_.emplace_back(bits, static_cast<uint32_t>(stored_));
  if (map_.size() * sizeof map_[0] > budget_ || stored_ > UINT32_MAX) {
    // Past the budget the store's own index finds the keys.
    mapped_ = false;
    map_ = {};
  }
}

void LookupIndex::Add(const Cell& cell, int64_t rowid, std::string_view record) {
  const Cell key = Normalized(cell, normalized_);
  if (diskIndex_ >= 0) {
    store_->Add(key, rowid, record);
    AddToMap(key);
    return;
  }
  const auto number = static_cast<uint32_t>(entries_.size());
  const auto offset = static_cast<uint32_t>(records_.size());
  AppendRecordCell(records_, key);
  const auto keySize = static_cast<uint32_t>(records_.size() - offset);
  entries_.push_back(Entry{rowid, offset, keySize, static_cast<uint32_t>(record.size())});
  records_.append(record);
  uint64_t bits = 0;
  if (KeyBits(key, bits, folded_)) keyed_.emplace_back(bits, number);
  if (MemoryUsed() > budget_ || records_.size() > UINT32_MAX / 2) MoveToDisk();
}

void LookupIndex::MoveToDisk() {
  if (!store_) store_ = std::make_unique<KeyStore>();
  diskIndex_ = store_->Begin();
  mapped_ = !TextKey();
  std::vector<Cell> key;
  for (const Entry& e : entries_) {
    ReadRecord(std::string_view(records_).substr(e.offset, e.keySize), key);
    store_->Add(key.at(0), e.rowid, RecordOf(e));
    AddToMap(key.at(0));
  }
  keyed_ = {};
  entries_ = {};
  records_ = {};
}

void LookupIndex::Finish() {
  if (diskIndex_ >= 0) {
    // Equal keys keep the order they were added in, as the store's index gives them.
    if (mapped_) std::sort(map_.begin(), map_.end());
    store_->Finish(!mapped_);
    return;
  }
  size_t size = 16;
  while (size < keyed_.size() * 2) size *= 2;
  slots_.assign(size, Slot{0, 0});
  for (const auto& [bits, entry] : keyed_) {
    size_t at = SlotOf(bits, size - 1);
    while (slots_[at].entry != 0) at = (at + 1) & (size - 1);
    slots_[at] = Slot{bits, entry + 1};
  }
  keyed_ = {};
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
  cell = index_.Normalized(cell, normalized_);
  if (index_.diskIndex_ >= 0) {
    if (!disk_) disk_ = std::make_unique<KeyLookup>(*index_.store_, index_.diskIndex_);
    if (mode_ == Mode::kEqual && index_.mapped_) {
      if (!LookupIndex::KeyBits(cell, bits_, folded_)) {
        mode_ = Mode::kNone;
        return;
      }
      const auto& map = index_.map_;
      nextSlot_ = static_cast<size_t>(std::lower_bound(map.begin(), map.end(), std::make_pair(bits_, uint32_t{0})) -
                                      map.begin());
      return;
    }
    if (mode_ == Mode::kEqual) disk_->SeekEqual(cell);
    if (mode_ == Mode::kAll) disk_->SeekAll();
    return;
  }
  nextAll_ = 0;
  if (mode_ != Mode::kEqual) return;
  if (!LookupIndex::KeyBits(cell, bits_, folded_)) {
    mode_ = Mode::kNone;
    return;
  }
  nextSlot_ = SlotOf(bits_, index_.slots_.size() - 1);
}

bool LookupCursor::Next() {
  if (mode_ == Mode::kNone) return false;
  if (disk_ && index_.diskIndex_ >= 0) {
    if (mode_ == Mode::kEqual && index_.mapped_) {
      const auto& map = index_.map_;
      if (nextSlot_ == map.size() || map[nextSlot_].first != bits_) return false;
      disk_->SeekNumber(map[nextSlot_++].second);
    }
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
    const size_t mask = index_.slots_.size() - 1;
    for (;;) {
      const LookupIndex::Slot& slot = index_.slots_[nextSlot_];
      if (slot.entry == 0) return false;
      nextSlot_ = (nextSlot_ + 1) & mask;
      if (slot.bits == bits_) {
        number = slot.entry - 1;
        break;
      }
    }
  }
  const LookupIndex::Entry& e = index_.entries_[number];
  rowid_ = e.rowid;
  record_ = index_.RecordOf(e);
  return true;
}

}  // namespace tablorn::engine::detail
