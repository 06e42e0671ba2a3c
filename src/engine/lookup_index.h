// The rows of one table found by one column's value, in memory or on disk.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/key_store.h"
#include "engine/reader_cell.h"

namespace tablorn::engine::detail {

// The rows of one table found by one column's value: the inner side of a
// join or a correlated subquery. Each row is kept as its key, its rowid and
// a record of the columns the statement uses. Small tables stay in memory
// (a hash of the keys); once the records outgrow the budget the index moves
// to the KeyStore, a temporary database on disk. A number key then stays in
// memory as a sorted map of the keys to the rows' places in the store, while
// the map fits the budget (16 bytes a row); beyond it the store indexes the
// keys itself.
class LookupIndex {
 public:
  // What the key column holds: numbers, texts, or Decimals (texts that are
  // found by their value, so that 1.5 meets 1.50).
  enum class KeyForm { kNumber, kText, kDecimal };
  // `store` makes the KeyStore when the index must move to disk.
  LookupIndex(KeyForm form, size_t memoryBudget, std::unique_ptr<KeyStore>& store);

  void Add(const Cell& key, int64_t rowid, std::string_view record);
  void Finish();

  bool TextKey() const { return form_ != KeyForm::kNumber; }
  // A Decimal text key as the index holds it (its value's canonical text,
  // engine/decimal.h), in `scratch`; any other key as it is.
  Cell Normalized(const Cell& key, std::string& scratch) const;
  // Bytes held in memory.
  size_t MemoryUsed() const { return records_.size() + entries_.size() * (sizeof(Entry) + sizeof(Slot) * 3); }

 private:
  friend class LookupCursor;
  // records_ holds each row's key (as a record cell) and then its record.
  struct Entry {
    int64_t rowid;
    uint32_t offset;  // of the key in records_
    uint32_t keySize;
    uint32_t size;  // of the record that follows
  };
  std::string_view RecordOf(const Entry& e) const {
    return std::string_view(records_).substr(e.offset + e.keySize, e.size);
  }
  // The 64 bits a key is found by: a number's value as a double's bits (so
  // that 1 and 1.0 meet), a hash of a folded text. False for NULL and NaN,
  // which equal nothing. Texts of equal hashes are both found: SQLite checks
  // the condition again on every row it gets.
  static bool KeyBits(const Cell& key, uint64_t& out, std::string& scratch);
  void MoveToDisk();
  // With the map: the key's bits and the row's number in the store.
  void AddToMap(const Cell& key);

  KeyForm form_;
  size_t budget_;
  std::unique_ptr<KeyStore>& store_;
  int diskIndex_ = -1;  // the KeyStore's index once on disk
  std::vector<Entry> entries_;
  std::string records_;
  // Open addressing with linear probing: each slot a key's bits and the
  // entry + 1 (0 for an empty slot). Filled by Finish.
  struct Slot {
    uint64_t bits;
    uint32_t entry;
  };
  std::vector<std::pair<uint64_t, uint32_t>> keyed_;  // (bits, entry) until Finish
  std::vector<Slot> slots_;
  std::string folded_;
  std::string normalized_;
  // On disk with a number key: (bits, number in the store), sorted by Finish.
  bool mapped_ = false;
  int64_t stored_ = 0;  // rows in the store
  std::vector<std::pair<uint64_t, uint32_t>> map_;
};

// One cursor's walk over the rows of a LookupIndex whose key equals a value.
class LookupCursor {
 public:
  explicit LookupCursor(const LookupIndex& index);

  // Finds the rows whose key equals `value` as SQLite's "=" may see it;
  // when the value's type differs from the key's, every row (SQLite checks
  // the condition again on each).
  void Seek(sqlite3_value* value);
  bool Next();  // false after the last row
  int64_t RowId() const { return rowid_; }
  std::string_view Record() const { return record_; }

 private:
  enum class Mode { kNone, kEqual, kAll };
  // The cell to look for, after SQLite's numeric affinity for number keys.
  Mode Target(sqlite3_value* value, Cell& cell) const;

  const LookupIndex& index_;
  std::unique_ptr<KeyLookup> disk_;
  Mode mode_ = Mode::kNone;
  uint64_t bits_ = 0;    // kEqual: the key's bits
  size_t nextSlot_ = 0;  // kEqual: where the probe goes on; with the map, the next entry of map_
  size_t nextAll_ = 0;   // kAll: the next entry
  std::string folded_;
  std::string normalized_;
  int64_t rowid_ = 0;
  std::string_view record_;
};

}  // namespace tablorn::engine::detail
