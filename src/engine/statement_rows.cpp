// Stepping a translated statement in SQLite, row by row.
#include "engine/statement_rows.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "ulib/error.h"

namespace tablorn::engine::detail {
namespace {

// SQLite's limits that a statement within the translator's own can still
// reach (its parser's stack, its expression depth, its joins): Access says
// of its own limits "Query is too complex".
constexpr std::pair<std::string_view, std::string_view> kLimits[] = {
    {"parser stack overflow", "its parts are nested too deeply"},
    {"Expression tree is too large", "its expressions are nested too deeply"},
    {"too many FROM clause terms", "it joins too many tables and subqueries"},
    {"at most 64 tables in a join", "it joins too many tables and subqueries"},
    {"too many terms in compound SELECT", "its UNION has too many parts"},
    {"too many arguments on function", "a function has too many arguments"},
    {"too many columns", "it has too many columns"},
    {"string or blob too big", "it is too long"},
    {"too many references to", "it reads the same saved query or subquery too often"},
};

SqliteStmt Prepare(sqlite3* db, const std::string& sql) {
  try {
    return PrepareSqlite(db, sql);
  } catch (const Error& e) {
    const std::string_view message = e.what();
    for (const auto& [sqlite, ours] : kLimits) {
      if (message.find(sqlite) != std::string_view::npos) {
        throw Error("Query is too complex for the built-in Access engine: " + std::string(ours) + ".");
      }
    }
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
    const Cell cell = CellOf(stmt_.get(), static_cast<int>(k));
    // SQLite's own arithmetic on doubles overflows to an infinity (and an
    // infinity less itself to Null) where Access stops with "Overflow"; the
    // engine's functions check their results themselves.
    if (cell.type == Cell::Type::kReal && !std::isfinite(cell.real)) {
      throw Error("Overflow: a value of column '" + columns_[k].name + "' lies beyond the range of a Double");
    }
    StoreCell(set, static_cast<int>(k), columns_[k], cell, text, decimalSeparator);
  }
  set.EndRow();
  return true;
}

}  // namespace tablorn::engine::detail
