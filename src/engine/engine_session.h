#pragma once

#include <memory>
#include <string>

#include "access/database.h"
#include "engine/reader_schema.h"
#include "engine/reader_tables.h"
#include "engine/sqlite_handle.h"

namespace tablorn::engine::detail {

// What one statement runs on: the Access database opened by the reader, a
// SQLite connection with Access's functions and the table module, and the
// schema that creates a virtual table per table the statement names.
struct EngineSession {
  EngineSession(const std::string& path, const std::string& password);

  access::Database database;
  ReaderTables tables;
  SqliteDb sqlite;  // declared after `tables`, so it closes first
  ReaderSchema schema;
};

}  // namespace tablorn::engine::detail
