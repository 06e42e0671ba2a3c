// The SQLite virtual tables over the tables of an Access file.
#pragma once

#include <sqlite3.h>

#include <deque>
#include <memory>
#include <string>

#include "access/column.h"
#include "access/database.h"

namespace tablorn::engine::detail {

class KeyStore;

// The virtual tables of one engine connection over the tables of one
// Access database. Each table a statement names becomes a virtual table of
// the module "access_table" in the connection's temp schema; its rows
// stream from the reader, its rowids are the rows' numbers in storage order
// (the same on every scan of an unchanged file).
//
// A full scan is the only plan SQLite gets without a usable "=" condition.
// With one (a join's inner side, a correlated subquery) the table is read
// once into a lookup index (lookup_index.h), keeping only the columns the
// statement uses; its cost is weighed against the largest other table so
// that SQLite scans the large table and looks up in the small one.
struct ReaderTables {
  explicit ReaderTables(const access::Database& database);
  ~ReaderTables();

  std::shared_ptr<access::detail::DatabaseState> database;
  std::deque<access::TableDef> tables;  // by number; the deque keeps addresses
  std::unique_ptr<KeyStore> keys;       // made when an index first needs the disk
  // What the lookup indexes of one statement may hold in memory together;
  // beyond it they go to the KeyStore.
  size_t memoryBudget = size_t{16} << 20;
  size_t memoryIndexed = 0;  // bytes the lookup indexes hold in memory

  size_t MemoryLeft() const;

  // Rows of the largest table other than `except` (its own when there is
  // no other), at least 1.
  double LargestOther(const access::TableDef* except) const;
};

// Registers the module on `db`; `tables` must outlive the connection.
void RegisterReaderModule(sqlite3* db, ReaderTables& tables);

// Creates the virtual table of `table`; returns its name in SQLite.
std::string CreateReaderTable(sqlite3* db, ReaderTables& tables, access::TableDef table);

}  // namespace tablorn::engine::detail
