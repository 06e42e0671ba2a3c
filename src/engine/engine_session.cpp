// Opening what one statement runs on: the database and a SQLite connection with its functions.
#include "engine/engine_session.h"

#include <utility>

#include "engine/functions.h"

namespace tablorn::engine::detail {
namespace {

// What SQLite may keep in memory in the whole process before it gives
// cache back (sorts and joins then go on in temporary files).
constexpr sqlite3_int64 kSoftHeapLimit = 24 << 20;

access::OpenOptions Options(const std::string& password) {
  access::OpenOptions options;
  options.password = password;
  return options;
}

SqliteDb OpenEngineSqlite(ReaderTables& tables, const RegionalSettings& regional) {
  sqlite3_soft_heap_limit64(kSoftHeapLimit);
  SqliteDb db = OpenSqlite(":memory:");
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
