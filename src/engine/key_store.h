// A temporary SQLite database that holds lookup indexes too large for memory.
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

  // Starts a new index; returns its number. Then Add every row and Finish;
  // without `indexed` the rows are found only by their number (1 for the
  // first row added), as a map in memory of the keys gives it.
  int Begin();
  void Add(const Cell& key, int64_t rowid, std::string_view record);
  void Finish(bool indexed = true);

  sqlite3* Db() const { return db_.get(); }

 private:
  SqliteDb db_;
  SqliteStmt insert_;
  int indexes_ = 0;
  std::string folded_;
};

// Binds a key to a statement's parameter: a text folded (into `folded`,
// which must outlive the binding), a number as it is.
void BindKey(sqlite3_stmt* stmt, int parameter, const Cell& key, std::string& folded);

// The rows of one index of a KeyStore with a given key, for one cursor.
class KeyLookup {
 public:
  KeyLookup(const KeyStore& store, int index);

  void SeekEqual(const Cell& key);  // a text key folded as AppendFoldedKey does
  void SeekAll();
  void SeekNumber(int64_t number);  // the row added as the number-th
  bool Next();                      // false after the last row
  int64_t RowId() const { return sqlite3_column_int64(current_, 0); }
  std::string_view Record() const;

 private:
  const KeyStore& store_;
  SqliteStmt equal_;
  SqliteStmt all_;
  SqliteStmt number_;
  sqlite3_stmt* current_ = nullptr;
  std::string folded_;
};

// Text keys compare without regard to letter case, like the engine's
// collation: the key is the text with every letter in lower case (appended
// to `out`).
void AppendFoldedKey(std::string_view text, std::string& out);

// Records: each cell as a type byte followed by 8 value bytes, or a 4-byte
// length and the bytes.
void AppendRecordCell(std::string& record, const Cell& cell);
// The cells of a record, in the order they were appended.
void ReadRecord(std::string_view record, std::vector<Cell>& cells);

}  // namespace tablorn::engine::detail
