// Opening SQLite databases, running and preparing statements.
#include "engine/sqlite_handle.h"

#include <string>

#include "ulib/error.h"

namespace tablorn::engine::detail {
namespace {

// Sorts, groups and joins spill to temporary files beyond this much page
// cache per database (negative: KiB).
constexpr const char* kSettings =
    "PRAGMA temp_store = FILE; PRAGMA cache_size = -8192; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;";

// SQLite's Bloom filter (3.38 on) hashes a text by its length, whatever
// the collation: with the Decimal collation, where 1.5 equals 1.50, it
// drops rows of joins over materialised subqueries. Off on every
// connection; the mask bit is SQLite's SQLITE_BloomFilter.
constexpr unsigned kBloomFilter = 0x00080000;

}  // namespace

SqliteDb OpenSqlite(const char* name) {
  sqlite3* raw = nullptr;
  // One thread uses a connection: no mutexes.
  const int rc = sqlite3_open_v2(name, &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  SqliteDb db(raw);
  if (rc != SQLITE_OK) {
    throw Error(std::string("The built-in Access engine cannot start SQLite: ") +
                (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
  }
  sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, raw, kBloomFilter);
  ExecSqlite(db.get(), kSettings);
  return db;
}

void ExecSqlite(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string text = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    throw Error(text);
  }
}

SqliteStmt PrepareSqlite(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  SqliteStmt stmt(raw);
  if (rc != SQLITE_OK) throw Error(sqlite3_errmsg(db));
  return stmt;
}

}  // namespace tablorn::engine::detail
