// Opening what one statement runs on: the database and a SQLite connection with its functions.
#include "engine/engine_session.h"

#include <utility>

#include "engine/functions.h"

namespace tablorn::engine::detail {
namespace {

// What SQLite may keep in memory in the whole process before it gives
// cache back (sorts and joins then go on in temporary files).
constexpr sqlite3_int64 kSoftHeapLimit = 24 << 20;
// SQLite's sorter (ORDER BY, GROUP BY) sorts runs of at most the main
// database's cache size in memory before it writes them out and merges them.
// The main database is in memory, so its cache size serves nothing else; runs
// of 2 MB stay in the processor's caches where runs of 8 MB spend their merge
// waiting for memory (about a tenth of a grouping's time).
constexpr const char* kSorterRun = "PRAGMA main.cache_size = -2048";

access::OpenOptions Options(const std::string& password) {
  access::OpenOptions options;
  options.password = password;
  return options;
}

SqliteDb OpenEngineSqlite(ReaderTables& tables, const RegionalSettings& regional) {
  sqlite3_soft_heap_limit64(kSoftHeapLimit);
  SqliteDb db = OpenSqlite(":memory:");
  ExecSqlite(db.get(), kSorterRun);
  RegisterAccessFunctions(db.get(), regional);
  RegisterReaderModule(db.get(), tables);
  return db;
}

}  // namespace

EngineSession::EngineSession(const std::string& path, const std::string& password, RegionalSettings utf8Regional)
    : regional(std::move(utf8Regional)),
      database(path, Options(password)),
      tables(database),
      sqlite(OpenEngineSqlite(tables, regional)),
      schema(database, sqlite.get(), tables) {}

}  // namespace tablorn::engine::detail
