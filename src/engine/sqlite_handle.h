// Owned SQLite connections and statements, and the calls that throw on failure.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string_view>

namespace tablorn::engine::detail {

struct SqliteClose {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct SqliteFinalize {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteClose>;
using SqliteStmt = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;

// Opens a database of its own (":memory:", or "" for a private one in the
// temporary directory) with temporary storage in files, a bounded page
// cache and extended error codes. Throws tablorn::Error.
SqliteDb OpenSqlite(const char* name);

// Runs statements that return no rows; throws tablorn::Error with SQLite's
// message.
void ExecSqlite(sqlite3* db, const char* sql);

// Prepares one statement; throws tablorn::Error with SQLite's message.
SqliteStmt PrepareSqlite(sqlite3* db, std::string_view sql);

}  // namespace tablorn::engine::detail
