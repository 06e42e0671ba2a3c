// The rows of a translated statement, stepped in SQLite.
#pragma once

#include <sqlite3.h>

#include <vector>

#include "engine/result_rows.h"
#include "engine/sqlite_handle.h"
#include "engine/translate.h"

namespace tablorn::engine::detail {

// The rows of a translated statement, stepped in SQLite.
class StatementRows {
 public:
  // Prepares the statement; throws tablorn::Error.
  StatementRows(sqlite3* db, const Translation& translation);

  // Steps to the next row and builds it in `set`; false (and nothing
  // built) after the last. A failure (a function's error, the reader's)
  // throws tablorn::Error with its message.
  bool Fill(ResultSet& set, SystemText& text, char decimalSeparator);

 private:
  sqlite3* db_;
  SqliteStmt stmt_;
  std::vector<ResultColumn> columns_;
};

}  // namespace tablorn::engine::detail
