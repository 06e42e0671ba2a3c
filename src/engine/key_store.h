#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reader_cell.h"
#include "engine/sqlite_handle.h"

namespace tablorn::engine::detail {

// Where the virtual tables keep the rows of a table that a statement looks
// up by one column's value (the inner side of a join, a correlated
// subquery): a private SQLite database in the temporary directory with a
// bounded page cache, so a large table goes to disk rather than to memory.
// Each index holds, per row, the key, the rowid and a record of the columns
// the statement uses.
class KeyStore {
 public:
  KeyStore();

  // Starts a new index; returns its number. Then Add every row and Finish.
  int Begin(bool textKey);
  void Add(const Cell& key, int64_t rowid, std::string_view record);
  void Finish();

  sqlite3* Db() const { return db_.get(); }
  bool TextKey(int index) const { return textKeys_[static_cast<size_t>(index)]; }

 private:
  SqliteDb db_;
  SqliteStmt insert_;
  std::vector<bool> textKeys_;
  std::string folded_;
};

// The rows of one index whose key equals a value, for one cursor.
class KeyLookup {
 public:
  KeyLookup(const KeyStore& store, int index);

  // Finds the rows whose key equals `value` as SQLite's "=" may see it;
  // when the value's type differs from the key's, every row (SQLite checks
  // the condition again on each).
  void Seek(sqlite3_value* value);
  bool Next();  // false after the last row
  int64_t RowId() const { return sqlite3_column_int64(current_, 0); }
  std::string_view Record() const;

 private:
  const KeyStore& store_;
  int index_;
  SqliteStmt equal_;
  SqliteStmt all_;
  sqlite3_stmt* current_ = nullptr;
  std::string folded_;
};

// Text keys compare without regard to letter case, like the engine's
// collation: the key is the text with every letter in lower case.
void FoldKeyText(std::string_view text, std::string& out);

// Records: each cell as a type byte followed by 8 value bytes, or a 4-byte
// length and the bytes.
void AppendRecordCell(std::string& record, const Cell& cell);
// The cells of a record, in the order they were appended.
void ReadRecord(std::string_view record, std::vector<Cell>& cells);

}  // namespace tablorn::engine::detail
