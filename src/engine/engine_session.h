// What one statement runs on: the database, a SQLite connection and the reader's schema.
#pragma once

#include <memory>
#include <string>

#include "access/database.h"
#include "engine/reader_schema.h"
#include "engine/reader_tables.h"
#include "engine/sqlite_handle.h"
#include "format/regional_settings.h"

namespace tablorn::engine::detail {

// What one statement runs on: the Access database opened by the reader, a
// SQLite connection with Access's functions and the table module, the
// schema that creates a virtual table per table the statement names, and
// the regional settings in UTF-8 that the translator and the functions read.
struct EngineSession {
  EngineSession(const std::string& path, const std::string& password, RegionalSettings utf8Regional);

  const RegionalSettings regional;  // declared before `sqlite`, which reads it until it closes
  access::Database database;
  ReaderTables tables;
  SqliteDb sqlite;  // declared after `tables`, so it closes first
  ReaderSchema schema;
};

}  // namespace tablorn::engine::detail
