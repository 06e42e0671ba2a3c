// Stepping a translated statement in SQLite, row by row.
#include "engine/statement_rows.h"

#include <string>

#include "ulib/error.h"

namespace tablorn::engine::detail {
namespace {

SqliteStmt Prepare(sqlite3* db, const std::string& sql) {
  try {
    return PrepareSqlite(db, sql);
  } catch (const Error&) {
    // The translator checks names and syntax, so this is the engine's own
    // fault; SQLite's words and SQL would name what the user never wrote.
    throw Error(
        "The built-in Access engine cannot run this statement: its translation is faulty (a defect of the "
        "engine, not of the statement)");
  }
}

}  // namespace

StatementRows::StatementRows(sqlite3* db, const Translation& translation)
    : db_(db), stmt_(Prepare(db, translation.sql)), columns_(translation.columns) {}

bool StatementRows::Fill(ResultSet& set, SystemText& text, char decimalSeparator) {
  const int rc = sqlite3_step(stmt_.get());
  if (rc == SQLITE_DONE) return false;
  if (rc != SQLITE_ROW) {
    // SQLite's integer sums overflow where Access's Currency does.
    const std::string message = sqlite3_errmsg(db_);
    throw Error(message == "integer overflow" ? "Overflow" : message);
  }
  set.BeginRow();
  for (size_t k = 0; k < columns_.size(); ++k) {
    StoreCell(set, static_cast<int>(k), columns_[k], CellOf(stmt_.get(), static_cast<int>(k)), text, decimalSeparator);
  }
  set.EndRow();
  return true;
}

}  // namespace tablorn::engine::detail
